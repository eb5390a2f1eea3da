// The view state the layout engine keeps for a document: scrolling, the pages and their arrangement, the caret
// in view pixels and the boxes' layout state. The document owns it (TDoc::ViewState); it is made on first use.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "foundation/FormatRec.h"
#include "foundation/List.h"
#include "foundation/runtime/Memory.h"
#include "graphics/GraphicsTypes.h"
#include "layout/tables/TableGrip.h"

class TBox;
class TCompoundFragment;
class TField;
class TServiceBitmap;
class TSplitView_PaneData;
struct HRGN__;

class TDocView : public TDocViewState {
public:
    TDocView() = default;
    ~TDocView() override;  // frees the pages

    // ---- scrolling (DocScroll.cpp, DocZoom.cpp)
    int32_t ScrollX = 0, ScrollY = 0;  // view pixels at the window's top-left corner
    int32_t ScrollExtra = 0;           // added to ScrollY by side-by-side scrolling
    int32_t PagesPerRow = 1;
    int32_t DocWidth = 0, DocHeight = 0;  // the scrollable extent in view pixels
    int32_t SavedZoom = 100;
    uint8_t SavedZoomMode = 0;
    uint8_t PreviewSavedViewMode = 0;
    int32_t PreviewScrollX = 0, PreviewScrollY = 0;
    uint8_t TempViewMode = 0;
    int32_t TempScrollX = 0, TempScrollY = 0;

    // ---- pagination and page arrangement (Paginate*.cpp, DocView*.cpp)
    TList Pages;  // of TPage, owned, index = PageIndex
    uint8_t FullyPaginated = 0;    // the last page holds the main story's end and no notes are pending
    uint8_t PagesGrew = 0;         // the last pagination that finished the document built pages past its start
    uint8_t BackgroundStop = 0;    // background pagination reached its page limit; every pagination clears it
    // Pagination gave up: pages stopped moving the text on (text that cannot be placed). The pages that did move
    // it stand; going on from the end adds nothing. Every pagination clears it.
    uint8_t PaginationStalled = 0;
    // The first of the last pages that moved the text on no further; the page count when the last page did.
    int32_t StallFromPage = 0;
    uint8_t PreviewDocument = 0;   // made for a file preview: pages without headers and footers
    uint8_t ArrangeSuspended = 0;  // ArrangePages does nothing
    uint8_t CentreNormalView = 0;  // normal view centres its strips (as the centred-view option does)
    uint8_t KeepClientLayout = 0;  // ArrangePages leaves the window's client layout alone
    uint8_t WindowLayoutPending = 0;  // the width changed while KeepClientLayout was set
    int32_t FinalPageCount = 0;
    int32_t PageLayoutPageCount = 0;
    // Rectangles (tagRECT, view pixels) of the slots after the built pages, the first for page Pages.Count().
    TMemory EstimatedPageRects;
    int32_t LastEstimatedPage = -1;  // -1 when none
    TList RowTops;                   // int32 view y of each row of pages (TList::IntAt)
    int32_t LastRow = -1;
    // Pages before this index are as the last arrangement left them: pagination sets it for the arrangement that
    // follows it, which consumes it. Such a page that keeps its slot at the same resolutions keeps its boxes' view
    // rectangles (DocViewArrange.cpp).
    int32_t PagesKeptForArrange = 0;
    int32_t ArrangedPixelsPerInchX = 0, ArrangedPixelsPerInchY = 0;  // of the last arrangement
    // What placed the rows of the last arrangement (sizes, widths, modes); while it holds, the rows of the kept
    // pages stand and an arrangement after a pagination starts at the first page built again.
    int32_t ArrangeInputs[14] = {};
    uint8_t ArrangeInputsValid = 0;
    struct TNormalViewMetrics {
        int32_t Margin = 0, TextWidth = 0, WrapWidth = 0;  // twips
        uint8_t Valid = 0, Changed = 0;
    };
    TNormalViewMetrics NormalView;

