// Where the clip library pane's parts stand and how its list draws, without windows: the layout by the pane's
// size and the selected folder, the item heights and columns, the shortened names and when a press becomes a drag.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "framework/Geometry.h"

struct TClipPaneState {
    bool treeEmpty = false;
    bool folderHasClips = false;
    bool inImages = false;
    bool inSymbols = false;
    bool thumbnailOption = false;
};

struct TClipPaneLayout {
    TRect title, tree, listLabel, thumbnailsBox, list, previewPanel;
    bool previewShown = false;
    bool thumbnailMode = false;
    bool thumbnailsBoxShown = false;
    int32_t columns = 1;   // 1: one column of rows
    int32_t itemHeight = 0;
};

// metrics: s = ScaleForLargeFont(2), the standard control height, and the scaling of large-font sizes.
struct TClipPaneMetrics {
    int32_t controlHeight = 21;
    int32_t thumbnailsBoxWidth = 80;
    std::function<int32_t(int32_t)> scale = [](int32_t n) { return n; };
};

// The list's mode and item height for the folder; with the thumbnail option only folders in "Images" or
// "Symbols" that hold clips show thumbnails.
bool ClipThumbnailMode(const TClipPaneState& state);
int32_t ClipItemHeight(const TClipPaneState& state, const std::function<int32_t(int32_t)>& scale);

TClipPaneLayout LayoutClipPane(int32_t width, int32_t height, const TClipPaneState& state, bool previewOption,
                               const TClipPaneMetrics& metrics);

// The name cut from its end until it and "..." fit the width; the name itself when it fits.
std::string FitClipName(const std::string& name, int32_t width, const std::function<int32_t(const std::string&)>& measure);

// A press with the left button becomes a drag once the pointer leaves the system's drag rectangle around the press
// point (cx, cy: its full width and height); another button, or the left with others, never drags.
bool ClipDragStarts(TPoint32 press, TPoint32 point, int32_t cx, int32_t cy, bool leftOnly);
