// The document bar's layout of a top or bottom bar, fitted captions, scrolling, row drags, and how far a reordering
// drag has left the bar.
#include <gtest/gtest.h>

#include <string>

#include "docwindow/panels/DocBarLayout.h"

namespace {

// Ten pixels a character.
int32_t TenEach(const std::string& s) { return static_cast<int32_t>(s.size()) * 10; }

TEST(DocBarLayout, FewDocumentsOnTwoRowsStandInTheLowerRow) {
    const TDocBarMetrics m;
    const TDocBarArrangement a = ArrangeHorizontalDocBar(3, 1000, 2, 0, 1, false, m);
    EXPECT_FALSE(a.scrollButtons);
    EXPECT_EQ(a.emptyLines, 1);
    EXPECT_EQ(a.buttonWidth, 160);
    for (const TDocBarPlace& p : a.buttons) {
        EXPECT_TRUE(p.shown);
        EXPECT_EQ(p.y, 26 + 3);
    }
    EXPECT_EQ(a.buttons[2].x, 2 + 2 * 160);
    // More than one row holds: the upper row fills first.
    const TDocBarArrangement many = ArrangeHorizontalDocBar(9, 500, 2, 0, 0, false, m);
    EXPECT_EQ(many.emptyLines, 0);
    EXPECT_EQ(many.buttons[0].y, 3);
    EXPECT_EQ(many.buttons[8].y, 26 + 3);
    EXPECT_EQ(DocBarThickness(2, m), 57);
}

TEST(DocBarLayout, TooManyButtonsScrollAndTheActiveOneIsScrolledIntoView) {
    const TDocBarMetrics m;
    // 30 buttons need 2,400 pixels: under three widths of 1,000, so they are counted at 80.
    TDocBarArrangement a = ArrangeHorizontalDocBar(30, 1000, 1, 0, 25, true, m);
    EXPECT_TRUE(a.scrollButtons);
    EXPECT_EQ(a.perLine, (1000 - 4 - 64) / 80);
    EXPECT_EQ(a.buttonWidth, (1000 - 64 - 4) / a.perLine);
    EXPECT_TRUE(a.buttons[25].shown);
    EXPECT_EQ(a.firstShown, 25 - a.perLine + 1);
    EXPECT_TRUE(a.prevEnabled);
    EXPECT_TRUE(a.nextEnabled);
    EXPECT_EQ(a.buttons[a.firstShown].x, 32 + 2);
    // 100 buttons need more than three widths: counted at 60.
    a = ArrangeHorizontalDocBar(100, 1000, 1, 0, 0, true, m);
    EXPECT_EQ(a.perLine, (1000 - 4 - 64) / 60);
    EXPECT_FALSE(a.prevEnabled);
    EXPECT_EQ(ScrollDocBar(0, 100, 15, 1), 14);
    EXPECT_EQ(ScrollDocBar(80, 100, 15, 1), 85);
    EXPECT_EQ(ScrollDocBar(5, 100, 15, -1), 0);
}

TEST(DocBarLayout, CaptionsWiderThanTheButtonLessRoomAreCutWithDots) {
    const TDocBarMetrics m;
    const struct {
        const char* caption;
        int32_t width;
        const char* shown;
    } cases[] = {
        {"Report", 95, "Report"},        // 60 <= 95 - 35
        {"Reports", 95, "Repor..."},     // 70 > 60: cut to 50 = 95 - 45
        {"Reports", 105, "Reports"},
        {"A long name", 60, "A..."},     // cut to 15
        {"Name", 40, "..."},             // nothing fits in -5
    };
    for (const auto& c : cases) EXPECT_EQ(FitDocBarCaption(c.caption, c.width, TenEach, m), c.shown) << c.caption;
}

TEST(DocBarLayout, RowDragsSetOneToFiveRows) {
    const TDocBarMetrics m;
    const struct {
        int32_t distance, rows;
    } cases[] = {{0, 1}, {30, 1}, {43, 2}, {56, 2}, {70, 3}, {200, 5}, {-50, 1}};
    for (const auto& c : cases) EXPECT_EQ(DocBarRowsOfDistance(c.distance, m), c.rows) << c.distance;
}

TEST(DocBarLayout, OnlyADragFarFromTheBarCloses) {
    const TDocBarMetrics m;
    const struct {
        int32_t x, y;
        TDocBarDragZone zone;
    } cases[] = {{50, 10, dzInside}, {50, -5, dzNear}, {50, -10, dzNear}, {50, -11, dzFarAway},
                 {50, 40, dzNear},   {50, 41, dzFarAway}, {-11, 10, dzFarAway}, {209, 10, dzNear}};
    for (const auto& c : cases)
        EXPECT_EQ(DocBarDragZone(c.x, c.y, 0, 0, 200, 31, m), c.zone) << c.x << "," << c.y;
}

}  // namespace
