// Scrolling to show the caret or any view rectangle, by mode, and whether a range shows in the window.
#include <windows.h>

#include <algorithm>

#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "foundation/numbers/Units.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/LayoutWindowServices.h"
#include "layout/pagination/Pagination.h"

namespace {

// Negative answers are held at 0, so subtracting the overlap can raise a rectangle's top but not
// lower it.
int32_t ToolbarOverlap(TDoc& doc) {
    const auto overlap = Answers<TViewServices>().toolbarOverlap;
    return overlap ? std::max(overlap(doc), 0) : 0;
}

// The recorded line index is used while it is in range; otherwise the line is looked up from the
// character. Null for a paragraph index out of range or a failed lookup, so callers must test the
// result.
const TLine* CaretLineOf(const TDoc& doc) {
    const TDocPosRec& pos = doc.CaretPos;
    if (pos.ParIndex < 0 || pos.ParIndex >= doc.GetParCount()) return nullptr;
    const TPar* par = doc.GetPar(pos.ParIndex);
    if (pos.LineIndex >= 0 && pos.LineIndex < par->GetLineCount()) return par->GetLine(pos.LineIndex);
    const int i = par->GetLineOfChar(pos.CharIndex, kLineToLookUp, false);
    return i >= 0 ? par->GetLine(i) : nullptr;
}

// The list label's width in pixels at the zoom; 0 without a label.
int32_t LabelWidth(TDoc& doc, const TPar& par) {
    if (!par.ListLabel || par.ListLabel->GetLineCount() == 0) return 0;
    TLine* label = par.ListLabel->GetLine(0);
    return doc.ScaleByZoomY(label->GetCharX(label->CharCount) - label->GetCharX(0));
}

}  // namespace

// Tests the padded rectangle of GetCaretRect, so a caret within 14 pixels of the left or right
// edge, or 2 of the top or bottom, counts as outside.
bool TDoc::IsCaretInWindow() {
    const TDocView& view = View();
    int32_t width = 0, height = 0;
    ClientSize(*this, width, height);
    RECT r;
    GetCaretRect(r);
    return r.left >= view.ScrollX && r.top >= view.ScrollY && r.right <= view.ScrollX + width &&
           r.bottom <= view.ScrollY + height;
}

// Only computes: x and y start at the current scroll position and change as far as the rectangle
// needs it, and the caller does the scrolling. The rectangle is in view coordinates, like the
// scroll position.
void TDoc::CalcScrollToShow(const RECT& rect, int mode, bool band, int32_t& x, int32_t& y) {
    const TDocView& view = View();
    x = view.ScrollX;
    y = view.ScrollY;
    if (SpotlightCentres(*this)) return;
    int32_t width = 0, height = 0;
    ClientSize(*this, width, height);
    RECT r = rect;
    const bool margin = mode == smMargin && ZoomMode != 2;
    if (r.left < x) {
        // With the margin the rectangle lands a fifth of the window inside the edge: in a window
        // 1000 wide, a left of 300 gives x = 100.
        x = r.left - (margin ? width / 5 : 0);
    } else if (r.right > x + width) {
        if (r.right - r.left < width) {
            x += r.right - (x + width) + (margin ? width / 5 : 0);
        } else {
            x = r.left;
        }
    }
    // Raised before the height is taken, so the fit tests below count the strip under the toolbar
    // as part of the rectangle.
    if (band) r.top -= ToolbarOverlap(*this);
    const int32_t rectHeight = static_cast<int32_t>(r.bottom - r.top);
    if (r.top < y) {
        y = r.top;
    } else if (mode == smMidWindow || mode == smNearTop) {
        // The lowest place allowed for the bottom edge. With y = 1000 and height = 800,
        // smMidWindow gives 1400, so a bottom at 1500 moves y to 1100. For smNearTop the limit is
        // at least the rectangle's own height, or scrolling would push its top out of the window.
        const int32_t limit =
            y + (mode == smMidWindow ? height / 2 : std::max(height * 5 / 100, rectHeight));
        if (r.bottom > limit) y = std::max<int32_t>(y, y + r.bottom - limit);
    } else if (r.bottom > y + height) {
        if (rectHeight < height) {
            y += r.bottom - (y + height);
        } else {
            y = r.top;
        }
    }
    // Goes past the needed position by a third of the spare height, so that the next moves the
    // same way need no scrolling: 290 pixels for a height of 900 and a rectangle of 30. The old
    // ScrollY tells the direction.
    if (view.SmoothScrolling && rectHeight < height) {
        if (y < view.ScrollY) {
            y -= (height - rectHeight) / 3;
        } else if (r.bottom >= view.ScrollY + height) {
            y += (height - rectHeight) / 3;
        }
    }
    // The lower bound is applied last: a document smaller than the window makes the upper bound
    // negative, and the result must then be 0.
    x = std::max(0, std::min(x, view.DocWidth - width));
    y = std::max(0, std::min(y, view.DocHeight - height));
}

