/*
 * Computes the clip pane's geometry and list drawing rules as plain arithmetic on the values
 * passed in, keeping no state between calls. LayoutClipPane stacks title, tree, label row, list
 * and preview from top to bottom, and asks the two helpers above it for the list's mode and item
 * height so that these agree with the columns. Text widths and font scaling come in as callbacks,
 * so nothing here touches a window.
 */
#include "dialogs/clips/ClipPaneLayout.h"

#include <algorithm>
#include <cstdlib>

bool ClipThumbnailMode(const TClipPaneState& state) {
    return state.thumbnailOption && state.folderHasClips && (state.inImages || state.inSymbols);
}

// Unscaled, a row is 17 high, a symbol thumbnail 34 and any other thumbnail 42; each sum is scaled
// once, as a whole.
int32_t ClipItemHeight(const TClipPaneState& state, const std::function<int32_t(int32_t)>& scale) {
    if (!ClipThumbnailMode(state)) return scale(17);
    // The thumbnail's side, less the caption room it does not need, plus the row's own height.
    return state.inSymbols ? scale(40 - 8 - 15 + 17) : scale(40 - 15 + 17);
}

TClipPaneLayout LayoutClipPane(int32_t width, int32_t height, const TClipPaneState& state, bool previewOption,
                               const TClipPaneMetrics& metrics) {
    const auto& scale = metrics.scale;
    const int32_t s = scale(2), h = metrics.controlHeight;
    TClipPaneLayout out;
    out.title = MakeBounds(s, 0, width - 2 * s, h);
    const int32_t treeHeight = height * 26 / 100;
    out.tree = MakeBounds(s, h, width - 2 * s, treeHeight);
    // At height 600, unscaled and with controls 21 high, the tree gets 156 and 397 remain; a 117
    // panel plus its gap of 5 leaves the list 275.
    int32_t room = height - scale(3) - 2 * h - s - treeHeight;
    const int32_t panelBase = previewOption ? 117 : 21;
    // The room is tested before the panel's share is taken off, so a list too short to share keeps
    // everything. An empty tree still gets the preview.
    out.previewShown = room >= scale(190) &&
                       (state.treeEmpty || (state.folderHasClips && !(state.thumbnailOption && state.inSymbols)));
    if (out.previewShown) room -= scale(panelBase + 5);
    room = std::max(0, room);
    const int32_t listTop = out.tree.bottom + scale(3) + h;
    out.list = MakeBounds(s, listTop, width - 2 * s, room);
    out.thumbnailMode = ClipThumbnailMode(state);
    out.itemHeight = ClipItemHeight(state, scale);
    if (out.thumbnailMode) {
        const int32_t column = state.inSymbols ? scale(35) : scale(50);
        const int32_t listWidth = std::max(0, width - 2 * s);
        // Rounds to the nearest count instead of down: with columns of 50, a list 174 wide gets 3
        // and one 175 wide gets 4.
        out.columns = std::max(1, (listWidth + column / 2) / column);
    }
    out.listLabel = MakeBounds(s, listTop - h, width / 2, h);
    out.thumbnailsBoxShown = state.folderHasClips && (state.inImages || state.inSymbols);
    out.thumbnailsBox = MakeBounds(width - s - metrics.thumbnailsBoxWidth, listTop - h, metrics.thumbnailsBoxWidth, h);
    // The bounds are filled in even when previewShown is false, so callers must check that flag
    // first.
    out.previewPanel = MakeBounds(s, out.list.bottom + scale(3), width - 2 * s, scale(panelBase));
    return out;
}

std::string FitClipName(const std::string& name, int32_t width,
                        const std::function<int32_t(const std::string&)>& measure) {
    if (measure(name) <= width) return name;
    std::string cut = name;
    while (!cut.empty() && measure(cut + "...") > width) cut.pop_back();
    // When not even one character fits, the result is "..." alone, however narrow the width.
    return cut + "...";
}

// With cx = 4 a move of 2 pixels sideways is still a click and one of 3 starts the drag.
bool ClipDragStarts(TPoint32 press, TPoint32 point, int32_t cx, int32_t cy, bool leftOnly) {
    if (!leftOnly) return false;
    // The rectangle is centred on the press point; the drag begins once the pointer is outside it.
    return std::abs(point.x - press.x) > cx / 2 || std::abs(point.y - press.y) > cy / 2;
}
