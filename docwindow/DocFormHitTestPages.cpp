// The page under the point: only the visible pages and one on either side are tried. In page layout the thin
// band above each page is the page gap, where no page is hit; in normal and web view pages are strips, so only
// the height decides and a point past the last strip still finds a page.
#include "document/Doc.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormHitTestSteps.h"
#include "docwindow/DocHitTest.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/pagination/Pagination.h"

namespace doc_hit {

namespace {

constexpr int32_t kGapBand = 5;      // pixels above a page top that count as the gap
constexpr int32_t kTopGapBand = 10;  // above the first page row, while it touches the view's top

TPage* PageAt(TDoc& doc, int32_t index) {
    const TList& pages = doc.View().Pages;
    return index >= 0 && index < pages.Count() ? static_cast<TPage*>(pages[index]) : nullptr;
}

}  // namespace

void FindPage(THitState& s) {
    TDoc& doc = s.doc;
    TDocHitTestRec& rec = s.rec;
    rec.Pos.ParIndex = kNoHitPar;
    if (s.atCaret) {
        rec.Pos = doc.CaretPos;
        s.page = PageAt(doc, rec.Pos.PageIndex);
        return;
    }
    rec.Pos.PageIndex = -1;
    const int32_t count = doc.GetPageCount();
    if (count == 0) return;
    const int32_t first = std::max(doc.GetFirstVisiblePage() - 1, 0);
    const int32_t last = std::min(doc.GetLastVisiblePage() + 1, count - 1);
    const bool pageLayout = doc.ViewMode == vmPageLayout;
    const bool gaps = pageLayout && !doc.PrintPreview;
    for (int32_t i = first; i <= last; ++i) {
        const TRect& r = PageAt(doc, i)->ViewBounds;
        if (gaps) {
            const bool atViewTop = r.top <= kTopGapBand && !HidesWhiteSpace(doc);
            if (InRect(s.vx, s.vy, r.left, r.top - (atViewTop ? kTopGapBand : kGapBand), r.right, r.top + 1)) {
                rec.OnPageGap = 1;
                return;
            }
        }
        const int32_t x = pageLayout ? s.vx : r.left;
        if (InRect(x, s.vy, r)) {
            rec.Pos.PageIndex = i;
            break;
        }
    }
    if (rec.Pos.PageIndex < 0 && !pageLayout) rec.Pos.PageIndex = PageAt(doc, 0)->ViewBounds.top < s.vy ? count - 1 : 0;
    s.page = PageAt(doc, rec.Pos.PageIndex);
}

}  // namespace doc_hit
