// Pagination, page arrangement and the caret: the flags and modes their callers pass, the side margins of a
// page, what they ask of the document window and the main window (answered by those windows once they exist),
// and the installation of their own answers into the services the rest of the engine calls.
#pragma once
#include <cstdint>

#include "foundation/Seam.h"

class TDoc;
struct TPageParamsRec;

// TDoc::SetCaretPos and TDoc::MoveCaretTo flags.
enum TCaretPosFlags : uint8_t {
    cpfNoRefresh = 1,       // no refresh of the caret bitmap and the view unless something changed
    cpfKeepLineEnd = 2,     // no stepping back over a break at a line's end
    cpfClearSelection = 4,  // an existing selection is cleared
};

// TDocView::CaretRequests bits, set by editing commands for the next caret placement.
enum TCaretRequest : uint8_t {
    crRealFormat = 0x01,        // the caret takes the format at the caret, not the typing format
    crHorizontalMargin = 0x02,  // scrolling keeps a horizontal margin (scroll mode 3)
    crRefresh = 0x04,           // the next caret placement refreshes whatever its flags say
    crPinBitmap = 0x08,         // the caret bitmap is kept as it is
};

// Scroll modes of TDoc::CalcScrollToShow and TDoc::ScrollCaretIntoView.
enum TScrollMode : int {
    smPlain = 0,
    smMidWindow = 1,     // the caret line at mid-window
    smNearTop = 2,       // near the window top
    smMargin = 3,        // a horizontal margin of 20 % of the window
    smTwoLines = 4,      // two lines of context above and below
    smContextAbove = 5,
    smContextBelow = 6,
    smWindowAbove = 7,   // a window height of context above
};

// Option bits of the display flags word (TViewServices::displayFlags).
enum : uint32_t {
    dfCentredNormalView = 0x2,  // "Centered Draft &view"
    dfHideWhiteSpace = 0x8,     // "Hide/Show white space"
};

constexpr int32_t kStripHeight = 126720;  // twips of a normal-view page: 88 inches
constexpr int32_t kPageGap = 10;          // pixels around pages in the view
constexpr int32_t kHiddenWhiteSpaceGap = 2;
constexpr int32_t kCompactMargin = 100;   // twips kept above and below the text with white space hidden

// The horizontal margins of a page, exchanged on pages with an odd index (even page numbers) when the page
// parameters mirror margins; in twips and in device pixels of the current zoom.
struct TPageSideMargins {
    int32_t left = 0, right = 0;
    int32_t leftPx = 0, rightPx = 0;
};
TPageSideMargins GetPageSideMargins(const TPageParamsRec& params, int32_t pageIndex);

// What page arrangement, scrolling and the caret ask of the document window, the main window and the options.
// Until installed: no window (no handle, no focus, not split), display flags 0, no anticipatory scrolling, no
// toolbar band, no visual styles, ruler marker size 9, half a screen of 384 pixels.
struct TViewServices {
    bool (*isSplit)(TDoc& doc) = nullptr;
    uint32_t (*displayFlags)() = nullptr;
    bool (*anticipatoryScrolling)() = nullptr;
    bool (*alternativeCaret)() = nullptr;  // the main window's caret-style option
    // Pixels by which the auto-hidden toolbar band overlaps the document window's top.
    int32_t (*toolbarOverlap)(TDoc& doc) = nullptr;
    int32_t (*scrollBarSize)() = nullptr;      // of the visual style; 0 without one
    int32_t (*rulerMarkerSize)() = nullptr;    // odd, at least 9
    int32_t (*screenHeight)() = nullptr;       // pixels
    // Looks for instances of the selected text (TDoc.FindSelInstances).
    void (*findSelInstances)(TDoc& doc) = nullptr;
    // TDoc.MarkParDirty of the undo machinery. Fallback: MarkParDirtyForLayout.
    void (*markParDirty)(TDoc& doc, int32_t parIndex) = nullptr;
};

// The answers with their fallbacks.
uint32_t DisplayFlags();
// Pagination must restart one page before the page of the paragraph's first line (further back while that page
// carries notes over); the post actions' first dirty page becomes that page unless it is earlier already.
void MarkParDirtyForLayout(TDoc& doc, int32_t parIndex);
void MarkParDirty(TDoc& doc, int32_t parIndex);
bool HidesWhiteSpace(TDoc& doc);  // page layout with white space hidden, not in print preview
bool SpotlightCentres(TDoc& doc);

// The main window's idle duty for a document not fully paginated: after kBackgroundIdleMs without input, pages
// in steps of kBackgroundStep for at most kBackgroundSliceMs; at kBackgroundPageLimit pages it stops for good
// (the document's BackgroundStop, cleared by the next pagination) and asks for an interface refresh. True
// when it paginated.
constexpr uint32_t kBackgroundIdleMs = 300;
constexpr uint32_t kBackgroundSliceMs = 50;
constexpr int32_t kBackgroundStep = 5;
constexpr int32_t kBackgroundPageLimit = 1000;
bool PaginateInBackground(TDoc& doc, uint32_t idleMs);

// Installs pagination, arrangement and the caret as the answers of the document's view services, the flow's
// and the shapes' layout services (engine start-up).
void InstallPaginationServices();
