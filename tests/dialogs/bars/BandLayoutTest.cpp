// The band's arrangement: scrolling through bars that do not fit, and the Help bar over the spare room.
#include <gtest/gtest.h>

#include "dialogs/bars/BandLayout.h"

namespace {

TBandRequest ThreeBars() {
    TBandRequest r;
    r.enabled[0] = r.enabled[4] = r.enabled[6] = true;
    r.length[0] = 200;
    r.length[4] = 150;
    r.length[6] = 180;
    r.bandLength = 300;
    r.scrollButtonLength = 20;
    return r;
}

}  // namespace

TEST(BandLayout, ScrollingThroughThreeBarsThatDoNotFit) {
    TBandRequest r = ThreeBars();
    struct {
        bool back, forward;
        int32_t scroll;
        bool shown0, shown4, shown6;
    } const steps[] = {
        {false, true, 0, true, false, false},
        {true, true, 4, false, true, false},
        {true, false, 6, false, false, true},
    };
    for (const auto& s : steps) {
        const TBandLayout l = ArrangeBand(r);
        EXPECT_TRUE(l.scrolling);
        EXPECT_EQ(l.scrollPosition, s.scroll);
        EXPECT_EQ(l.backEnabled, s.back) << s.scroll;
        EXPECT_EQ(l.forwardEnabled, s.forward) << s.scroll;
        EXPECT_EQ(l.bars[0].shown, s.shown0) << s.scroll;
        EXPECT_EQ(l.bars[4].shown, s.shown4) << s.scroll;
        EXPECT_EQ(l.bars[6].shown, s.shown6) << s.scroll;
        EXPECT_EQ(l.backPosition, 0);
        EXPECT_EQ(l.forwardPosition, 280);
        r.scrollPosition = ScrollBandPosition(r, l.scrollPosition, true);
    }
    // The first shown bar starts after the back button; bars overlap by one pixel.
    r.length[6] = 100;
    r.scrollPosition = 4;
    const TBandLayout l = ArrangeBand(r);
    EXPECT_EQ(l.bars[4].position, 20);
    EXPECT_EQ(l.bars[6].position, 20 + 150 - 1);
    // Scrolled to the last bar with room left, the bar before it is taken back in front (1 + 99 + 149 <= 260).
    r.scrollPosition = 6;
    EXPECT_EQ(ArrangeBand(r).scrollPosition, 4);
}

TEST(BandLayout, TheHelpBarTakesTheSpareRoom) {
    TBandRequest r;
    r.enabled[0] = r.enabled[kHelpBar] = true;
    r.length[0] = 100;
    r.length[kHelpBar] = 50;
    r.bandLength = 400;
    r.scrollButtonLength = 20;
    const TBandLayout l = ArrangeBand(r);
    EXPECT_FALSE(l.scrolling);
    EXPECT_EQ(l.bars[0].position, 0);
    EXPECT_EQ(l.bars[kHelpBar].position, 99);
    EXPECT_EQ(l.bars[kHelpBar].length, 400 - 99);  // to the band's right end
    EXPECT_EQ(l.bars[kHelpBar].itemShift, 400 - 149);
    // At a side it keeps its length.
    r.vertical = true;
    EXPECT_EQ(ArrangeBand(r).bars[kHelpBar].length, 50);
}

TEST(BandLayout, OneBarNeverScrollsAndIsCutToTheBand) {
    TBandRequest r;
    r.enabled[3] = true;
    r.length[3] = 900;
    r.bandLength = 300;
    r.inset = 4;
    r.scrollButtonLength = 20;
    const TBandLayout l = ArrangeBand(r);
    EXPECT_FALSE(l.scrolling);
    EXPECT_TRUE(l.bars[3].shown);
    EXPECT_EQ(l.bars[3].position, 4);
    EXPECT_EQ(l.bars[3].length, 292);
    const TBandLayout none = ArrangeBand(TBandRequest{});
    for (const auto& bar : none.bars) EXPECT_FALSE(bar.shown);
}

// Docked at the top the bars draw only their sides; over the documents the bottom too; at a side the edge towards
// the documents, the top and the bottom. The Help bar at a side draws no bottom line unless the document bar's slot
// is under it.
TEST(BandLayout, EachBarsEdgesFollowTheBandsSide) {
    constexpr uint8_t kTop = beLeft | beRight, kOver = beLeft | beRight | beBottom;
    constexpr uint8_t kLeft = beRight | beTop | beBottom, kRight = beLeft | beTop | beBottom;
    struct {
        TBandSide side;
        bool autoHiding;
        int bar;
        bool slotShown;
        uint8_t edges;
    } const cases[] = {
        {bsTop, false, 0, false, kTop},
        {bsTop, false, kHelpBar, false, kTop},
        {bsTop, true, 0, false, kOver},
        {bsTop, true, kHelpBar, false, kOver},
        {bsLeft, false, 0, false, kLeft},
        {bsLeft, true, 0, false, kLeft},  // out over the documents it keeps its side's edges
        {bsRight, false, 0, true, kRight},
        {bsLeft, false, kHelpBar, false, kLeft & ~beBottom},
        {bsRight, true, kHelpBar, false, kRight & ~beBottom},
        {bsLeft, false, kHelpBar, true, kLeft},
        {bsRight, false, kHelpBar, true, kRight},
        {bsLeft, false, kDocumentBarSlot, true, kLeft},
        {bsLeft, false, kHelpBar - 1, false, kLeft},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BandBarEdges(c.side, c.autoHiding, c.bar, c.slotShown), c.edges)
            << "side " << int(c.side) << " auto-hiding " << c.autoHiding << " bar " << c.bar << " slot " << c.slotShown;
}
