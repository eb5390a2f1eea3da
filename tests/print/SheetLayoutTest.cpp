// Several pages on a sheet side, booklet order, and the shrink for margins the printer cannot reach.
#include <gtest/gtest.h>

#include "print/BookletOrder.h"
#include "print/SheetLayout.h"

namespace {

constexpr int32_t kLetterW = 12240, kLetterH = 15840;

TEST(SheetLayout, TwoPortraitLetterPagesGoSideBySideOnALandscapeSheet) {
    const TSheetGrid g = ChooseSheetGrid(1, kLetterW, kLetterH, kLetterW, kLetterH);
    EXPECT_EQ(2, g.columns);
    EXPECT_EQ(1, g.rows);
    EXPECT_TRUE(g.landscape);
    EXPECT_EQ(kLetterH, g.sheetWidth);  // 792 x 612 pt
    EXPECT_EQ(kLetterW, g.sheetHeight);
    EXPECT_NEAR(0.647, g.scale, 0.001);
}

TEST(SheetLayout, GridsPerLayout) {
    struct TCase {
        int layout;
        int32_t w, h;
        int32_t columns, rows;
        bool landscape;
    } cases[] = {
        {0, kLetterW, kLetterH, 1, 1, false},
        {2, kLetterW, kLetterH, 2, 2, false},
        {3, kLetterW, kLetterH, 3, 2, true},
        {2, 10000, 10000, 2, 2, false},  // a tie goes to the portrait sheet
        {1, kLetterH, kLetterW, 1, 2, false},  // two landscape pages: one above the other on a portrait sheet
        {5, kLetterW, kLetterH, 4, 4, false},
    };
    for (const TCase& c : cases) {
        const TSheetGrid g = ChooseSheetGrid(c.layout, c.w, c.h, c.w, c.h);
        EXPECT_EQ(c.columns, g.columns) << c.layout;
        EXPECT_EQ(c.rows, g.rows) << c.layout;
        EXPECT_EQ(c.landscape, g.landscape) << c.layout;
        EXPECT_EQ(kSheetLayouts[c.layout].pagesPerSide, g.columns * g.rows) << c.layout;
    }
}

TEST(SheetLayout, AMarginInsideTheUnprintableBandShrinksAroundTheCentre) {
    // 0.25 in margin, 0.5 in minimum, on 8.5 in at 100 pixels an inch.
    EXPECT_NEAR((850.0 - 50.0) / 850.0, MarginShrinkFactor(1.0, 25, 50, 850), 1e-9);
    EXPECT_EQ(1.0, MarginShrinkFactor(1.0, 50, 50, 850));
    EXPECT_EQ(0.5, MarginShrinkFactor(0.5, 25, 50, 850));  // a smaller factor already found stays
}

TEST(SheetLayout, PrintableAreaGivesTheMarginsInTwips) {
    // A Letter page at 600 dpi with half an inch unprintable on every side.
    const TPrintableArea a{300, 300, 5100, 6600, 4500, 6000, 600, 600};
    const TTwipsMargins m = PrintableAreaMargins(a);
    EXPECT_EQ(720, m.left);
    EXPECT_EQ(720, m.top);
    EXPECT_EQ(720, m.right);
    EXPECT_EQ(720, m.bottom);
    EXPECT_EQ(0, PrintableAreaMargins(TPrintableArea{}).left);  // a context that answers nothing
}

std::vector<int32_t> Visible(std::vector<int32_t> slots, int32_t pageCount) {
    for (int32_t& s : slots)
        if (s >= pageCount) s = -1;
    return slots;
}

TEST(BookletOrder, FivePagesAtMaximumSizeFillEightPositions) {
    // Sides 7-0, 1-6, 5-2, 3-4; positions 5 to 7 print nothing.
    EXPECT_EQ((std::vector<int32_t>{7, 0, 1, 6, 5, 2, 3, 4}), BookletSlotOrder(5, 2, 2, kMaxBookletSize));
    EXPECT_EQ((std::vector<int32_t>{-1, 0, 1, -1, -1, 2, 3, 4}),
              Visible(BookletSlotOrder(5, 2, 2, kMaxBookletSize), 5));
}

TEST(BookletOrder, BookletsOfFourAndSpreadStreams) {
    // Two booklets of four: each in saddle-stitch order on its own.
    EXPECT_EQ((std::vector<int32_t>{3, 0, 1, 2, 7, 4, 5, 6}), BookletSlotOrder(8, 2, 2, 4));
    // Four pages a side (two spreads): the booklet is cut in two streams, mirrored on backs.
    const std::vector<int32_t> four = BookletSlotOrder(8, 4, 2, kMaxBookletSize);
    ASSERT_EQ(8u, four.size());
    EXPECT_EQ((std::vector<int32_t>{7, 0, 5, 2, 1, 6, 3, 4}), four);
    EXPECT_TRUE(BookletSlotOrder(5, 2, 1, kMaxBookletSize).empty());  // one column: a landscape document
}

}  // namespace
