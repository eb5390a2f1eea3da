// The character grid without its window: hit testing with the nearest-cell fallback, the scroll figures,
// selection with scroll targets, the keys and the drag's auto-scroll.
#include <gtest/gtest.h>

#include <windows.h>

#include <numeric>
#include <vector>

#include "dialogs/insert/CharMapGrid.h"

namespace {

constexpr int32_t kCellW = 30;
constexpr int32_t kCellH = 32;
constexpr int32_t kBarW = 17;

std::vector<uint16_t> Codes(int count, uint16_t first = 32) {
    std::vector<uint16_t> codes(static_cast<size_t>(count));
    std::iota(codes.begin(), codes.end(), first);
    return codes;
}

TCharMapGrid Grid(int count) {
    TCharMapGrid grid(false, kCharMapRows, kCellW, kCellH, kBarW);
    grid.SetCharacters(Codes(count));
    grid.Reselect();
    return grid;
}

// The centre of a cell at column and visible row.
int32_t X(int column) { return column * kCellW + kCellW / 2; }
int32_t Y(int row) { return row * kCellH + kCellH / 2; }

}  // namespace

TEST(CharMapGrid, SizeAndScrollFiguresFollowTheCharacters) {
    TCharMapGrid grid = Grid(3000);
    EXPECT_EQ(grid.Width(), 16 * kCellW + kBarW + 3);
    EXPECT_EQ(grid.Height(), 5 * kCellH + 1);
    EXPECT_EQ(grid.TotalRows(), 188);  // 3,000 / 16 rounded up
    const TCharMapScrollBar bar = grid.ScrollBar();
    EXPECT_TRUE(bar.enabled);
    EXPECT_EQ(bar.max, 187);
    EXPECT_EQ(bar.page, 5);
    EXPECT_EQ(bar.largeStep, 4);
    EXPECT_TRUE(grid.ScrollTo(10));
    EXPECT_EQ(grid.TopRow(), 10);
    EXPECT_FALSE(grid.ScrollTo(184));  // past the last screen: held to it
    EXPECT_EQ(grid.TopRow(), 183);

    TCharMapGrid few = Grid(20);
    EXPECT_EQ(few.TotalRows(), 5);
    EXPECT_FALSE(few.ScrollBar().enabled);
}

// 20 characters: row 0 full, row 1 holds columns 0 to 3.
TEST(CharMapGrid, AClickOnAnEmptyCellFindsTheNearestCharacterOnlyWhenAsked) {
    const TCharMapGrid grid = Grid(20);
    struct {
        int32_t x, y;
        int32_t exact, nearest;
    } const cases[] = {
        {X(2), Y(1), 18, 18},
        {X(10), Y(1), -1, 10},        // right of the partial last row: the cell above is one step away
        {X(4), Y(1), -1, 4},          // a tie between 19 (left) and 4 (above): the first in reading order
        {X(3), Y(3), -1, 19},         // two rows below the last character
        {X(15) + 200, Y(0), 15, 15},  // over the scroll bar and beyond: the last column
        {-40, -40, 0, 0},             // clamped into the grid
    };
    for (const auto& c : cases) {
        EXPECT_EQ(grid.HitTest(c.x, c.y, false), c.exact) << c.x << ',' << c.y;
        EXPECT_EQ(grid.HitTest(c.x, c.y, true), c.nearest) << c.x << ',' << c.y;
    }
    EXPECT_EQ(Grid(0).HitTest(X(0), Y(0), true), -1);
}

TEST(CharMapGrid, ACodeTheGridLacksSelectsTheFirstCharacter) {
    TCharMapGrid grid = Grid(100);
    grid.SelectChar(32 + 50, "", std::nullopt, false);
    EXPECT_EQ(grid.SelectedIndex(), 50);
    const TCharMapChange change = grid.SelectChar(5000, "", std::nullopt, false);
    EXPECT_TRUE(change.codeChanged);
    EXPECT_EQ(grid.SelectedIndex(), 0);
    EXPECT_EQ(grid.SelectedCode(), 32);
    EXPECT_FALSE(grid.SelectChar(32, "", std::nullopt, false).any);  // unchanged: nothing to repaint
}