void TDoc::ScrollCaretIntoView(int mode) {
    const TDocView& view = View();
    if (view.NoCaretScrolling || GetStateFlag(sfNoCaretScroll)) return;
    if (SpotlightCentres(*this)) {  // the text stays centred: the band is centred again instead
        RequestSpotlightCentering();
        return;
    }
    int32_t width = 0, height = 0;
    ClientSize(*this, width, height);
    RECT r;
    GetCaretRect(r);
    const int32_t h = static_cast<int32_t>(r.bottom - r.top);
    switch (mode) {
        case smTwoLines:
            r.top -= 2 * h;
            r.bottom += 2 * h;
            break;
        // Held to the window's height: a caret of 20 in a window of 100 gets 80 above it, not 120.
        case smContextAbove: r.top -= std::min(height - h, 6 * h); break;
        case smContextBelow: r.bottom += std::min(height - h, 6 * h); break;
        case smWindowAbove: r.top = r.bottom - height; break;
        default: {
            const auto bar = Answers<TViewServices>().scrollBarSize;
            r.bottom += (bar ? bar() : 0) + 4;
            break;
        }
    }
    const TLine* line = CaretLineOf(*this);
    const int32_t ascent = line ? ScaleByZoomY(DocUnitsToPixelsUnzoomed(line->Ascent)) : 0;
    // Takes in the line's ascent plus a tenth, since the caret may be much lower than a tall item
    // in its line; 9/10 of the window is the most it may ask for.
    r.top = std::min<int32_t>(r.top, r.bottom - std::min(height * 9 / 10, ascent * 11 / 10));
    if (CaretPos.CharIndex == 0 && CaretPos.ParIndex >= 0 && CaretPos.ParIndex < GetParCount()) {
        const TPar* par = GetPar(CaretPos.ParIndex);
        if (par->GetLineCount() > 0 && par->GetLine(0)->HasListLabel())
            r.left -= std::min(LabelWidth(*this, *par), width * 9 / 10);
    }
    // Copied before the overlap is taken off, because CalcScrollToShow takes it off itself when
    // band is true; passing r would count it twice.
    const RECT shown = r;
    r.top -= ToolbarOverlap(*this);
    const bool inside = r.left >= view.ScrollX && r.top >= view.ScrollY && r.right <= view.ScrollX + width &&
                        r.bottom <= view.ScrollY + height;
    // These two modes go on even when the caret shows, as their limits lie higher than the
    // window's bottom.
    if (!inside || mode == smMidWindow || mode == smNearTop) {
        int32_t x = view.ScrollX, y = view.ScrollY;
        CalcScrollToShow(shown, mode, true, x, y);
        ScrollTo(x, y);
    }
}

// The parts of the range's lines on the visible pages, each shrunk at its edges, so that a sliver at the
// window's edge does not count.
bool TDoc::IsRangeVisible(const TDocRangeRec& range) {
    const TDocView& view = View();
    int32_t width = 0, height = 0;
    ClientSize(*this, width, height);
    int32_t last = GetLastVisiblePage();
    // Each round must add pages, or the loop ends. The last visible page is asked for again
    // because new pages can change it.
    for (int guard = 0; view.Pages.Count() <= last && !view.FullyPaginated && guard < 64; ++guard) {
        const int32_t before = view.Pages.Count();
        Paginate(before, last);
        if (view.Pages.Count() <= before || view.BackgroundStop || view.PaginationStalled) break;
        last = GetLastVisiblePage();
    }
    const RECT window{view.ScrollX, view.ScrollY, view.ScrollX + width, view.ScrollY + height};
    const int32_t first = GetFirstVisiblePage();
    for (int32_t p = first; p <= last && p < view.Pages.Count(); ++p) {
        TList* lines = GetPage(p)->CollectLines(kAnyStory);
        bool visible = false;
        for (int i = 0; i < lines->Count() && !visible; ++i) {
            auto* line = static_cast<TLine*>((*lines)[i]);
            const int32_t par = line->Par ? line->Par->Index : -1;
            if (par < range.StartPos.ParIndex || par > range.EndPos.ParIndex || !line->Box) continue;
            const int32_t lineEnd = line->FirstChar + line->CharCount;
            // The range cuts the line only in its first and last paragraphs: characters 5 to 20
            // against a line holding 10 to 30 leave 10 to 20. An empty range leaves nothing on any
            // line and so is not visible.
            const int32_t from = par == range.StartPos.ParIndex ? std::max(range.StartPos.CharIndex, line->FirstChar)
                                                                : line->FirstChar;
            const int32_t to = par == range.EndPos.ParIndex ? std::min(range.EndPos.CharIndex, lineEnd) : lineEnd;
            if (to <= from) continue;
            const TBox* box = line->Box;
            const TPoint32 o = box->PointToView(TPoint32{box->ViewInsets.left, box->ViewInsets.top});
            RECT r{o.x + ScaleByZoomY(line->GetCharX(from - line->FirstChar)), o.y + TwipsToPixelsY(line->Top),
                   o.x + ScaleByZoomY(line->GetCharX(to - line->FirstChar)), 0};
            r.bottom = r.top + line->GetPixelHeight();
            // A part 200 wide and 20 high loses 10 at each side and 4 at top and bottom; one 30
            // wide loses 6 at each side.
            const int32_t dx = std::min<int32_t>(10, (r.right - r.left) / 5), dy = (r.bottom - r.top) / 5;
            r.left += dx;
            r.right -= dx;
            r.top += dy;
            r.bottom -= dy;
            visible = r.left < r.right && r.top < r.bottom && r.left < window.right && r.right > window.left &&
                      r.top < window.bottom && r.bottom > window.top;
        }
        delete lines;
        if (visible) return true;
    }
    return false;
}
