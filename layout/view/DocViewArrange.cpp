// The arrangement of pages in the view: pages per row, every page's view rectangle, estimated rectangles for
// the pages not built yet, the row tops, the scrollable extent and the scroll bars.
//
// Pages stand in rows separated by 10 pixels; in normal and web view each page is a strip of text and the
// strips adjoin. With white space hidden a page shows only its text area and 100 twips around it, rows 2
// pixels apart. Until the document is fully paginated the slots after the built pages take the size of the
// last page, as far down as the extent reached before, so that the scroll bar does not jump back.
#include <windows.h>

#include <algorithm>

#include "document/Doc.h"
#include "document/services/DocViewInternal.h"
#include "document/services/DocViewServices.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/shapes/Shape.h"
#include "foundation/numbers/Units.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/LayoutWindowServices.h"
#include "layout/pagination/Pagination.h"

namespace {

int32_t HalfScreen() {
    const auto height = Answers<TViewServices>().screenHeight;
    return (height ? height() : 768) / 2;
}

bool IsNormalOrWeb(const TDoc& doc) {
    return doc.ViewMode == vmNormal || doc.ViewMode == vmWeb;
}

int32_t StripWidthPixels(TDoc& doc) {
    int32_t margin = 0, text = 0, wrap = 0;
    doc.CalcNormalViewWidth(margin, text, wrap);
    return doc.TwipsToPixelsX(2 * margin + text);
}

// The height a page takes in the view, in twips, and the part of its top cut off (white space hidden, strips).
struct TSlotSize {
    int32_t height = 0;    // twips; for an empty page with white space hidden see emptyHidden
    int32_t cut = 0;       // twips
    bool emptyHidden = false;
};

// The strip runs from its first content to its last, and down over its shapes.
TSlotSize StripSize(const TPage& page) {
    TSlotSize s;
    if (page.ChildCount() == 0) return s;
    const TBox* first = page.FirstChild();
    const TBox* last = page.LastChild();
    const int32_t top = first->Bounds.top + first->Insets.top;
    int32_t bottom = last->Bounds.bottom - last->Insets.bottom;
    for (int i = 0; i < page.Shapes.Count(); ++i)
        bottom = std::max(bottom, static_cast<const TShape*>(page.Shapes[i])->Rect.bottom);
    if (page.IsEmpty() && page.Shapes.Count() == 0) return s;
    s.cut = std::max(top, 0);
    s.height = std::max(bottom - s.cut, 0);
    return s;
}

// With white space hidden the header and footer go and the text keeps a margin of 100 twips.
TSlotSize CompactSize(TDoc& doc, TPage& page, bool lastOfFinished) {
    TSlotSize s;
    if (page.IsEmpty()) {
        s.emptyHidden = true;
        page.Shapes.Clear();
        return s;
    }
    for (TBox** box : {&page.HeaderBox, &page.FooterBox}) {
        if (!*box) continue;
        page.Remove(*box);
        ReleaseBox(*box);
        *box = nullptr;
    }
    for (int i = page.Shapes.Count() - 1; i >= 0; --i)
        if (static_cast<const TShape*>(page.Shapes[i])->Layer == kHeaderFooterLayer) page.Shapes.Delete(i);
    int32_t top = page.Height(), bottom = 0;
    for (int i = 0; i < page.ChildCount(); ++i) {
        top = std::min(top, page.Child(i)->Bounds.top);
        bottom = std::max(bottom, page.Child(i)->Bounds.bottom);
    }
    s.cut = std::max(0, top - kCompactMargin);
    const int32_t end = lastOfFinished ? page.Height() : std::min(bottom + kCompactMargin, page.Height());
    s.height = std::max(end - s.cut, 0);
    (void)doc;
    return s;
}

// The cut moves the page's content up in the view; shapes keep their place relative to the text.
void ApplyCut(TDoc& doc, TPage& page, int32_t cut) {
    const int32_t change = cut - page.CompactOffset;
    if (change != 0)
        for (int i = 0; i < page.Shapes.Count(); ++i) {
            TRect& r = static_cast<TShape*>(page.Shapes[i])->Rect;
            r.top -= change;
            r.bottom -= change;
        }
    page.CompactOffset = cut;
    const int32_t px = doc.TwipsToPixelsY(cut);
    if (px == 0) return;
    for (int i = 0; i < page.ChildCount(); ++i) {
        TBox* child = page.Child(i);
        child->ViewBounds.top -= px;
        child->ViewBounds.bottom -= px;
    }
}

}  // namespace

