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

TSheetPage LetterPage(int32_t margin, int32_t section = 0, bool landscape = false) {
    TSheetPage p;
    p.width = landscape ? kLetterH : kLetterW;
    p.height = landscape ? kLetterW : kLetterH;
    p.landscape = landscape;
    p.left = p.right = p.top = p.bottom = margin;
    p.section = section;
    return p;
}

// Half an inch unprintable on every side, whatever the sheet.
const auto HalfInch = [](const TSheetSize&) { return TTwipsMargins{720, 720, 720, 720}; };

TEST(SheetLayout, MarginsOutsideThePrintableAreaAskForAShrinkAroundTheCentre) {
    struct TCase {
        const char* name;
        int layout;
        std::vector<TSheetPage> pages;
        double shrink;
        int32_t firstOutside;
    } cases[] = {
        // One page a side, 0.25 in margins: the width needs (E - 2 x 0.25 in) / E.
        {"quarter inch alone", 0, {LetterPage(360)}, (12240.0 - 720) / 12240, 0},
        {"half inch alone", 0, {LetterPage(720)}, 1.0, -1},
        // Two a side at about 0.647: 1 in margins become 0.647 in on paper, inside; the cell's centring
        // spends the rest of the band vertically.
        {"inch two a side", 1, {LetterPage(1440), LetterPage(1440)}, 1.0, -1},
        {"quarter inch two a side", 1, {LetterPage(360), LetterPage(360)},
         (15840.0 + 2 * 360 * (15840.0 / 2 / 12240) - 2 * 720) / 15840, 0},
        // The first page in print order whose margins fall outside names its section.
        {"sections", 0, {LetterPage(1440, 0), LetterPage(360, 1), LetterPage(200, 2)}, (12240.0 - 1040) / 12240, 1},
    };
    for (const TCase& c : cases) {
        const TSheetChoice choice = ChooseSheetLayout(c.layout, c.pages, 0, 0, HalfInch);
        EXPECT_NEAR(c.shrink, choice.shrink, 1e-3) << c.name;
        EXPECT_EQ(c.firstOutside, choice.firstOutside) << c.name;
    }
}

TEST(SheetLayout, LandscapePagesAmongPortraitOnesAreTurnedWhereSeveralShareASide) {
    const std::vector<TSheetPage> mixed{LetterPage(1440), LetterPage(1440, 0, true)};
    const TSheetChoice two = ChooseSheetLayout(1, mixed, 0, 0, HalfInch);
    EXPECT_FALSE(two.allLandscape);
    // The turned landscape page is measured as a portrait one: two side by side on a landscape sheet.
    EXPECT_EQ(2, two.grid.columns);
    EXPECT_TRUE(two.grid.landscape);
    EXPECT_TRUE(PageTurnedOnSheet(two.pagesPerSide, true, two.allLandscape));
    EXPECT_FALSE(PageTurnedOnSheet(two.pagesPerSide, false, two.allLandscape));
    EXPECT_FALSE(PageTurnedOnSheet(1, true, false));  // alone on its sheet a page keeps its orientation

    const std::vector<TSheetPage> landscape{LetterPage(1440, 0, true), LetterPage(1440, 0, true)};
    const TSheetChoice all = ChooseSheetLayout(1, landscape, 0, 0, HalfInch);
    EXPECT_TRUE(all.allLandscape);
    EXPECT_FALSE(PageTurnedOnSheet(all.pagesPerSide, true, all.allLandscape));
    EXPECT_EQ(1, all.grid.columns);  // one above the other on a portrait sheet
    EXPECT_EQ(2, all.grid.rows);
}

TEST(SheetLayout, ASheetIsThePagesOwnUnlessAPaperOrSeveralPagesASideSayOtherwise) {
    const TSheetGrid grid{2, 1, kLetterH, kLetterW, true, 0.647};
    const TSheetPage landscape = LetterPage(720, 0, true);
    struct TCase {
        int32_t perSide, paperW, paperH;
        TSheetPage page;
        int32_t w, h;
        bool landscape;
    } cases[] = {
        {1, 0, 0, landscape, kLetterH, kLetterW, true},
        {1, 11905, 16838, landscape, 16838, 11905, true},  // A4 chosen: turned like the page
        {1, 11905, 16838, LetterPage(720), 11905, 16838, false},
        {2, 0, 0, LetterPage(720), kLetterH, kLetterW, true},  // the layout's sheet
    };
    for (const TCase& c : cases) {
        const TSheetSize s = SheetForPage(grid, c.perSide, c.page, c.paperW, c.paperH);
        EXPECT_EQ(c.w, s.width);
        EXPECT_EQ(c.h, s.height);
        EXPECT_EQ(c.landscape, s.landscape);
    }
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