// A Unicode block chosen: its first character selected, its last the scroll target, so as much of the block
// as fits shows.
TEST(CharMapGrid, AScrollTargetIsShownAsFarAsTheSelectionAllows) {
    TCharMapGrid grid = Grid(3000);
    TCharMapChange change = grid.SelectIndex(16 * 40, 16 * 42 + 3, false);  // block in rows 40 to 42
    EXPECT_TRUE(change.topChanged);
    EXPECT_EQ(grid.TopRow(), 38);  // row 42 is the last visible one
    change = grid.SelectIndex(16 * 50, 16 * 80, false);  // a block longer than the screen: its start shows
    EXPECT_EQ(grid.TopRow(), 50);
    change = grid.SelectIndex(16 * 51, std::nullopt, false);
    EXPECT_FALSE(change.topChanged);
    EXPECT_EQ(change.oldRow, 50);
    EXPECT_EQ(change.newRow, 51);
}

TEST(CharMapGrid, Keys) {
    TCharMapGrid grid = Grid(3000);
    EXPECT_TRUE(grid.Key(VK_NEXT).any);  // Page Down: four rows down, the first of the new top row
    EXPECT_EQ(grid.TopRow(), 4);
    EXPECT_EQ(grid.SelectedIndex(), 64);
    EXPECT_TRUE(grid.Magnified());
    grid.Key(VK_PRIOR);  // Page Up from the second screen: back to the first row
    EXPECT_EQ(grid.SelectedIndex(), 0);
    EXPECT_EQ(grid.TopRow(), 0);
    grid.SelectIndex(37, std::nullopt, false);
    grid.Key(VK_PRIOR);  // on the first screen: the first character
    EXPECT_EQ(grid.SelectedIndex(), 0);
    grid.Key(VK_LEFT);
    EXPECT_EQ(grid.SelectedIndex(), 0);
    EXPECT_FALSE(grid.Key(VK_UP).any);
    grid.Key(VK_END);
    EXPECT_EQ(grid.SelectedIndex(), 2999);
    EXPECT_EQ(grid.TopRow(), 183);
    EXPECT_FALSE(grid.Key(VK_NEXT).any);  // the last screen
    EXPECT_FALSE(grid.Key(VK_DOWN).any);
    grid.Key(VK_RIGHT);
    EXPECT_EQ(grid.SelectedIndex(), 2999);
    grid.SelectIndex(16 * 186 + 10, std::nullopt, false);  // the row above the last holds column 10; the last
    grid.Key(VK_DOWN);                                    // row ends at column 7
    EXPECT_EQ(grid.SelectedIndex(), 2999);
    grid.Key(VK_HOME);
    EXPECT_EQ(grid.SelectedIndex(), 0);
    EXPECT_EQ(grid.TopRow(), 0);
    EXPECT_FALSE(Grid(0).Key(VK_END).any);
}

TEST(CharMapGrid, ADragOutsideScrollsOneRowPerTickUntilTheEnd) {
    TCharMapGrid grid = Grid(16 * 7 + 2);  // 8 rows, the last with two characters
    grid.SelectIndex(grid.HitTest(X(9), Y(4), true), std::nullopt, true);
    const int32_t below = grid.Height() + 10;
    EXPECT_TRUE(grid.DragTick(below).any);
    EXPECT_EQ(grid.TopRow(), 1);
    EXPECT_EQ(grid.SelectedIndex(), 16 * 5 + 9);
    grid.DragTick(below);
    grid.DragTick(below);
    EXPECT_EQ(grid.TopRow(), 3);
    EXPECT_EQ(grid.SelectedIndex(), 16 * 7 + 1);  // at most the last character
    EXPECT_FALSE(grid.DragTick(below).any);
    EXPECT_FALSE(grid.DragTick(Y(2)).any);  // inside: no scrolling
    grid.SelectIndex(grid.HitTest(X(1), 0, true), std::nullopt, true);
    EXPECT_TRUE(grid.DragTick(-5).any);
    EXPECT_EQ(grid.TopRow(), 2);
}

TEST(CharMapGrid, TheFavouritesGridSelectsByCodeAndFont) {
    TCharMapGrid grid(true, kFavCharMapRows, kCellW, kCellH, kBarW);
    grid.SetCharacters({65, 65, 66}, {"Symbol", "Arial", "Symbol"});
    grid.SelectChar(65, "Arial", std::nullopt, false);
    EXPECT_EQ(grid.SelectedIndex(), 1);
    EXPECT_EQ(grid.SelectedFont(), "Arial");
    grid.SelectChar(66, "Arial", std::nullopt, false);  // not among them: the first favourite
    EXPECT_EQ(grid.SelectedIndex(), 0);
    EXPECT_EQ(grid.SelectedFont(), "Symbol");
    const TCharMapPoint magnifier = grid.MagnifierOrigin(2);
    EXPECT_EQ(magnifier.x, 2 * kCellW - kCellW / 3);
    EXPECT_EQ(magnifier.y, -kCellH / 3);
}
