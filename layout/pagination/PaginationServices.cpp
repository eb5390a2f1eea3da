// Pagination's seams: what it asks of the windows and the options, and its answers to the services through
// which the rest of the engine reaches layout (document view, flow, shapes).
#include <windows.h>

#include <algorithm>

#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/paragraphs/Line.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/Shape.h"
#include "foundation/settings/Options.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/flow/Flow.h"
#include "layout/pagination/Pagination.h"

namespace {

void PaginateThroughPar(TDoc& doc, int32_t par) {
    doc.PaginateThroughPar(par);
}

void PaginateToEnd(TDoc& doc) {
    doc.PaginateToEnd();
}

int32_t PageCount(TDoc& doc) {
    return doc.GetPageCount();
}

// Null when GetPage has no page for the index, and also when the page itself carries no section,
// so the caller can't tell the two apart.
TSection* SectionOfPage(TDoc& doc, int32_t index) {
    const TPage* page = doc.GetPage(index);
    return page ? page->Section : nullptr;
}

// Walks the box tree depth first. A box of another story is dropped with its whole subtree; a box
// that holds lines ends the descent and reports the paragraph of its first line. A paragraph that
// runs on from one column to the next is therefore reported once for each box it opens.
void VisitStoryBoxes(const TBox& box, void (*visit)(void*, int32_t), void* context) {
    if (box.Kind != kNoStoryKind && box.Kind != stMain) return;
    if (const TLine* first = box.FirstHeldLine()) {
        if (box.Kind == stMain && first->Par) visit(context, first->Par->Index);
        return;
    }
    for (int i = 0; i < box.ChildCount(); ++i) VisitStoryBoxes(*box.Child(i), visit, context);
}

void ForEachBoxFirstPar(TDoc& doc, int32_t index, void (*visit)(void*, int32_t), void* context) {
    if (const TPage* page = doc.GetPage(index))
        for (int i = 0; i < page->ChildCount(); ++i) VisitStoryBoxes(*page->Child(i), visit, context);
}

int32_t MostVisiblePage(TDoc& doc) {
    return doc.GetMostVisiblePage();
}

// The rectangle is asked for before the index is checked, so go by the result. Pages not laid out
// yet count up to the view's estimate: with 3 pages and LastEstimatedPage 9, index 5 gives true
// and index 10 false.
bool GetPageRect(TDoc& doc, int32_t index, RECT& rect) {
    doc.GetPageRect(index, rect);
    return index >= 0 && (index < doc.GetPageCount() || index <= doc.View().LastEstimatedPage);
}

int32_t CaretPage(TDoc& doc) {
    return doc.CaretPos.PageIndex;
}

// Takes the first column of the first column set on the caret's page that has any columns, not the
// column the caret stands in. On false, x is left as it was.
bool CaretColumnAreaLeft(TDoc& doc, int32_t& x) {
    const TPage* page = doc.GetPage(doc.CaretPos.PageIndex);
    if (!page) return false;
    for (int i = 0; i < page->ChildCount(); ++i) {
        const TBox* set = page->Child(i);
        if (!(set->Flags & bfColumnSet) || set->ChildCount() == 0) continue;
        const TBox* column = set->Child(0);
        // The inset is measured inside the column, so the point goes through PointToView to become
        // a view coordinate.
        x = column->PointToView(TPoint32{column->ViewInsets.left, 0}).x;
        return true;
    }
    return false;
}

void ArrangePages(TDoc& doc) {
    doc.ArrangePages();
}

void RelocateCaret(TDoc& doc) {
    doc.LocatePosition(doc.CaretPos, 0);
    doc.UpdateCaretPoint();
}

// The order matters: the caret is located only after the old pages are gone, which paginates again
// as far as its position needs, and ArrangePages then places the pages that exist by that time.
void InvalidateLayout(TDoc& doc, bool relocateCaret) {
    doc.InvalidateAllPars();
    doc.ClearPages();
    doc.View().NormalView.Valid = 0;
    if (relocateCaret) RelocateCaret(doc);
    doc.ArrangePages();
}

void CalcScrollToShow(TDoc& doc, const RECT& area, int32_t& x, int32_t& y) {
    doc.CalcScrollToShow(area, smPlain, false, x, y);
}

void ScrollWindowX(TDoc& doc, int32_t x) {
    doc.ScrollToX(x);
}

void ScrollWindowY(TDoc& doc, int32_t y) {
    doc.ScrollToY(y);
}

// The flags are cut to their low 8 bits: 0x100 would arrive as 0.
void MoveCaretTo(TDoc& doc, const TDocPosRec& pos, int flags, int32_t lineHint) {
    doc.MoveCaretTo(pos.ParIndex, pos.CharIndex, lineHint, static_cast<uint8_t>(flags));
}

bool IsRangeVisible(TDoc& doc, const TDocRangeRec& range) {
    return doc.IsRangeVisible(range);
}

// The shape's pixel rectangle is kept on its page: moved by the page's place in the view, less the scroll.
bool ShapeViewRect(TShape& shape, TRect& rect) {
    if (!shape.Doc) return false;
    const TDocView& view = shape.Doc->View();
    const TRect bounds = shape.GetPixelBounds();
    // With ScrollX 30, a page at left 100 and a shape at left 20, the result is 20 - 30 + 100 =
    // 90. A shape on no page is moved by the scroll alone.
    int32_t dx = -view.ScrollX, dy = -view.ScrollY;
    if (const TPage* page = PageOfShape(*shape.Doc, shape)) {
        dx += page->ViewBounds.left;
        dy += page->ViewBounds.top;
    }
    rect = TRect{bounds.left + dx, bounds.top + dy, bounds.right + dx, bounds.bottom + dy};
    return true;
}

int32_t WrapWidth(TDoc& doc) {
    int32_t margin = 0, text = 0, wrap = 0;
    doc.CalcNormalViewWidth(margin, text, wrap);
    return wrap;
}

// Shapes wait for their anchors page by page; a document that cannot grow any more ends the wait.
bool PaginateMore(TDoc& doc, int32_t pages) {
    // Held by reference, so the flags tested after Paginate are the ones that call left behind.
    const TDocView& view = doc.View();
    if (view.FullyPaginated || view.PaginationStalled) return false;
    const int32_t before = doc.GetPageCount();
    // At least one page is asked for, even when pages is zero or negative.
    doc.Paginate(before, before + std::max(pages, 1));
    // False can also follow real growth, when a stop or stall was flagged meanwhile; a caller
    // looping on the result then ends.
    return doc.GetPageCount() > before && !view.BackgroundStop && !view.PaginationStalled;
}

}  // namespace