// After a pagination only the pages it built need their boxes' view rectangles computed: those before keep them
// while their slots and the resolutions stay, which spares a walk over every box of every page.
void TDoc::ArrangePages() {
    TDocView& state = View();
    const bool sameResolutions =
        state.ArrangedPixelsPerInchX == PixelsPerInchX && state.ArrangedPixelsPerInchY == PixelsPerInchY;
    const int32_t kept = sameResolutions ? state.PagesKeptForArrange : 0;
    state.PagesKeptForArrange = 0;
    if (state.ArrangeSuspended) {
        state.ArrangeInputsValid = 0;  // pages may come without a place: none can be taken as it stands
        return;
    }
    state.ArrangedPixelsPerInchX = PixelsPerInchX;
    state.ArrangedPixelsPerInchY = PixelsPerInchY;
    const TLayoutWindowServices& view = Answers<TLayoutWindowServices>();
    if (!state.KeepClientLayout && view.layoutClientArea) view.layoutClientArea(*this);
    TPageExtents extents;
    GetPageExtents(extents);
    const int32_t w = TwipsToPixelsX(extents.PageWidth);
    const int32_t h = TwipsToPixelsY(extents.PageHeight);
    int32_t winW = 0, winH = 0;
    ClientSize(*this, winW, winH);
    const bool normal = IsNormalOrWeb(*this);
    const bool pageLayout = !normal;
    const bool hidden = HidesWhiteSpace(*this);
    const bool twoPages = pageLayout && ZoomMode == 4;
    const int32_t pageCount = state.Pages.Count();

    int32_t perRow;
    if (normal || (ZoomMode >= 1 && ZoomMode <= 3)) {
        perRow = 1;
    } else if (ZoomMode == 4) {
        perRow = 2;
    } else {
        perRow = std::max(1, std::min(pageCount, (winW - kPageGap) / std::max(w + kPageGap, 1)));
    }
    state.PagesPerRow = perRow;
    const int32_t oldWidth = state.DocWidth;
    const int32_t stripWidth = normal ? StripWidthPixels(*this) : 0;
    state.DocWidth = normal ? std::max(winW, stripWidth) : std::max(winW, (w + kPageGap) * perRow + kPageGap);
    const int32_t oldHeight = state.DocHeight;

    int32_t margin = 0, text = 0, wrap = 0;
    if (normal) CalcNormalViewWidth(margin, text, wrap);
    const bool centred = ViewMode == vmWeb || (DisplayFlags() & dfCentredNormalView) || state.CentreNormalView;
    const int32_t yStart = SpotlightCentres(*this) ? HalfScreen() : 0;

    // The slot size of pages not built yet: the last page's (the one before when the last is empty).
    int32_t estimateHeight = 0;
    if (pageCount > 0) {
        const TPage* model = GetPage(pageCount - 1);
        if (pageCount > 1 && model->IsEmpty()) model = GetPage(pageCount - 2);
        estimateHeight = TwipsToPixelsY(model->Height());
    } else if (Sections.Count() > 0) {
        estimateHeight = TwipsToPixelsY(static_cast<TSection*>(Sections[0])->PageParams.PageHeight);
    }

    constexpr size_t kInputs = sizeof(TDocView::ArrangeInputs) / sizeof(int32_t);
    const int32_t inputs[kInputs] = {
        perRow, state.DocWidth, w, h, winW, yStart, margin, stripWidth, PixelsPerInchX, PixelsPerInchY,
        normal ? 1 : 0, hidden ? 1 : 0, centred ? 1 : 0, twoPages ? 1 : 0};
    const bool sameInputs =
        state.ArrangeInputsValid && std::equal(inputs, inputs + kInputs, state.ArrangeInputs);
    std::copy(inputs, inputs + kInputs, state.ArrangeInputs);
    state.ArrangeInputsValid = 1;

    state.EstimatedPageRects.Clear();
    state.LastEstimatedPage = -1;
    int32_t x = 0, rowTop = yStart, rowHeight = 0;
    state.DocHeight = 0;
    const int32_t first = twoPages ? -1 : 0;  // two-page zoom keeps the first row's left slot empty
    const int32_t last = state.FullyPaginated ? pageCount - 1 : 0x7FFFFFFF;
    // One page a row, placed by the same inputs: the kept pages keep their rows (their slots cannot have moved),
    // so the walk starts at the first page built again rather than at the document's start. The last page
    // is always placed again, its compact size depends on whether the document is finished.
    int32_t start = first;
    const int32_t standing = std::min(kept, pageCount - 1);
    if (sameInputs && perRow == 1 && first == 0 && standing > 0 && state.RowTops.Count() >= standing &&
        state.LastRow >= standing - 1) {
        const TPage* previous = GetPage(standing - 1);
        state.RowTops.SetCount(standing);
        state.LastRow = standing - 1;
        rowTop = state.RowTops.IntAt(standing - 1);
        rowHeight = previous->ViewBounds.bottom - previous->ViewBounds.top;
        state.DocHeight = rowTop + rowHeight;
        start = standing;
    } else {
        state.RowTops.Clear();
        state.LastRow = -1;
    }
    for (int32_t index = start; index <= last; ++index) {
        const int32_t slot = index - first;
        const bool built = index >= 0 && index < pageCount;
        TPage* page = built && index >= 0 ? GetPage(index) : nullptr;
        TSlotSize size;
        int32_t slotHeight;  // pixels
        if (index < 0) {
            slotHeight = h;
        } else if (!page) {
            slotHeight = estimateHeight;
        } else {
            if (normal) {
                size = StripSize(*page);
            } else if (!hidden) {
                size.height = page->Height();
            } else {
                size = CompactSize(*this, *page, state.FullyPaginated && index == pageCount - 1);
            }
            slotHeight = size.emptyHidden ? -kHiddenWhiteSpaceGap : TwipsToPixelsY(size.height);
            if (normal) slotHeight = std::max(slotHeight - 1, 0);
        }
        if (!built && index >= 0 && slotHeight <= 0) break;  // nothing to estimate from
        const bool newRow = slot % perRow == 0;
        if (newRow) {
            if (pageLayout) {
                x = (state.DocWidth - perRow * (w + kPageGap) + kPageGap) / 2;
            } else {
                x = centred ? (state.DocWidth - stripWidth) / 2 : TwipsToPixelsX(margin);
            }
            int32_t top;
            if (state.LastRow < 0) {
                if (normal) {
                    const TPar* par0 = GetParCount() > 0 ? GetPar(0) : nullptr;
                    top = yStart + (par0 && par0->Format.InTable > 0 ? 20 : 10);
                } else {
                    top = yStart + (hidden ? 5 : kPageGap);
                }
            } else {
                top = rowTop + rowHeight + (normal ? 0 : hidden ? kHiddenWhiteSpaceGap : kPageGap);
            }
            // Past the built pages, rows after the first go only as far as the extent reached before.
            if (!built && state.LastRow >= 0 && top + slotHeight + kPageGap > oldHeight) break;
            rowTop = top;
            rowHeight = slotHeight;
            state.RowTops.AddInt(rowTop);
            ++state.LastRow;
        } else {
            rowHeight = std::max(rowHeight, slotHeight);
        }
        if (page) {
            int32_t left = x;
            const int32_t width = TwipsToPixelsX(page->Width());
            if (pageLayout && perRow == 1 && width < w && width < winW - 20) left = (winW - 20 - width) / 2;
            const TRect& was = page->ViewBounds;
            const bool keeps = index < kept && was.left == left && was.top == rowTop &&
                               was.bottom == rowTop + slotHeight && page->CompactOffset == size.cut;
            if (!keeps) {
                page->ViewBounds.left = left;
                page->ViewBounds.top = rowTop;
                page->UpdateViewRects();
                page->ViewBounds.bottom = rowTop + slotHeight;
                ApplyCut(*this, *page, size.cut);
            }
        } else if (index >= 0) {
            const RECT r{x, rowTop, x + w, rowTop + slotHeight};
            state.EstimatedPageRects.AppendBuffer(&r, sizeof r);
            state.LastEstimatedPage = index;
        }
        x += w + kPageGap;
        state.DocHeight = rowTop + rowHeight;
    }

    state.DocHeight += pageLayout && hidden ? 5 : kPageGap;
    state.DocWidth = std::max(state.DocWidth, winW);
    state.DocHeight = std::max(state.DocHeight, winH);
    if (SpotlightCentres(*this)) state.DocHeight += HalfScreen();
    if (!state.FullyPaginated) state.DocHeight = std::max(state.DocHeight, oldHeight);

    int32_t sx = state.ScrollX, sy = state.ScrollY;
    ClampScrollPos(sx, sy);
    if (sx != state.ScrollX || sy != state.ScrollY) {
        TStateFlagScope storeOnly(*this, sfScrollStoreOnly, true);
        ScrollTo(sx, sy);
    }
    if (view.updateScrollBars) view.updateScrollBars(*this);
    if (GetStateFlag(sfHasWindow)) {
        UpdateCaretPoint();
        const auto focus = Answers<TLayoutWindowServices>().hasFocus;
        if (focus && focus(*this)) PlaceSystemCaret();
    }
    if (state.KeepClientLayout && state.DocWidth != oldWidth) state.WindowLayoutPending = 1;
}

void TDoc::GetPageRect(int32_t index, RECT& rect) {
    const TDocView& view = View();
    rect = RECT{0, 0, 0, 0};
    if (index >= 0 && index < view.Pages.Count()) {
        const TRect& v = GetPage(index)->ViewBounds;
        rect = RECT{v.left, v.top, v.right, v.bottom};
        return;
    }
    if (index < 0 || view.LastEstimatedPage < view.Pages.Count()) return;
    const int32_t i = std::min(index, view.LastEstimatedPage) - view.Pages.Count();
    rect = reinterpret_cast<const RECT*>(view.EstimatedPageRects.Data())[i];
}
