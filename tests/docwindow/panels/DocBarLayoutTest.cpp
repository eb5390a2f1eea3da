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

namespace {

// A side bar with turned buttons is a top bar on its side: columns from the left edge (one pixel further in on a
// right bar), 26 wide, the buttons running down; its scroll buttons stand at the top and the bottom.
TEST(DocBarLayout, TurnedSideBarsRunTheTopBarsArithmeticDownTheHeight) {
    const TDocBarMetrics m;
    struct TCase {
        int32_t count, height, columns;
        bool right;
        int32_t active;
    };
    const TCase cases[] = {{3, 600, 1, false, 0}, {3, 600, 2, true, 2}, {9, 400, 2, false, 1}, {40, 500, 1, true, 39}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " buttons, " << c.height << " high, " << c.columns
                                        << " columns" << (c.right ? ", right" : ""));
        const TDocBarArrangement top = ArrangeHorizontalDocBar(c.count, c.height, c.columns, 0, c.active, true, m);
        const TDocBarArrangement turned =
            ArrangeTurnedDocBar(c.count, c.height, c.columns, 0, c.active, true, c.right, m);
        EXPECT_TRUE(turned.vertical);
        EXPECT_EQ(turned.scrollButtons, top.scrollButtons);
        EXPECT_EQ(turned.firstShown, top.firstShown);
        EXPECT_EQ(turned.emptyLines, top.emptyLines);
        ASSERT_EQ(turned.buttons.size(), static_cast<size_t>(c.count));
        for (size_t i = 0; i < turned.buttons.size(); ++i) {
            const TDocBarPlace &t = turned.buttons[i], &h = top.buttons[i];
            ASSERT_EQ(t.shown, h.shown) << i;
            if (!t.shown) continue;
            const int32_t column = (h.y - 3) / 26;  // counted with the empty leading columns
            EXPECT_EQ(t.x, (c.right ? 1 : 0) + 2 + column * 26) << i;
            EXPECT_EQ(t.y, h.x) << i;
            EXPECT_EQ(t.width, 26) << i;
            EXPECT_EQ(t.height, h.width) << i;
        }
        EXPECT_TRUE(turned.buttons[static_cast<size_t>(c.active)].shown);
        if (turned.scrollButtons) {
            EXPECT_EQ(turned.prev.x, 2);
            EXPECT_EQ(turned.prev.y, 2);
            EXPECT_EQ(turned.prev.width, c.columns * 26);
            EXPECT_EQ(turned.prev.height, 32);
            EXPECT_EQ(turned.next.y + turned.next.height, c.height - 2) << "at the bottom";
        }
    }
    // Few buttons in two columns: the left column stays empty, as a top bar's upper row does.
    const TDocBarArrangement two = ArrangeTurnedDocBar(2, 600, 2, 0, 0, false, false, m);
    EXPECT_EQ(two.buttons[0].x, 2 + 26);
    // An edge dragged to a width snaps to whole columns.
    const struct {
        int32_t width, columns;
    } widths[] = {{10, 1}, {31, 1}, {44, 2}, {57, 2}, {140, 5}, {400, 5}};
    for (const auto& w : widths) EXPECT_EQ(TurnedDocBarColumnsOfWidth(w.width, m), w.columns) << w.width;
}

// Plain buttons stacked down a side bar: one a row while they fit; else scroll buttons above and below, the upper
// one taking half of the pixels the rows leave, the active button scrolled into view, the last page full.
TEST(DocBarLayout, StackedSideBarsScrollByRowsBetweenTheirScrollButtons) {
    const TDocBarMetrics m;
    TDocBarArrangement a = ArrangeStackedDocBar(5, 170, 400, 3, 4, true, false, m);
    EXPECT_FALSE(a.scrollButtons);
    EXPECT_EQ(a.firstShown, 0);
    EXPECT_EQ(a.buttons[4].y, 2 + 4 * 26);
    EXPECT_EQ(a.buttons[4].x, 2);
    EXPECT_EQ(a.buttons[4].width, 166) << "a right bar: the width less the margins";
    EXPECT_EQ(ArrangeStackedDocBar(5, 170, 400, 0, 0, false, true, m).buttons[0].width, 165) << "a left bar";
    // 20 buttons in 400 pixels: (400 - 3 - 64 - 2) / 26 = 12 rows, 19 pixels over, 9 of them to the upper button.
    a = ArrangeStackedDocBar(20, 170, 400, 0, 17, true, false, m);
    ASSERT_TRUE(a.scrollButtons);
    EXPECT_EQ(a.perLine, 12);
    EXPECT_EQ(a.prev.y, 3);
    EXPECT_EQ(a.prev.height, 32 + 9);
    EXPECT_EQ(a.prev.width, 166);
    EXPECT_EQ(a.firstShown, 17 - 12 + 1);
    EXPECT_EQ(a.buttons[6].y, 41 + 2);
    EXPECT_EQ(a.next.y, 41 + 2 + 12 * 26);
    EXPECT_EQ(a.next.y + a.next.height, 400 - 2);
    EXPECT_TRUE(a.prevEnabled);
    EXPECT_TRUE(a.nextEnabled);
    EXPECT_FALSE(a.buttons[5].shown);
    EXPECT_FALSE(a.buttons[18].shown);
    // Scrolled past the end: the last page stays full.
    a = ArrangeStackedDocBar(20, 170, 400, 15, -1, false, false, m);
    EXPECT_EQ(a.firstShown, 8);
    EXPECT_FALSE(a.nextEnabled);
}

