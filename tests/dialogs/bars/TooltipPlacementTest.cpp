// The rich tooltip's place beside or under its bar, against the work area's edges, its bottom room and the work
// area of a second monitor.
#include <gtest/gtest.h>

#include "dialogs/bars/TooltipPlacement.h"

namespace {

constexpr TRect kWork{0, 0, 1280, 994};
constexpr int32_t kW = 200, kH = 80;

enum TBarKind { kTopBanner, kTopPointer, kClassic, kDialogBar, kLeftBand, kRightBand };

struct TCase {
    const char* what;
    TBarKind kind;
    TRect bar;
    TPoint32 cursor;
    TPoint32 expected;
    TRect work = kWork;
    bool atTop = false;
    TRect popup{};      // shown, holding items, when it has a size
    TRect banner{};     // shown when it has a size
};

TTooltipPlacement Input(const TCase& c) {
    TTooltipPlacement in;
    in.work = c.work;
    in.bar = c.bar;
    in.cursor = c.cursor;
    in.width = kW;
    in.height = kH;
    in.tooltipAtTop = c.atTop;
    in.sideBand = c.kind == kLeftBand || c.kind == kRightBand;
    in.rightBand = c.kind == kRightBand;
    in.overflowAllowed = c.kind != kDialogBar;
    in.categoryBanner = c.kind != kClassic;
    in.bannersOn = c.kind == kTopBanner || c.banner.Width() > 0;
    in.popupShown = c.popup.Height() > 0;
    in.overflowHoldsItems = in.popupShown && c.kind != kTopPointer;
    in.popup = c.popup;
    in.bannerShown = c.banner.Width() > 0;
    in.banner = c.banner;
    return in;
}

}  // namespace

TEST(TooltipPlacement, EachRuleOfTheTooltipsPlace) {
    const TCase cases[] = {
        // Under a bar of the top band, right of it.
        {"right of the bar, under it", kTopBanner, {100, 0, 400, 34}, {150, 20}, {402, 37}},
        {"level with the bar's top", kTopBanner, {100, 0, 400, 34}, {150, 20}, {402, 0}, kWork, true},
        {"right of the wider banner", kTopBanner, {100, 0, 200, 34}, {150, 20}, {352, 37}, kWork, false,
         {100, 34, 200, 68}, {100, 68, 350, 90}},
        {"past the right edge: left of the bar", kTopBanner, {1100, 0, 1250, 34}, {1150, 20}, {898, 37}},
        {"left of a bar at the left: at the work area's left", kTopBanner, {0, 0, 1200, 34}, {600, 20}, {0, 37}},
        {"at the bottom room: above the bar", kTopBanner, {100, 900, 400, 934}, {150, 920}, {402, 817}},
        {"a bar in a dialog, without pop-up", kDialogBar, {100, 0, 400, 34}, {150, 20}, {402, 37}},
        // At the pointer: no banners and nothing left over, or the classic style's one bar.
        {"at the pointer", kTopPointer, {100, 0, 400, 34}, {150, 20}, {150, 37}},
        {"at the pointer near the right edge: left of the bar", kTopPointer, {900, 0, 1270, 34}, {1200, 20},
         {698, 37}},
        {"the classic bar, under its open pop-up", kClassic, {0, 0, 1280, 34}, {640, 20}, {640, 71}, kWork, false,
         {0, 34, 1280, 68}},
        // Beside a bar of a side band.
        {"left band: at the pointer's height", kLeftBand, {0, 100, 40, 400}, {20, 300}, {43, 300}},
        {"left band: clear of the bottom room", kLeftBand, {0, 700, 40, 990}, {20, 950}, {43, 884}},
        {"right band: left of the bar", kRightBand, {1240, 100, 1280, 400}, {1260, 300}, {1037, 300}},
        {"under the banner", kLeftBand, {0, 100, 40, 400}, {20, 300}, {43, 243}, kWork, false,
         {39, 100, 200, 200}, {39, 200, 200, 240}},
        {"under the pop-up", kLeftBand, {0, 100, 40, 400}, {20, 300}, {43, 203}, kWork, false,
         {39, 100, 200, 200}},
        {"above the pop-up at the bottom room", kLeftBand, {0, 700, 40, 990}, {20, 900}, {43, 717}, kWork, false,
         {39, 800, 200, 900}},
        {"a side band's bar level with its top: as elsewhere", kLeftBand, {0, 100, 40, 400}, {20, 300}, {20, 100},
         kWork, true},
        // A second monitor left of the first, and one above it.
        {"left monitor: held at its left edge", kTopBanner, {-1270, 0, -20, 34}, {-600, 20}, {-1280, 37},
         {-1280, 0, 0, 1024}},
        {"left monitor: left of the bar", kTopBanner, {-400, 0, -100, 34}, {-300, 20}, {-602, 37},
         {-1280, 0, 0, 1024}},
        {"upper monitor: held at its top edge", kTopBanner, {100, -1024, 400, -990}, {150, -1000}, {402, -1024},
         {0, -1024, 1280, -950}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TPoint32 at = PlaceBarTooltip(Input(c));
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
    }
}
