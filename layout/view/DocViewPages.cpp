// Which pages the window shows, scrolling the window by moving its contents, the zoom mode, and dropping the
// layout when page parameters change.
#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/services/DocWatcher.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/LayoutWindowServices.h"
#include "layout/pagination/Pagination.h"

namespace {

// The last row whose top is at or above y; -1 when every row starts below it.
int PageRowAt(const TDoc& doc, int32_t y) {
    const TDocView& view = doc.View();
    int low = 0, high = std::min(view.LastRow, view.RowTops.Count() - 1), found = -1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        if (view.RowTops.IntAt(mid) <= y) {
            found = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    return found;
}

bool TwoPageZoom(const TDoc& doc) {
    return doc.ViewMode == vmPageLayout && doc.ZoomMode == 4;
}

void Repaint(TDoc& doc) {
    if (Answers<TModelLayoutServices>().repaint) Answers<TModelLayoutServices>().repaint(doc);
}

// A short scroll moves what is on the screen and repaints only the strip that came into view.
void ScrollAlong(TDoc& doc, int32_t dx, int32_t dy, int32_t distance, int32_t windowExtent, bool vertical) {
    TDocView& view = doc.View();
    const TViewServices& q = Answers<TViewServices>();
    const TLayoutWindowServices& windowAnswers = Answers<TLayoutWindowServices>();
    HWND window = windowAnswers.windowHandle ? static_cast<HWND>(windowAnswers.windowHandle(doc)) : nullptr;
    const bool split = q.isSplit && q.isSplit(doc);
    if (window && !split && std::abs(distance) < windowExtent * 17 / 20) {
        // Only the view's pixels move: the rulers along its edges stay where they are.
        TRect area{};
        RECT* within = nullptr;
        RECT viewArea{};
        if (windowAnswers.clientArea && windowAnswers.clientArea(doc, area)) {
            viewArea = RECT{area.left, area.top, area.right, area.bottom};
            within = &viewArea;
        }
        ScrollWindowEx(window, dx, dy, within, within, nullptr, nullptr, SW_INVALIDATE);
        if (vertical) {
            view.ScrollY -= dy;
        } else {
            view.ScrollX -= dx;
        }
        Tell(&TDocWatcher::RulersStale, doc, vertical ? rcScrolledVertically : rcScrolledHorizontally);
        UpdateWindow(window);
        return;
    }
    if (vertical) {
        view.ScrollY -= dy;
    } else {
        view.ScrollX -= dx;
    }
    Repaint(doc);
}

}  // namespace

int32_t TDoc::GetFirstVisiblePage() {
    const int row = PageRowAt(*this, View().ScrollY);
    if (row < 0) return 0;
    return std::max(0, row * View().PagesPerRow - (TwoPageZoom(*this) ? 1 : 0));
}

int32_t TDoc::GetLastVisiblePage() {
    const TDocView& view = View();
    int32_t width = 0, height = 0;
    ClientSize(*this, width, height);
    int row = std::max(PageRowAt(*this, view.ScrollY), 0);
    const int rows = std::min(view.LastRow + 1, view.RowTops.Count());
    while (row + 1 < rows && view.RowTops.IntAt(row + 1) < view.ScrollY + height) ++row;
    int32_t last = (row + 1) * view.PagesPerRow - 1;
    if (TwoPageZoom(*this) && last + 1 >= 2) --last;
    return std::max(last, 0);
}

// The page that best fills the window: the smallest sum of the gaps between its edges and the window's; one
// lying wholly inside the window wins at once.
int32_t TDoc::GetMostVisiblePage() {
    const TDocView& view = View();
    int32_t width = 0, height = 0;
    ClientSize(*this, width, height);
    const int32_t first = GetFirstVisiblePage(), last = GetLastVisiblePage();
    int32_t best = first;
    int64_t bestSum = INT64_MAX;
    for (int32_t i = first; i <= last; ++i) {
        RECT r;
        GetPageRect(i, r);
        const int64_t sum = std::abs(static_cast<int64_t>(r.top) - view.ScrollY) +
                            std::abs(static_cast<int64_t>(r.bottom) - (static_cast<int64_t>(view.ScrollY) + height));
        if (sum >= bestSum) continue;
        if (r.top >= view.ScrollY && r.bottom <= view.ScrollY + height) return i;
        best = i;
        bestSum = sum;
    }
    return best;
}

void TDoc::ScrollToY(int32_t y) {
    int32_t width = 0, height = 0;
    ClientSize(*this, width, height);
    const int32_t distance = y - View().ScrollY;
    ScrollAlong(*this, 0, -distance, distance, height, true);
}

void TDoc::ScrollToX(int32_t x) {
    int32_t width = 0, height = 0;
    ClientSize(*this, width, height);
    const int32_t distance = x - View().ScrollX;
    ScrollAlong(*this, -distance, 0, distance, width, false);
}

void TDoc::SetZoomMode(uint8_t mode) {
    const uint8_t old = ZoomMode;
    ZoomMode = mode <= 4 ? mode : 0;
    const int32_t fit = GetFitZoom();
    if (fit != zoom || ZoomMode != old) SetZoom(fit);
}

void TDoc::PageParamsChanged() {
    UpdateSectionPixelMetrics();
    UpdateMaxPageSize();
    ClearPages();
    View().FullyPaginated = 0;
}

void TDoc::ClearPages() {
    TDocView& view = View();
    for (int i = view.Pages.Count() - 1; i >= 0; --i) ReleaseBox(static_cast<TBox*>(view.Pages[i]));
    view.Pages.Clear();
    view.FullyPaginated = 0;
}

void TDoc::InvalidateAllPars() {
    for (int32_t i = 0; i < GetParCount(); ++i) GetPar(i)->ResetLayout(false, 0);
}