// Where a dragged button would land: before the first button of the line under the point whose middle lies beyond
// it, else after the line's last; between lines the nearest line counts; the mark keeps inside the bar.
TEST(DocBarLayout, ADropGoesBeforeTheFirstButtonWhoseMiddleLiesBeyondThePoint) {
    const TDocBarMetrics m;
    // Two rows of a top bar, 5 buttons 100 wide: 3 on the upper row, 2 on the lower.
    const TDocBarArrangement rows = ArrangeHorizontalDocBar(5, 304, 2, 0, 0, false, m);
    ASSERT_EQ(rows.perLine, 3);
    // A stacked side bar of 3 and a bar in the band whose first button starts at its left edge.
    const TDocBarArrangement stacked = ArrangeStackedDocBar(3, 100, 300, 0, 0, false, false, m);
    const TDocBarArrangement band = ArrangeEmbeddedDocBar(2, 264, 2, false, false, {26, 2});
    struct TCase {
        const char* name;
        const TDocBarArrangement& a;
        int32_t x, y, length, inset;
        int32_t index, along, spanFrom;
    };
    const TCase cases[] = {
        {"left half of the first", rows, 10, 10, 304, 0, 0, 2, 3},
        {"right half of the first", rows, 60, 10, 304, 0, 1, 102, 3},
        {"past the upper row's middle", rows, 290, 20, 304, 0, 3, 302, 3},
        {"lower row, past its last", rows, 280, 40, 304, 0, 5, 202, 29},
        {"below the rows: the lower row", rows, 150, 56, 304, 0, 4, 102, 29},
        {"stacked, upper half of the second", stacked, 50, 30, 300, 0, 1, 28, 2},
        {"stacked, under the last", stacked, 50, 200, 300, 0, 3, 80, 2},
        {"in the band, before the first", band, 3, 10, 264, 2, 0, 3, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TDocBarDropPlace d = FindDocBarDropPlace(c.a, c.x, c.y, c.length, c.inset);
        EXPECT_EQ(d.index, c.index);
        EXPECT_EQ(d.along, c.along);
        EXPECT_EQ(d.spanFrom, c.spanFrom);
    }
    EXPECT_EQ(FindDocBarDropPlace(ArrangeHorizontalDocBar(0, 300, 1, 0, -1, false, m), 5, 5, 300, 0).index, -1)
        << "no button, no place";
    // The mark: a 2-pixel stem across the buttons' direction, 6-pixel serifs at its ends, no pixel twice.
    TDocBarDropPlace place;
    place.index = 1;
    place.along = 102;
    place.spanFrom = 3;
    place.spanTo = 29;
    const TDocBarMarkRects across = DocBarMarkRects(place, false);
    EXPECT_EQ(across.stem.x, 101);
    EXPECT_EQ(across.stem.width, 2);
    EXPECT_EQ(across.stem.y, 5);
    EXPECT_EQ(across.stem.height, 22);
    EXPECT_EQ(across.head.width, 6);
    EXPECT_EQ(across.head.y, 3);
    EXPECT_EQ(across.foot.y + across.foot.height, 29);
    const TDocBarMarkRects down = DocBarMarkRects(place, true);
    EXPECT_EQ(down.stem.y, 101);
    EXPECT_EQ(down.stem.height, 2);
    EXPECT_EQ(down.head.height, 6);
    EXPECT_EQ(down.head.width, 2);
}

}  // namespace
