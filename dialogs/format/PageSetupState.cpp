// Page settings. The printer's minimum margins come through the document's view services, which the
// printing code answers; without it every minimum is 0 and every margin passes.
#include "dialogs/format/PageSetupState.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "document/services/DocViewServices.h"
#include "foundation/numbers/PaperSizes.h"

namespace {

// The rectangle starts at zero and the call's result is not looked at, so minimums that are not
// filled in stay 0.
RECT MinMargins(const TPageParamsRec& rec) {
    RECT min{};
    GetPrinterMinMargins(GetPaperSizeId(rec.PageWidth, rec.PageHeight), min);
    return min;
}

}  // namespace

int TPageSetupState::PaperIndex() const {
    return FindPaperSize(rec.PageWidth, rec.PageHeight);
}

void TPageSetupState::ChoosePaper(int index) {
    // The custom entry has no size of its own; the same test keeps the table index in range.
    if (index < 0 || index >= kCustomPaperSize) return;
    rec.PageWidth = kPaperSizes[index].width;
    rec.PageHeight = kPaperSizes[index].height;
    // Table sizes are swapped for landscape: a 10 by 20 entry becomes 20 by 10.
    if (rec.Orientation == 1) std::swap(rec.PageWidth, rec.PageHeight);
}

void TPageSetupState::SetLandscape(bool landscape) {
    if (landscape == (rec.Orientation == 1)) return;
    // Going to landscape, 10 by 20 becomes 20 by 10, while 20 by 10 or a square stays. Margins are
    // not turned with the page.
    if (landscape ? rec.PageHeight > rec.PageWidth : rec.PageWidth > rec.PageHeight)
        std::swap(rec.PageWidth, rec.PageHeight);
    rec.Orientation = landscape ? 1 : 0;
}

bool MarginsPrintable(const TPageParamsRec& rec, bool headersShown) {
    const RECT min = MinMargins(rec);
    if (rec.LeftMargin < min.left || rec.TopMargin < min.top || rec.RightMargin < min.right ||
        rec.BottomMargin < min.bottom)
        return false;
    // Values equal to the minimum pass.
    return !headersShown || (rec.HeaderDistance >= min.top && rec.FooterDistance >= min.bottom);
}

void RaiseMarginsToPrintable(TPageParamsRec& rec, bool headersShown) {
    const RECT min = MinMargins(rec);
    // The explicit type is needed because RECT holds LONG, and std::max cannot deduce one type
    // from two. Values are only ever raised.
    rec.LeftMargin = std::max<int32_t>(rec.LeftMargin, min.left);
    rec.TopMargin = std::max<int32_t>(rec.TopMargin, min.top);
    rec.RightMargin = std::max<int32_t>(rec.RightMargin, min.right);
    rec.BottomMargin = std::max<int32_t>(rec.BottomMargin, min.bottom);
    if (!headersShown) return;
    rec.HeaderDistance = std::max<int32_t>(rec.HeaderDistance, min.top);
    rec.FooterDistance = std::max<int32_t>(rec.FooterDistance, min.bottom);
}
