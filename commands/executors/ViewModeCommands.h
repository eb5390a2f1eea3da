// The view commands of full screen, headers and footers edited in place, the view modes, hidden white space,
// spotlight viewing and the split view.
#pragma once
#include <cstdint>
#include <vector>

#include "foundation/Seam.h"

class TDoc;
struct HWND__;

// ---- the header/footer browse rule ("Show previous", "Show next")
// One laid-out page as the rule sees it.
struct THeaderFooterPageRec {
    const void* section = nullptr;           // the page's recorded section
    const void* firstLineSection = nullptr;  // the section of its first main-text or note line
    const void* header = nullptr;
    const void* footer = nullptr;
    int32_t indexInSection = 0;  // its index minus that of its section's first page
    int32_t startSlack = 0;      // the section's "different first page" plus "different odd and even" (0..2)
};
// The page to edit next from page p (whose header is edited when header, else its footer), or -1. pageAt gives
// the page of an index, laying out one more when needed; nil past the end.
using THeaderFooterPageAt = const THeaderFooterPageRec* (*)(void* context, int32_t index);
int32_t FindHeaderFooterPage(THeaderFooterPageAt pageAt, void* context, int32_t p, bool header, bool next);

// ---- full screen: the placements of the document windows kept across it
struct TWindowPlacementRec {
    HWND__* window = nullptr;
    uint32_t length = 0;  // 44, as the platform requires
    uint32_t flags = 0, showCmd = 0;
    int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
class TPlacementBuffer {
public:
    // Emptied, then one record per window.
    void Store(const std::vector<HWND__*>& windows);
    // Every listed window that still exists and has a record gets its placement back; others are skipped.
    void Restore(const std::vector<HWND__*>& windows) const;
    // A window made anew keeps its record.
    void Rename(HWND__* old, HWND__* now);
    const std::vector<TWindowPlacementRec>& Records() const { return records_; }
    void Clear() { records_.clear(); }

private:
    std::vector<TWindowPlacementRec> records_;
};
TPlacementBuffer& DocPlacements();
// Full screen makes the windows MDI children again: a single maximised window goes back as normal and is then
// maximised again (else the client keeps no maximised child); otherwise each in turn, last first. The order of
// the indices and whether the single one is re-maximised.
std::vector<int> ReparentOrder(int count, bool onlyOneMaximized);

// What the view commands ask of the main window, the dispatcher and the options holder. Null entries are "not
// installed"; commands whose every path needs one stay unavailable.
struct TViewModeServices {
    // The view flags word (white space 0x8, dim inactive pane 0x2000, follow hyperlinks 0x4000).
    uint32_t (*viewFlags)() = nullptr;
    void (*setViewFlags)(uint32_t flags) = nullptr;
    // The open documents; fallback: the current one.
    void (*openDocs)(std::vector<TDoc*>& docs) = nullptr;
    // Re-lays out a document's window, every window. Fallback: nothing.
    void (*relayoutDoc)(TDoc& doc) = nullptr;
    void (*relayoutAllDocs)() = nullptr;
    // The dispatcher's painting guard (flag 0x10) raised or lowered.
    void (*paintingGuard)(bool raise) = nullptr;
    // The options holder takes a split orientation as the default for new splits. Fallback: nothing.
    void (*takeSplitOrientation)(bool vertical) = nullptr;
    // Half the screen height for the spotlight's scroll. Fallback: the primary screen's.
    int32_t (*screenHeight)() = nullptr;
    // The spotlight settings dialog asked before the first use; true when the user confirmed it. Without it the
    // spotlight stays off until the settings were confirmed.
    bool (*confirmSpotlightSettings)() = nullptr;

    // ---- full screen (all of them needed but closeBarOverflows)
    HWND__* (*mdiClient)() = nullptr;
    HWND__* (*mainWindow)() = nullptr;
    // Every command bar closes its overflow pop-up, last bar first.
    void (*closeBarOverflows)() = nullptr;
    // The side-by-side pair (which 0, 1), the copy kept across full screen, and SetSideBySide.
    TDoc* (*sideBySideDoc)(int which) = nullptr;
    void (*setSideBySide)(TDoc* first, TDoc* second) = nullptr;
    void (*keepSideBySide)(TDoc* first, TDoc* second) = nullptr;
    // The main window notes that the side-by-side view must be restored.
    void (*noteRestoreSideBySide)() = nullptr;
    // A document window becomes a normal top-level form (false) or an MDI child again (true). The form makes its
    // window anew: the answer is the new handle.
    HWND__* (*setMdiChild)(HWND__* window, bool child) = nullptr;
    // Full screen's frame of the main window: no border and maximised when entering, sizeable when leaving.
    void (*setMainBorderless)(bool borderless) = nullptr;
    // The main window's full-screen byte and its copy.
    bool (*fullScreen)() = nullptr;
    void (*setFullScreen)(bool on) = nullptr;
    // Full screen keeps the Control Board ("FS_GUI"), the mouse tool.
    bool (*fullScreenKeepsControlBoard)() = nullptr;
    int32_t (*mouseTool)() = nullptr;
    // Re-arranges the bars, refreshes, invalidates the band and repaints.
    void (*arrangeAfterFullScreen)() = nullptr;
};

// Registers the executor of these view identifiers.
void InstallViewModeCommands();