    // ---- the caret (Caret*.cpp)
    struct TCaretSizeRec {
        int32_t Width = 0, Height = 0;    // of the caret bitmap
        int32_t XOffset = 0, YOffset = 0;  // of its hot spot
    };
    TCaretSizeRec CaretSize;
    int32_t CaretX = 0, CaretY = 0;  // view pixels of the caret bitmap's top-left corner
    TCharFormatRec CaretFormat{};
    struct TCaretFontRec {
        int32_t Height = 0, Ascent = 0, Descent = 0, ExternalLeading = 0;  // pixels of the caret's display font
        uint8_t Italic = 0;
    };
    TCaretFontRec CaretFont;
    uint8_t SmoothScrolling = 0;   // a caret-key move asks for anticipatory scrolling
    uint8_t NoCaretScrolling = 0;  // the caret is not scrolled into view
    uint8_t CaretRequests = 0;     // TCaretRequest bits (Pagination.h) set by editing commands
    int32_t RememberedCell = static_cast<int32_t>(0x80000000u);  // first paragraph of the cell kept by Up/Down

    // ---- layout state the boxes and the flow keep (Box.h, Flow.h)
    TBox* CurrentTableBox = nullptr;  // the table box whose handles are drawn; cleared when that box goes
    uint8_t BalancingColumns = 0;     // set while pagination balances a section's columns: no forced placement
    struct TAnchorMarkRect {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
    };
    TAnchorMarkRect AnchorMark;  // view pixels of the selected shape's anchor mark (TPage::CalcAnchorMarkRect)

    // ==== pointer hover: begin
    // What the document window's mouse moves found under the pointer, read by its hit test and the painter.
    TBox* HoveredTable = nullptr;  // a table box; cleared when that box goes
    TTableGripRec HoveredGrip;     // the insert grip under the pointer; Kind 0 none
    // ==== pointer hover: end

    // ==== page painter: begin
    // A table-size drag of the document window: set by the window, its feedback drawn by the page painter.
    struct TTableDragState {
        TBox* Table = nullptr;  // the table box being dragged; nil while no drag runs
        uint8_t Kind = 0;       // 1 column edges (bands across the row's cells), other values row edges
        TRect Feedback;         // service-bitmap pixels
        int32_t RowPar = -1;    // a paragraph of the row whose cells a column drag shows; -1 none
        int32_t XOffset = 0;    // pixels added to the cells' edges (the drag's offset)
    };
    TTableDragState TableDrag;
    // ==== page painter: end

    // ---- painting (DocPaint*.cpp; the page and line painters add to the regions of the paint in progress)
    struct TPaintRegions {
        HRGN__* Invalid = nullptr;     // what the next paint must cover; survives between paints
        HRGN__* Selection = nullptr;   // the current highlight pass's region; exists only during a paint
        HRGN__* Alternate[3] = {};     // locked ranges, selected-text instances, find matches
        HRGN__* ShapeFrame = nullptr;  // frames of selected shapes, made on demand during a paint
        HRGN__* Partial = nullptr;     // the strips a partial paint repainted; exists only during one
    };
    TPaintRegions Regions;
    int32_t HighlightStep = 0;  // 0 none, 1 to 6 while highlight mode runs
    uint8_t HighlightSuspended = 0;  // selection rectangles are not grown in highlight steps 3 and 5

    // ---- selected-text instances (SelInstances*.cpp)
    TCompoundFragment* SelInstances = nullptr;  // owned; nil when none are shown
    // -1 nothing to search, >= 0 the next paragraph to search, -2 the search is complete.
    int32_t InstancesState = -1;
    TCompoundFragment* FindMatches = nullptr;  // the find panel's matches; not owned, nil without the panel

    // ==== the document window's paint (DocPaint*.cpp): begin
    // A paint asked for while another ran: merged here, it becomes the invalid region when this document's
    // paint in progress ends (its own Regions.Invalid goes with that paint).
    HRGN__* DeferredInvalid = nullptr;
    uint8_t RepaintPending = 0;    // the idle handler repaints when due
    uint8_t RepaintAtOnce = 0;     // due at once (scheduled without delay), whatever the tick
    uint32_t RepaintDueTick = 0;   // GetTickCount value from which a delayed repaint is due
    uint8_t PaintingHeld = 0;      // Repaint does nothing
    uint8_t PaintedOnce = 0;
    uint8_t CaretUpdateAfterPaint = 0;  // the window marks its caret pending after the next paint
    uint8_t FindHighlightShown = 0;     // whether the last paint showed the find matches
    uint8_t SpotlightFollowsCaret = 0;  // the last spotlight band was taken from the caret's body box
    uint8_t ShowsSinglePage = 0;        // only the first visible page is painted
    uint8_t KeepRulers = 0;             // Repaint leaves the rulers alone
    // ==== the document window's paint: end

