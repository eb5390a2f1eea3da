// A bar's row layout: split buttons, separators and combo boxes, rows, the overflow point and the bar's height.
#include <gtest/gtest.h>

#include <vector>

#include "dialogs/bars/BarLayout.h"
#include "dialogs/bars/BarMetrics.h"
#include "foundation/CommandIds.h"

namespace {

// Small images, compact spacing, 96 dpi: buttons 26, gap 2, drop part 9.
const TBarMetrics kM = ComputeBarMetrics(bbsSmall, true, 96);

TBarLayout Lay(const std::vector<int32_t>& list, int32_t width, int32_t rows, bool overflow, bool nameOnly = false) {
    TBarLayoutRequest r;
    r.list = &list;
    r.width = width;
    r.rows = rows;
    r.overflowAllowed = overflow;
    r.nameOnly = nameOnly;
    r.comboWidth = [](int32_t) { return 120; };
    return LayoutBarItems(r, kM);
}

}  // namespace

TEST(BarLayout, ASplitButtonAdvancesByButtonDropPartAndGap) {
    const TBarLayout l = Lay({kCmdFormatBrush, kCmdBold, 0, kCmdItalic}, 500, 1, true);
    ASSERT_EQ(l.items.size(), 3u);  // the list ends at 0
    EXPECT_EQ(l.items[0].kind, bikButton);
    EXPECT_EQ(l.items[0].x, 1 + kM.buttonGap);
    EXPECT_EQ(l.items[1].kind, bikDropPart);
    EXPECT_EQ(l.items[1].x, l.items[0].x + kM.buttonSize);
    EXPECT_EQ(l.items[1].width, kM.dropPartWidth);
    EXPECT_EQ(l.items[1].listIndex, 0);
    EXPECT_EQ(l.items[2].x - l.items[0].x, kM.buttonSize + kM.dropPartWidth + kM.buttonGap);
    EXPECT_EQ(l.overflowStart, -1);
    // The customisation dialog's sample bar shows no split buttons.
    EXPECT_EQ(Lay({kCmdFormatBrush, kCmdBold}, 500, 1, true, true).items.size(), 2u);
}

TEST(BarLayout, RowsOverflowAndOneRowBars) {
    const std::vector<int32_t> five{kCmdBold, kCmdItalic, kCmdUndo, kCmdCut, kCmdCopy};
    struct {
        int32_t width, rows;
        bool overflow;
        size_t placed;
        int64_t overflowStart;
        int32_t rowsUsed;
    } const cases[] = {
        {50, 1, false, 5, -1, 1},          // a one-row bar without a pop-up takes everything
        {50, 1, true, 1, 1, 1},            // the first of a row is placed even when it does not fit
        {60, 2, true, 4, 4, 2},            // two a row: the third would end at 57 + 30 = 87
        {90, kAllRows, true, 5, -1, 2},
        {10, 3, true, 3, 3, 3},
    };
    for (const auto& c : cases) {
        const TBarLayout l = Lay(five, c.width, c.rows, c.overflow);
        EXPECT_EQ(l.items.size(), c.placed) << c.width << " " << c.rows;
        EXPECT_EQ(l.overflowStart, c.overflowStart) << c.width << " " << c.rows;
        EXPECT_EQ(l.rowsUsed, c.rowsUsed) << c.width << " " << c.rows;
    }
    const TBarLayout two = Lay(five, 60, 2, true);
    EXPECT_EQ(two.items[1].y, two.items[0].y);
    EXPECT_EQ(two.items[2].y, two.items[0].y + kM.buttonSize + kM.buttonGap);
    EXPECT_EQ(two.items[2].x, 1 + kM.buttonGap);
    EXPECT_EQ(two.height, kM.buttonGap + 1 + 2 * (kM.buttonSize + kM.buttonGap) + 1);
}

TEST(BarLayout, SeparatorsCombosRowBreaksAndRowEnds) {
    const TBarLayout l = Lay({kCmdFont, kCmdToolbarSeparator, kCmdBold, kBarRowBreak, kCmdItalic}, 1000, kAllRows, true);
    ASSERT_EQ(l.items.size(), 4u);
    EXPECT_EQ(l.items[0].kind, bikCombo);
    EXPECT_EQ(l.items[0].width, 120);
    EXPECT_EQ(l.items[1].kind, bikSeparator);
    EXPECT_EQ(l.items[1].x, 1 + 120 + kM.buttonGap + kM.buttonGap);
    EXPECT_EQ(l.items[1].width, kM.dropPartWidth);
    EXPECT_EQ(l.items[3].y, l.items[0].y + kM.buttonSize + kM.buttonGap);  // after the row break
    EXPECT_EQ(l.rowsUsed, 2);

    // A combo box wider than the bar is still placed as the first of its row.
    EXPECT_EQ(Lay({kCmdStyle209050, kCmdBold}, 60, 1, true).items[0].kind, bikCombo);

    // The row-end entry ends its row; on the last row the bar is full and the rest overflows.
    const std::vector<int32_t> ended{kCmdBold, kCmdToolbarRowBreak, kCmdItalic, kCmdRedo};
    const TBarLayout one = Lay(ended, 1000, 1, true);
    EXPECT_EQ(one.items.size(), 2u);
    EXPECT_EQ(one.items[1].kind, bikRowEnd);
    EXPECT_EQ(one.overflowStart, 2);
    const TBarLayout twoRows = Lay(ended, 1000, 2, true);
    EXPECT_EQ(twoRows.items.size(), 4u);
    EXPECT_EQ(twoRows.items[2].x, 1 + kM.buttonGap);
}

// The customisation dialog's palette offers the separator and the row break to drag: each a button of a button's
// width on the row, not a thin line and not a hidden end of the row.
TEST(BarLayout, APaletteOffersTheSeparatorAndTheRowBreakAsButtons) {
    const std::vector<int32_t> list{kCmdBold, kCmdToolbarSeparator, kCmdToolbarRowBreak};
    TBarLayoutRequest r;
    r.list = &list;
    r.width = 1000;
    r.rows = kAllRows;
    r.nameOnly = true;
    r.offered = true;
    const TBarLayout l = LayoutBarItems(r, kM);
    ASSERT_EQ(l.items.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(l.items[i].kind, bikButton) << i;
        EXPECT_EQ(l.items[i].width, kM.buttonSize) << i;
        EXPECT_EQ(l.items[i].y, l.items[0].y) << i;
        if (i > 0) EXPECT_EQ(l.items[i].x - l.items[i - 1].x, kM.buttonSize + kM.buttonGap) << i;
    }
    EXPECT_EQ(l.rowsUsed, 1);
}

TEST(BarLayout, AnOverflowBarInTheTopBandStartsAtTheTop) {
    const std::vector<int32_t> list{kCmdBold, kCmdItalic};
    TBarLayoutRequest r;
    r.list = &list;
    r.width = 200;
    r.isOverflowBar = true;
    r.start = 1;
    const TBarLayout l = LayoutBarItems(r, kM);
    ASSERT_EQ(l.items.size(), 1u);
    EXPECT_EQ(l.items[0].command, kCmdItalic);
    EXPECT_EQ(l.items[0].y, 0);
    EXPECT_EQ(l.height, kM.buttonSize + kM.buttonGap + 1);
    r.start = 2;
    EXPECT_EQ(LayoutBarItems(r, kM).rowsUsed, 0);
    EXPECT_EQ(LayoutBarItems(r, kM).height, 0);
}
