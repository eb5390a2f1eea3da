// The layout engine's answers to the model: painting, the view features, pagination, pages and scrolling, the
// caret, the lines of boxes, list labels and shapes. The engine installs them at its start-up (InitLayoutEngine);
// until then nothing is laid out or painted, no heading is collapsed and the fallbacks named below hold. The
// document's view methods the engine implements (zoom, scrolling, the caret) read them too, so that tests can
// stand in for the pages.
#pragma once
#include <cstdint>

#include "foundation/Seam.h"

class TBox;
class TCompoundFragment;
class TDoc;
class TLine;
class TPar;
class TSection;
class TShape;
struct TDocPosRec;
struct TDocRangeRec;
struct TRect;
struct tagRECT;

struct TModelLayoutServices {
    // ---- painting: TDoc.Paint (nil = the whole view, else the lines of the ranges), Repaint, ScheduleRepaint
    void (*paint)(TDoc& doc, const TCompoundFragment* ranges) = nullptr;
    void (*repaint)(TDoc& doc) = nullptr;
    void (*scheduleRepaint)(TDoc& doc, int32_t delay) = nullptr;
    // TDoc.AddSelectionRect: a rectangle (pixels) joins the current selection region. Fallback: the document's
    // SelRegion when there is one.
    void (*addSelectionRect)(TDoc& doc, const TRect& rect) = nullptr;

    // ---- selected-text instances, collapsed outline and spotlight
    void (*clearSelInstances)(TDoc& doc) = nullptr;
    int (*collapsedSpanCount)(TDoc& doc) = nullptr;
    // The index-th span, or the span holding a paragraph: its first and last hidden paragraphs.
    bool (*collapsedSpan)(TDoc& doc, int index, int32_t& first, int32_t& last) = nullptr;
    bool (*collapsedSpanOfPar)(TDoc& doc, int32_t par, int32_t& first, int32_t& last) = nullptr;
    bool (*isNoteAnchorCollapsed)(TDoc& doc, int32_t par) = nullptr;
    void (*getSpotlightRange)(TDoc& doc, TDocRangeRec& range) = nullptr;

    // ---- pagination, pages and the caret
    void (*paginateThroughPar)(TDoc& doc, int32_t par) = nullptr;
    void (*paginateToEnd)(TDoc& doc) = nullptr;
    // TDoc.Paginate from the page count on, that many pages further; false when no page could be added (the
    // document is fully paginated).
    bool (*paginateMore)(TDoc& doc, int32_t pages) = nullptr;
    int32_t (*pageCount)(TDoc& doc) = nullptr;
    // The section a laid-out page belongs to.
    TSection* (*sectionOfPage)(TDoc& doc, int32_t page) = nullptr;
    // The index of the laid-out page holding a position; -1 when unknown.
    int32_t (*pageOfPos)(TDoc& doc, const TDocPosRec& pos) = nullptr;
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
    void (*setPaintingHeld)(bool held) = nullptr;
    void (*relocateCaret)(TDoc& doc) = nullptr;
    void (*moveCaretTo)(TDoc& doc, const TDocPosRec& pos, int flags, int32_t lineHint) = nullptr;
    bool (*isRangeVisible)(TDoc& doc, const TDocRangeRec& range) = nullptr;
    // The scroll position that brings a view rectangle into view.
    void (*calcScrollToShow)(TDoc& doc, const tagRECT& area, int32_t& x, int32_t& y) = nullptr;
    void (*scrollWindowX)(TDoc& doc, int32_t x) = nullptr;
    void (*scrollWindowY)(TDoc& doc, int32_t y) = nullptr;
    void (*joinSplitView)(TDoc& doc) = nullptr;

    // ---- the lines of boxes
    // Line index of a box's line list; nil past its end. Fallback: a box has no lines (nil).
    TLine* (*boxLine)(const TBox& box, int index) = nullptr;
    // Sets the entry index of the box's line list to nil (a line leaving for the pool or destroyed). Fallback:
    // nothing.
    void (*clearBoxSlot)(TBox& box, int index) = nullptr;

    // ---- list labels: until installed labels get no lines and no shift, and an owner paragraph whose label
    // changed only loses its layout
    // Builds the label paragraph's lines (it has its owner's indents and tab stops) and sets its LabelShift for a
    // centred or right-aligned number.
    void (*layOutLabel)(TPar& label) = nullptr;
    // The owner's label changed: the paragraph is marked dirty for pagination and its layout reset.
    void (*labelChanged)(TDoc& doc, int32_t parIndex) = nullptr;

    // ---- shapes: until installed an anchor has no position and a shape's view rectangle is its pixel rectangle
    // The anchor character's x in its line, and its line's top plus its space above and the paragraph's offset.
    bool (*anchorPosition)(TShape& shape, int32_t& x, int32_t& top) = nullptr;
    // The shape's rectangle in window pixels (its box's cached layout, the box's position, the scroll).
    bool (*shapeViewRect)(TShape& shape, TRect& rect) = nullptr;
};