    // ==== split view, highlight mode, instances and collapsed outline: begin
    // (SplitView.cpp, HighlightMode.cpp, SelInstances.cpp, FindHighlight.cpp, CollapsedOutline.cpp; all owned
    // pointers are freed by ReleaseViewFeatures)
    // ---- split view
    uint8_t SplitOn = 0;
    uint8_t SplitVertical = 0;   // the panes side by side
    int32_t SplitPosition = 5000;  // the divider, in 1/10000 of the window
    uint8_t ActivePane = 0;      // bit 0: which pane is live
    uint8_t PaneRenderRequested = 0;  // the idle duty renders the inactive pane again
    TServiceBitmap* PaneBitmap = nullptr;   // the inactive pane's picture; made on first use
    TSplitView_PaneData* OtherPane = nullptr;  // the pane that is not live; nil while not split
    // ---- highlight mode
    TCompoundFragment* HighlightRanges = nullptr;
    TCompoundFragment* HighlightSavedSelection = nullptr;  // with the caret and scroll below, when the mode began
    TDocPosRec HighlightSavedCaret{}, HighlightSavedAnchor{};
    int32_t HighlightSavedScrollX = 0, HighlightSavedScrollY = 0;
    uint8_t HighlightShowSymbols = 0;     // special symbols are shown while the mode runs
    uint8_t HighlightSymbolsAtStart = 0;  // whether they were shown when it began
    uint8_t HighlightShownSomething = 0;  // step 1 ran: cancelling restores the view
    uint32_t HighlightTick = 0;           // of the last step
    // ---- selected-text instances and the find panel's matches
    std::wstring InstancesText;  // the selected text in find-pattern form
    // The selection's active range while the instances stand in for the selection.
    TDocRangeRec InstancesSwapRange{};
    uint8_t InstancesSwapped = 0;       // invariant: set exactly while the selection holds the instances
    // The instances less the one holding InstancesSwapRange, made once and swapped in for each painted line;
    // owned, dropped whenever the instances change.
    TCompoundFragment* ShownInstances = nullptr;
    uint8_t InstancesHeld = 0;          // the instances are being made the selection: clearing them waits
    uint32_t InstancesSliceTick = 0;    // when the last search slice ended
    // While the search runs the status bar's count is refreshed now and then, each refresh a step of its spinner.
    uint32_t InstancesSpinStep = 0;
    uint32_t InstancesShownTick = 0;    // when the running count was last refreshed
    uint8_t FindMatchesValid = 0;
    // ---- collapsed outline: spans of hidden main-story paragraphs, sorted and disjoint
    struct TCollapsedSpan {
        int32_t first, last;
    };
    // A note reference inside a span hides its note: the note's mark and the reference's paragraph.
    struct THiddenNote {
        const TField* noteMark;
        int32_t refPar;
    };
    std::vector<TCollapsedSpan> CollapsedSpans;
    std::vector<THiddenNote> HiddenNotes;  // sorted by noteMark
    uint8_t CollapsedSpansBuilt = 0;
    int32_t CollapsedSpansParCount = 0;  // the paragraph count they were built for: a different one rebuilds them
    uint8_t CollapsedMarksSeen = 0;      // some main-text paragraph carried a collapsed mark at the last build
    uint8_t CollapsingSuspended = 0;     // no paragraph counts as collapsed
    // ==== split view, highlight mode, instances and collapsed outline: end
};

// Makes the document's record on its first use.
TDocView& MakeDocView(const TDoc& doc);

// The record when it has been made, else nil: for code that runs while the document frees it.
inline TDocView* MadeDocView(const TDoc& doc) {
    return static_cast<TDocView*>(doc.ViewState.get());
}

inline TDocView& TDoc::View() {
    return ViewState ? static_cast<TDocView&>(*ViewState) : MakeDocView(*this);
}

inline const TDocView& TDoc::View() const {
    return ViewState ? static_cast<const TDocView&>(*ViewState) : MakeDocView(*this);
}

inline int32_t TDoc::GetPageCount() const {
    return View().Pages.Count();
}
