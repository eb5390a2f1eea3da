// The split window's geometry: the live pane takes its share of the client area on its own side of the bar
// whichever pane is live, and a drag of the bar moves the divider in 0.5 % steps between 20 % and 80 %.
#include <gtest/gtest.h>

#include "docwindow/SplitPanes.h"

namespace {

constexpr int32_t kBar = 4;
constexpr TRect kClient{0, 0, 404, 300};

TEST(SplitPanesTest, ThePanesShareTheClientAreaAroundTheBar) {
    const struct {
        const char* name;
        TSplitState split;
        TPaneRects expected;
    } cases[] = {
        {"not split", {false, false, 5000, false}, {kClient, {}, {}}},
        {"above, first live", {true, false, 5000, false}, {{0, 0, 404, 148}, {0, 148, 404, 152}, {0, 152, 404, 300}}},
        {"above, second live", {true, false, 5000, true}, {{0, 152, 404, 300}, {0, 148, 404, 152}, {0, 0, 404, 148}}},
        {"side by side, first live", {true, true, 2500, false}, {{0, 0, 100, 300}, {100, 0, 104, 300}, {104, 0, 404, 300}}},
        {"side by side, second live", {true, true, 2500, true}, {{104, 0, 404, 300}, {100, 0, 104, 300}, {0, 0, 100, 300}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TPaneRects panes = CalcPaneRects(kClient, c.split, kBar);
        EXPECT_EQ(c.expected.live, panes.live);
        EXPECT_EQ(c.expected.bar, panes.bar);
        EXPECT_EQ(c.expected.inactive, panes.inactive);
    }
    // An offset client keeps its origin.
    const TPaneRects moved = CalcPaneRects({10, 20, 414, 320}, {true, true, 2500, false}, kBar);
    EXPECT_EQ((TRect{10, 20, 110, 320}), moved.live);
    EXPECT_EQ((TRect{114, 20, 414, 320}), moved.inactive);
}

TEST(SplitPanesTest, ADragMovesTheDividerInHalfPerCentStepsWithinTheLimits) {
    const TPaneRects panes = CalcPaneRects(kClient, {true, false, 5000, false}, kBar);
    const struct {
        int32_t offset, ratio;
        const char* hint;
    } cases[] = {
        {0, 5000, "50%"},      // released where pressed
        {-2, 4950, "49.5%"},   // 146 of 296 pixels: 49.32 % goes to the nearer step
        {-3, 4900, "49%"},
        {-1000, 2000, "20%"},  // to the top edge and past it
        {-148, 2000, "20%"},
        {1000, 8000, "80%"},
        {148, 8000, "80%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        const int32_t ratio = SplitOffsetToRatio(panes, false, c.offset);
        EXPECT_EQ(c.ratio, ratio);
        EXPECT_EQ(c.hint, SplitRatioText(ratio));
    }
    // The same proportion with the second pane live, side by side.
    const TPaneRects right = CalcPaneRects(kClient, {true, true, 5000, true}, kBar);
    EXPECT_EQ(5000, SplitOffsetToRatio(right, true, 0));
    EXPECT_EQ(2000, SplitOffsetToRatio(right, true, -400));
}

TEST(SplitPanesTest, TheTrackLineStandsWhereTheRatioPutsTheBar) {
    const TPaneRects panes = CalcPaneRects(kClient, {true, false, 5000, false}, kBar);
    EXPECT_EQ(0, SplitRatioToOffset(panes, false, kBar, 5000));
    for (const int32_t ratio : {2000, 3550, 4950, 6000, 8000}) {
        SCOPED_TRACE(ratio);
        const int32_t offset = SplitRatioToOffset(panes, false, kBar, ratio);
        EXPECT_EQ(ratio, SplitOffsetToRatio(panes, false, offset)) << "the line and the position agree";
    }
}

}  // namespace
