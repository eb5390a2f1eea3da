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

// Inside the band: lines of toolbar-high buttons in columns of at least 120 pixels; the pop-up bar's first line
// joins a slot at the top, and "More..." takes the line after the last button, across the bar.
TEST(DocBarLayout, EmbeddedButtonsStandInLinesOfToolbarButtons) {
    const TDocBarMetrics m;
    const TEmbeddedDocBarSizes compact{26, 2}, spacious{28, 4};
    struct TCase {
        int32_t width;
        int32_t count;
        TEmbeddedDocBarSizes sizes;
        bool topFlush, more;
        int32_t perLine, buttonWidth;
        TDocBarPlace last;
        TDocBarPlace moreAt;
        int32_t height;
    };
    const TCase cases[] = {
        // 264 pixels: two columns of (264 - 4 + 4) / 2; the third button opens the second line.
        {264, 3, compact, false, false, 2, 132, {0, 28, 132, 26, true}, {0, 0, 0, 0, false}, 56},
        // 119 pixels still hold one column; wider spacing moves the buttons in and down by its excess.
        {119, 2, spacious, false, false, 1, 115, {2, 2 + 32, 115, 28, true}, {0, 0, 0, 0, false}, 66},
        // The pop-up bar under a band at the top, with "More..." under its two lines.
        {264, 4, compact, true, true, 2, 132, {132, 28, 132, 26, true}, {0, 56, 264, 26, true}, 84},
        {264, 1, spacious, true, true, 2, 130, {2, 0, 130, 28, true}, {2, 32, 260, 28, true}, 64},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " wide, " << c.count << " buttons");
        const int32_t perLine = EmbeddedDocBarPerLine(c.width, m);
        EXPECT_EQ(perLine, c.perLine);
        const TDocBarArrangement a = ArrangeEmbeddedDocBar(c.count, c.width, perLine, c.topFlush, c.more, c.sizes);
        EXPECT_EQ(a.buttonWidth, c.buttonWidth);
        EXPECT_FALSE(a.scrollButtons);
        ASSERT_EQ(a.buttons.size(), static_cast<size_t>(c.count));
        const TDocBarPlace& last = a.buttons.back();
        EXPECT_EQ(last.x, c.last.x);
        EXPECT_EQ(last.y, c.last.y);
        EXPECT_EQ(last.width, c.last.width);
        EXPECT_EQ(last.height, c.last.height);
        EXPECT_EQ(a.more.shown, c.moreAt.shown);
        if (c.moreAt.shown) {
            EXPECT_EQ(a.more.x, c.moreAt.x);
            EXPECT_EQ(a.more.y, c.moreAt.y);
            EXPECT_EQ(a.more.width, c.moreAt.width);
        }
        EXPECT_EQ(EmbeddedDocBarHeight(a, c.topFlush, c.sizes), c.height);
    }
}

// What the band's slot keeps and what its pop-up takes: rows lines of the slot, then at most 15 lines and half a
// screen in the pop-up.
TEST(DocBarLayout, TheSlotKeepsItsLinesAndThePopupAtMostHalfTheScreen) {
    const TEmbeddedDocBarSizes sizes{26, 2};
    struct TCase {
        int32_t rows, perLine, count, kept;
        int32_t screenHeight, taken;
    };
    const TCase cases[] = {
        {2, 2, 3, 3, 1024, 0},     // all fit: nothing left for the pop-up
        {2, 2, 9, 4, 1024, 5},     // five left, all taken
        {1, 1, 40, 1, 1024, 15},   // at most 15 lines
        {1, 2, 40, 2, 200, 6},     // 100 pixels hold 3 lines of 28
        {0, 0, 5, 1, 1024, 4},     // nonsense rows and columns count as one
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows of " << c.perLine << ", " << c.count << " documents");
        const int32_t kept = EmbeddedDocBarCapacity(c.rows, c.perLine, c.count);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(EmbeddedOverflowCapacity(c.count - kept, c.perLine, c.screenHeight, sizes), c.taken);
    }
}
