// The rich tooltip's place. Beside a side band's bar it keeps clear of the pop-up and banner that open there;
// elsewhere it stands right of the bar (or of its wider banner), or at the pointer where the bar is one long strip.
// The bottom 30 pixels of the work area are left free, for the task bar's edge and the pointer.
#include "dialogs/bars/TooltipPlacement.h"

#include <algorithm>

namespace {

constexpr int32_t kBottomRoom = 30;
constexpr int32_t kSideGap = 3;   // from a side band's bar, a banner or a pop-up
constexpr int32_t kBarGap = 2;    // from a bar elsewhere, horizontally

bool ReachesBottom(const TTooltipPlacement& in, int32_t y) {
    return y + in.height > in.work.bottom - kBottomRoom;
}

}  // namespace

TPoint32 PlaceBarTooltip(const TTooltipPlacement& in) {
    int32_t x = 0, y = 0;
    if (in.sideBand && in.overflowAllowed && !in.tooltipAtTop) {
        x = in.rightBand ? in.bar.left - in.width - kSideGap : in.bar.right + kSideGap;
        if (in.bannerShown || (in.popupShown && in.overflowHoldsItems)) {
            y = (in.bannerShown ? in.banner.bottom : in.popup.bottom) + kSideGap;
            if (ReachesBottom(in, y)) y = (in.popupShown ? in.popup.top : in.bar.top) - in.height - kSideGap;
        } else {
            y = std::min(in.cursor.y, in.work.bottom - in.height - kBottomRoom);
        }
    } else {
        const bool atPointer =
            !in.categoryBanner || (in.overflowAllowed && !in.bannersOn && !in.overflowHoldsItems);
        if (atPointer) {
            x = in.cursor.x;
        } else {
            int32_t span = in.bar.Width();
            if (in.bannerShown && in.popupShown) span = std::max(span, in.banner.Width());
            x = in.bar.left + kBarGap + span;
        }
        if (x + in.width > in.work.right) x = in.bar.left - in.width - kBarGap;
        y = in.bar.top + (in.tooltipAtTop ? 0 : in.bar.Height() + kSideGap);
        if (!in.categoryBanner && in.popupShown) y += in.popup.Height();
        if (ReachesBottom(in, y)) y = in.bar.top - in.height - kSideGap;
    }
    // On a second monitor left of or above the first, the work area starts at negative coordinates.
    x = std::max(std::min(x, in.work.right - in.width), in.work.left);
    y = std::max(y, in.work.top);
    return {x, y};
}
