// The header and footer of a page being paginated: which of a section's six stories the page shows, their
// boxes laid out once to learn their size, and the page's insets that follow from them.
//
// Only the size is kept: the boxes' content is released here and laid out again, for the page's own field
// values, when the page is painted or the header is edited (TPage::LayoutHeaderFooter).
#include <algorithm>

#include "document/Doc.h"
#include "document/services/DocViewInternal.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/shapes/Shape.h"
#include "layout/boxes/Box.h"
#include "layout/flow/Flow.h"
#include "layout/pagination/Pagination.h"
#include "layout/pagination/PaginationInternal.h"

namespace pagination_internal {

namespace {

// The section that defines the slot: the page's own, else the nearest earlier one that does.
TField* HeaderFooterOf(TDoc& doc, TSection* section, int slot) {
    for (int guard = 0; section && guard <= doc.Sections.Count(); ++guard) {
        if (TField* field = section->HeadersFooters[slot]) return field;
        if (section->FirstPar <= 0) return nullptr;
        section = doc.GetSectionOfPar(section->FirstPar - 1);
    }
    return nullptr;
}

bool HeaderFooterRange(TDoc& doc, TField* field, int32_t pageIndex, TDocRangeRec& range) {
    TStateFlagScope fields(doc, sfDirtyMarkingOff, true);
    if (const auto update = Answers<TFlowServices>().updateHeaderFooterFields)
        return update(doc, field, pageIndex, range);
    return view_internal::FieldRange(doc, field, range);
}

void SortShapes(TList& shapes) {
    shapes.Sort([&shapes](int i, int j) {
        const auto* a = static_cast<const TShape*>(shapes[i]);
        const auto* b = static_cast<const TShape*>(shapes[j]);
        const bool aTop = a->Layer == kHeaderFooterLayer, bTop = b->Layer == kHeaderFooterLayer;
        if (aTop != bTop) return aTop ? -1 : 1;
        const int32_t za = a->Props->ZOrder, zb = b->Props->ZOrder;
        return za < zb ? -1 : za > zb ? 1 : 0;
    });
}

// Lays the story out into the box; with floating shapes in the document the page's shapes stand aside while
// the layout is tried again for every shape it places.
void LayOutStory(TDoc& doc, TPage& page, TBox& box, const TDocRangeRec& range, TList& aside) {
    if (!doc.HasFloatingShapes()) {
        TDocRangeRec r = range;
        box.LayoutRange(r);
        return;
    }
    aside.Assign(page.Shapes);
    page.Shapes.Clear();
    page.PushCheckpoint();
    for (int tries = 0;; ++tries) {
        TDocRangeRec r = range;
        if (!(box.LayoutRange(r) & frRestart) || tries > doc.Shapes.Count()) break;
        page.RestoreCheckpointKeepingShapes();
    }
    page.DropCheckpoint();
}

// The box keeps its size for the body's layout; its content goes.
void LayOutOne(TDoc& doc, TPage& page, const TPageParamsRec& pp, TField* field, bool footer) {
    TDocRangeRec range{};
    if (!HeaderFooterRange(doc, field, page.PageIndex, range)) return;
    TBox* box = NewBox(bcBox, &page);
    box->Flags = bfStory | (footer ? bfFooter : 0u);
    box->Kind = stHeadersFooters;
    const TPageSideMargins side = GetPageSideMargins(pp, page.PageIndex);
    const int32_t top = footer ? pp.PageHeight - pp.BottomMargin : pp.HeaderDistance;
    box->Bounds = TRect{0, top, pp.PageWidth, top};
    box->Insets = TRect{side.left, 0, side.right, 0};
    box->MaxHeight = std::max(0, (pp.PageHeight - pp.HeaderDistance - pp.FooterDistance) / 3);
    if (footer) {
        page.Add(box);
    } else {
        page.Insert(0, box);
    }
    TList aside;
    LayOutStory(doc, page, *box, range, aside);
    if (!footer) {
        box->Bounds.bottom = std::max(box->Bounds.bottom, pp.TopMargin);
        box->StackChildren();
    } else {
        const int32_t floor = pp.PageHeight - pp.FooterDistance;
        box->Bounds.bottom = std::max(box->Bounds.bottom, floor);
        box->StackChildrenFromBottom(true);
        if (box->Bounds.bottom > floor) {
            const int32_t excess = box->Bounds.bottom - floor;
            box->Bounds.top -= excess;
            box->Bounds.bottom -= excess;
            // Without floating shapes nothing was placed; with them the page's list holds only the footer's.
            if (doc.HasFloatingShapes())
                for (int i = 0; i < page.Shapes.Count(); ++i)
                    static_cast<TShape*>(page.Shapes[i])->MoveWithText(-excess);
        }
    }
    if (footer) {
        page.FooterField = field;
        page.FooterBox = box;
        page.Insets.bottom = pp.FooterDistance;
    } else {
        page.HeaderField = field;
        page.HeaderBox = box;
        page.Insets.top = pp.HeaderDistance;
    }
    box->MaxHeight = box->Height();
    ReleaseChildBoxes(box);
    if (doc.HasFloatingShapes()) {
        // The set-aside shapes first, then those the header or footer placed.
        TList placed;
        placed.Assign(page.Shapes);
        page.Shapes.Assign(aside);
        page.Shapes.AddList(placed);
    }
}

}  // namespace

void LayOutHeadersAndFooters(TDoc& doc, TPage& page) {
    const TLine* last = LastPlacedMainLine(doc);
    int32_t par = doc.GetStoryFirstPar(stMain);
    if (last) par = LineEndsPar(*last) ? LastPlacedPar(doc, *last) + 1 : last->Par->Index;
    par = std::min(par, doc.GetStoryLastPar(stMain));
    TSection* section = doc.GetPageSectionOfPar(par);
    if (!section) return;
    const TPageParamsRec& pp = section->PageParams;
    int header = hfOddHeader, footer = hfOddFooter;
    const TPar* first = section->FirstPar < doc.GetParCount() ? doc.GetPar(section->FirstPar) : nullptr;
    if (pp.DifferentFirstPage && first && !first->IsPlaced()) {
        header = hfFirstHeader;
        footer = hfFirstFooter;
    } else if (pp.DifferentOddEven && (page.PageIndex & 1)) {
        header = hfEvenHeader;
        footer = hfEvenFooter;
    }
    if (TField* field = HeaderFooterOf(doc, section, header)) LayOutOne(doc, page, pp, field, false);
    if (TField* field = HeaderFooterOf(doc, section, footer)) LayOutOne(doc, page, pp, field, true);
    if (page.Shapes.Count() > 0) {
        page.ShapesToPageCoords();
        SortShapes(page.Shapes);
        if (!page.ShapeRects) page.ShapeRects = new TMemory;
        page.ShapeRects->Clear();
        for (int i = 0; i < page.Shapes.Count(); ++i)
            page.ShapeRects->AppendBuffer(&static_cast<TShape*>(page.Shapes[i])->Rect, sizeof(TRect));
    }
}

}  // namespace pagination_internal