// Until a displayFlags service is installed this gives 0, so HidesWhiteSpace answers false.
uint32_t DisplayFlags() {
    return Answers<TViewServices>().displayFlags ? Answers<TViewServices>().displayFlags() : 0;
}

bool SpotlightCentres(TDoc& doc) {
    return doc.IsSpotlightActive() && (Options().spotlightFlags & 0x40);
}

bool HidesWhiteSpace(TDoc& doc) {
    return doc.ViewMode == vmPageLayout && !doc.PrintPreview && (DisplayFlags() & dfHideWhiteSpace);
}

// Each table is copied, changed and installed again, so entries set elsewhere survive, such as the
// pageOfPos that InstallStatisticsPages puts into the same table. Starting from an empty table
// would lose them.
void InstallPaginationServices() {
    TModelLayoutServices view = Answers<TModelLayoutServices>();
    view.paginateThroughPar = PaginateThroughPar;
    view.paginateToEnd = PaginateToEnd;
    view.pageCount = PageCount;
    view.sectionOfPage = SectionOfPage;
    view.forEachBoxFirstPar = ForEachBoxFirstPar;
    view.mostVisiblePage = MostVisiblePage;
    view.getPageRect = GetPageRect;
    view.caretPage = CaretPage;
    view.caretColumnAreaLeft = CaretColumnAreaLeft;
    view.arrangePages = ArrangePages;
    view.invalidateLayout = InvalidateLayout;
    view.relocateCaret = RelocateCaret;
    view.calcScrollToShow = CalcScrollToShow;
    view.scrollWindowX = ScrollWindowX;
    view.scrollWindowY = ScrollWindowY;
    view.moveCaretTo = MoveCaretTo;
    view.isRangeVisible = IsRangeVisible;
    view.paginateMore = PaginateMore;
    view.shapeViewRect = ShapeViewRect;
    Install<TModelLayoutServices>(view);

    TFlowServices flow = Answers<TFlowServices>();
    flow.normalViewWidth = WrapWidth;
    flow.whiteSpaceHidden = HidesWhiteSpace;
    Install<TFlowServices>(flow);
}
