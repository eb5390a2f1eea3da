// What a document's selection, sections and zoom ask of layout, painting, the document window, the main window,
// shapes, styles, note commands and printing. Each of those installs its answers when it is built; until then
// the fallbacks hold: nothing is laid out, painted or shown, no heading is collapsed, every range is in view, no
// style is a heading, and a document has no window.
#pragma once
#include <cstdint>

#include "foundation/Seam.h"

class TCompoundFragment;
class TDoc;
class TObject;
class TSection;
struct TCharFormatRec;
struct TDocPosRec;
struct TDocRangeRec;
struct tagRECT;

struct TDocViewServices {
    // ---- painting: TDoc.Paint (nil = the whole view, else the lines of the ranges), Repaint, ScheduleRepaint
    void (*paint)(TDoc& doc, const TCompoundFragment* ranges) = nullptr;
    void (*repaint)(TDoc& doc) = nullptr;
    void (*scheduleRepaint)(TDoc& doc, int32_t delay) = nullptr;

    // ---- selected-text instances, collapsed outline and spotlight
    void (*clearSelInstances)(TDoc& doc) = nullptr;
    int (*collapsedSpanCount)(TDoc& doc) = nullptr;
    // The index-th span, or the span holding a paragraph: its first and last hidden paragraphs.
    bool (*collapsedSpan)(TDoc& doc, int index, int32_t& first, int32_t& last) = nullptr;
    bool (*collapsedSpanOfPar)(TDoc& doc, int32_t par, int32_t& first, int32_t& last) = nullptr;
    bool (*isNoteAnchorCollapsed)(TDoc& doc, int32_t par) = nullptr;
    void (*getSpotlightRange)(TDoc& doc, TDocRangeRec& range) = nullptr;

    // ---- pagination and pages
    void (*paginateThroughPar)(TDoc& doc, int32_t par) = nullptr;
    void (*paginateToEnd)(TDoc& doc) = nullptr;
    int32_t (*pageCount)(TDoc& doc) = nullptr;
    // The section a laid-out page belongs to.
    TSection* (*sectionOfPage)(TDoc& doc, int32_t page) = nullptr;
    // For each main-story box with lines on the page: the paragraph of its first line.
    void (*forEachBoxFirstPar)(TDoc& doc, int32_t page, void (*visit)(void* context, int32_t par),
                               void* context) = nullptr;
    int32_t (*mostVisiblePage)(TDoc& doc) = nullptr;
    bool (*getPageRect)(TDoc& doc, int32_t page, tagRECT& rect) = nullptr;
    int32_t (*caretPage)(TDoc& doc) = nullptr;
    // The left edge of the caret's page plus its section's text column area, when the page is built.
    bool (*caretColumnAreaLeft)(TDoc& doc, int32_t& x) = nullptr;
    void (*arrangePages)(TDoc& doc) = nullptr;
    // Every paragraph's layout dropped and the pages cleared (relocate: locate the caret again).
    void (*invalidateLayout)(TDoc& doc, bool relocateCaret) = nullptr;
    void (*reformatAll)(TDoc& doc) = nullptr;
    void (*relocateCaret)(TDoc& doc) = nullptr;
    // The scroll position that brings a view rectangle into view.
    void (*calcScrollToShow)(TDoc& doc, const tagRECT& area, int32_t& x, int32_t& y) = nullptr;
    void (*scrollWindowX)(TDoc& doc, int32_t x) = nullptr;
    void (*scrollWindowY)(TDoc& doc, int32_t y) = nullptr;
    void (*joinSplitView)(TDoc& doc) = nullptr;

    // ---- caret
    void (*moveCaretTo)(TDoc& doc, const TDocPosRec& pos, int flags, int32_t lineHint) = nullptr;
    bool (*isRangeVisible)(TDoc& doc, const TDocRangeRec& range) = nullptr;
    bool (*isShapeVisible)(TDoc& doc, TObject* shape) = nullptr;  // its view rectangle meets the window

    // ---- the document window
    // False without a window; fresh asks for the client size read from the window now.
    bool (*clientSize)(TDoc& doc, bool fresh, int32_t& width, int32_t& height) = nullptr;
    int32_t (*normalViewMargin)(TDoc& doc) = nullptr;
    void (*hideCaret)(TDoc& doc) = nullptr;
    void (*rebuildCaret)(TDoc& doc) = nullptr;
    void (*relayoutWindow)(TDoc& doc) = nullptr;
    void (*layoutClientArea)(TDoc& doc) = nullptr;
    void (*updateScrollBars)(TDoc& doc) = nullptr;  // page sizes and positions

    // ---- the main window and the dispatcher
    void (*setPaintingHeld)(bool held) = nullptr;
    bool (*isOpenDoc)(TDoc& doc) = nullptr;  // one of the dispatcher's open documents
    // The main window's current (active) document: the one that scrolls its partner and owns the shared caret.
    bool (*isCurrentDoc)(TDoc& doc) = nullptr;
    // With side-by-side scrolling on and the document one of the two scrolled together: the other one.
    TDoc* (*syncScrollPartner)(TDoc& doc) = nullptr;
    // Entering print preview: the fields of the main text (when asked) and the automatic fields.
    void (*updateFieldsForPreview)(TDoc& doc, bool mainText) = nullptr;
    bool (*similarFormatSelectionRunning)() = nullptr;
    void (*revealedFormattingStale)(TDoc& doc) = nullptr;

    // ---- shapes, styles, notes, printing
    int32_t (*shapeAnchorPar)(TObject* shape) = nullptr;  // -1 when not anchored
    bool (*isHeadingStyle)(TDoc& doc, int32_t styleIndex) = nullptr;
    // Note options and note reference formats applied to the sections of the ranges (as a recorded command):
    // format -> the footnote and the endnote TNoteOptionsRec; noteFormats -> the footnote and the endnote mark
    // formats, or nil to keep the document's; noteFlags is not read.
    void (*formatNotes)(TDoc& doc, const TCompoundFragment& ranges, const void* format, int32_t noteFlags,
                        const TCharFormatRec* noteFormats) = nullptr;
    // The default printer's minimum margins for a paper size, in twips; false when unknown.
    bool (*printerMinMargins)(int32_t paperSize, tagRECT& margins) = nullptr;
};

// The default printer's minimum margins for a paper size (twips); all zero when the printing code is not there.
void GetPrinterMinMargins(int32_t paperSize, tagRECT& margins);
