// Table borders by edges on row images: which cells neighbour which (merges included), what the preview's six
// edges show for the cells being formatted, borders applied with the cells across each edge following or not,
// and the Borders page of Table Properties over them (toggling, picking up, presets, copy and paste).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/colors/ColorPal.h"
#include "dialogs/format/BorderState.h"
#include "dialogs/tables/CellNeighbors.h"
#include "dialogs/tables/TableBorders.h"
#include "dialogs/tables/TablePropsForm.h"
#include "foundation/OptionsScope.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"

namespace {

using Cells = std::vector<TCellRef>;

// Rows of cells with the given right boundaries (twips, from 0).
TRowImages Table(const std::vector<std::vector<int32_t>>& rights) {
    TRowImages images(rights.size());
    for (size_t r = 0; r < rights.size(); ++r) {
        images[r].LeftOffset = 0;
        images[r].CellCount = static_cast<int32_t>(rights[r].size());
        for (size_t c = 0; c < rights[r].size(); ++c) images[r].Cells[c].RightX = rights[r][c];
    }
    return images;
}

TRowImages TwoByTwo() { return Table({{2000, 4000}, {2000, 4000}}); }

Cells Sorted(Cells cells) {
    std::sort(cells.begin(), cells.end());
    return cells;
}

const TCellBorderImage& Side(const TRowImages& images, int row, int cell, int side) {
    return images[static_cast<size_t>(row)].Cells[cell].Borders[side];
}

bool IsSingle(const TCellBorderImage& b, int32_t width = 10) { return b.Style == kSingleBorderStyle && b.Width == width; }

}  // namespace

TEST(CellNeighborsTest, TwoByTwoAndAVerticalMerge) {
    const TRowImages grid = TwoByTwo();
    const Cells all = AllCells(grid);
    const std::vector<TCellNeighbors> n = ComputeCellNeighbors(grid, all);
    ASSERT_EQ(4u, n.size());
    // (0,0): right (0,1), bottom (1,0); (1,1): left (1,0), top (0,1).
    EXPECT_EQ((Cells{{0, 1}}), n[0].cells[csRight]);
    EXPECT_EQ((Cells{{1, 0}}), n[0].cells[csBottom]);
    EXPECT_FALSE(n[0].Has(csLeft) || n[0].Has(csTop));
    EXPECT_EQ((Cells{{1, 0}}), n[3].cells[csLeft]);
    EXPECT_EQ((Cells{{0, 1}}), n[3].cells[csTop]);
    // Among two of them only: no neighbour across the missing cells.
    const std::vector<TCellNeighbors> diagonal = ComputeCellNeighbors(grid, {{0, 0}, {1, 1}});
    EXPECT_EQ(0, diagonal[0].sides);
    EXPECT_EQ(0, diagonal[1].sides);

    // Three rows; the first column's cells of rows 0 and 1 are one merged cell.
    TRowImages merged = Table({{2000, 4000}, {2000, 4000}, {2000, 4000}});
    merged[0].Cells[0].MergeFirst = 1;
    merged[1].Cells[0].Merged = 1;
    EXPECT_EQ(0, CellRowSpan(merged, {1, 0}).first);
    EXPECT_EQ(1, CellRowSpan(merged, {0, 0}).last);
    const Cells cells = AllCells(merged);
    const std::vector<TCellNeighbors> m = ComputeCellNeighbors(merged, cells);
    const auto of = [&](TCellRef c) { return m[static_cast<size_t>(std::find(cells.begin(), cells.end(), c) - cells.begin())]; };
    EXPECT_EQ((Cells{{2, 0}}), of({0, 0}).cells[csBottom]);
    EXPECT_EQ((Cells{{0, 0}}), of({1, 1}).cells[csLeft]);  // the merged cell spans row 1 too
    EXPECT_EQ(0, of({1, 0}).sides);                     // a continuation has none of its own
    EXPECT_EQ((Cells{{0, 0}, {1, 0}}), Sorted(of({2, 0}).cells[csTop]));
    EXPECT_EQ((Cells{{1, 1}}), of({0, 1}).cells[csBottom]);
}

TEST(TableBorderPreviewTest, ShapeAndSlotsFollowTheTargetCells) {
    const struct {
        const char* name;
        Cells targets;
        int shape;
        uint8_t unset;  // slots no cell shows
    } cases[] = {
        {"one cell", {{0, 0}}, psOneCell, kInnerSlots},
        {"a column", {{0, 0}, {1, 0}}, psTwoRows, SlotBit(slotInsideV)},
        {"a row", {{0, 0}, {0, 1}}, psTwoColumns, SlotBit(slotInsideH)},
        {"all", {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, psGrid, 0},
    };
    for (const auto& c : cases) {
        const TTableBorderPreview p = TableBorderPreview(TwoByTwo(), c.targets);
        EXPECT_EQ(c.shape, p.shape) << c.name;
        for (int s = 0; s < kBorderSlotCount; ++s)
            EXPECT_EQ((c.unset & SlotBit(s)) ? kUnsetBorderStyle : kNoBorderStyle, p.slots[s].Style) << c.name << s;
    }

    // The stronger border across an edge shows; cells that disagree make the edge mixed.
    TRowImages grid = TwoByTwo();
    grid[0].Cells[1].Borders[csLeft] = SingleBorder(30, 0xFF);
    grid[0].Cells[0].Borders[csTop] = SingleBorder(10, 0);
    TTableBorderPreview one = TableBorderPreview(grid, {{0, 0}});
    EXPECT_TRUE(IsSingle(one.slots[slotRight], 30));
    EXPECT_EQ(0xFF, one.slots[slotRight].Color);
    TTableBorderPreview row = TableBorderPreview(grid, {{0, 0}, {0, 1}});
    EXPECT_EQ(kMixedBorderStyle, row.slots[slotTop].Style);
    EXPECT_TRUE(IsSingle(row.slots[slotInsideV], 30));
}

TEST(ApplyTableBordersTest, PresetsOnTheWholeTwoByTwo) {
    TRowImages grid = TwoByTwo();
    TBorderApplication all;
    all.applySet = kAllSlots;
    all.width = 20;
    all.color = 0x00FF00;
    ApplyTableBorders(grid, AllCells(grid), all);
    for (const TCellRef& c : AllCells(grid))
        for (int side = 0; side < 4; ++side) EXPECT_TRUE(IsSingle(Side(grid, c.row, c.cell, side), 20)) << c.row << c.cell;

    // Inside borders removed: the outline stays.
    TBorderApplication inside;
    inside.removeSet = kInnerSlots;
    ApplyTableBorders(grid, AllCells(grid), inside);
    EXPECT_TRUE(IsSingle(Side(grid, 0, 0, csLeft), 20));
    EXPECT_TRUE(IsSingle(Side(grid, 0, 0, csTop), 20));
    EXPECT_EQ(kNoBorderStyle, Side(grid, 0, 0, csRight).Style);
    EXPECT_EQ(kNoBorderStyle, Side(grid, 0, 1, csLeft).Style);
    EXPECT_EQ(kNoBorderStyle, Side(grid, 1, 1, csTop).Style);
    EXPECT_TRUE(IsSingle(Side(grid, 1, 1, csBottom), 20));
    const TTableBorderPreview p = TableBorderPreview(grid, AllCells(grid));
    EXPECT_TRUE(IsSingle(p.slots[slotBottom], 20));
    EXPECT_EQ(kNoBorderStyle, p.slots[slotInsideH].Style);
}

// An edge of one cell: the cell across takes it when the targets cover its whole edge; a longer cell across
// takes a stronger border only from a target that covers it, but follows a removal that leaves it no weaker
// than its other neighbours.
TEST(ApplyTableBordersTest, TheCellsAcrossAnEdgeFollowTheNeighbourRule) {
    TRowImages grid = TwoByTwo();
    TBorderApplication right;
    right.applySet = SlotBit(slotRight);
    ApplyTableBorders(grid, {{0, 0}}, right);
    EXPECT_TRUE(IsSingle(Side(grid, 0, 0, csRight)));
    EXPECT_TRUE(IsSingle(Side(grid, 0, 1, csLeft)));
    EXPECT_EQ(kNoBorderStyle, Side(grid, 1, 0, csRight).Style);

    // Row 1 is one wide cell under the two of row 0.
    TRowImages wide = Table({{2000, 4000}, {4000}});
    TBorderApplication bottom;
    bottom.applySet = SlotBit(slotBottom);
    ApplyTableBorders(wide, {{0, 0}}, bottom);
    EXPECT_TRUE(IsSingle(Side(wide, 0, 0, csBottom)));
    EXPECT_EQ(kNoBorderStyle, Side(wide, 1, 0, csTop).Style);
    ApplyTableBorders(wide, {{0, 0}, {0, 1}}, bottom);
    EXPECT_TRUE(IsSingle(Side(wide, 1, 0, csTop)));
    TBorderApplication remove;
    remove.removeSet = SlotBit(slotBottom);
    ApplyTableBorders(wide, {{0, 0}}, remove);
    EXPECT_EQ(kNoBorderStyle, Side(wide, 0, 0, csBottom).Style);
    EXPECT_TRUE(IsSingle(Side(wide, 0, 1, csBottom)));
    EXPECT_EQ(kNoBorderStyle, Side(wide, 1, 0, csTop).Style);

    // The whole table as the target: every cell across follows.
    TRowImages whole = Table({{2000, 4000}, {4000}});
    TBorderApplication everything;
    everything.applySet = kAllSlots;
    everything.wholeTable = true;
    ApplyTableBorders(whole, {}, everything);
    EXPECT_TRUE(IsSingle(Side(whole, 1, 0, csTop)));
    EXPECT_TRUE(IsSingle(Side(whole, 0, 1, csBottom)));
}

namespace {

class TableBordersPageTest : public ::testing::Test {
protected:
    void SetUp() override { TableBorderClipboard() = TTableBorderClipboard(); }
    TTablePropsForm& Open(TRowImages images, Cells cells) {
        request_.images = std::move(images);
        request_.selection.cells = std::move(cells);
        request_.selection.rows = {0};
        request_.selection.hasSelection = true;
        request_.availableWidth = 8000;
        TablePropsBorderTarget() = ttSelectedCells;
        form_.reset(NewTablePropsForm(request_));
        return *form_;
    }
    TTablePropsRequest request_;
    std::unique_ptr<TTablePropsForm> form_;
    TOptionsScope options_;
};

}  // namespace

TEST_F(TableBordersPageTest, OneCellOffersOnlyRemoveAndSetAll) {
    TTablePropsForm& form = Open(Table({{3000}}), {{0, 0}});
    EXPECT_EQ(psOneCell, form.BorderPreview().shape);
    EXPECT_TRUE(form.RemoveAllBtn->Visible());
    EXPECT_TRUE(form.AllBtn->Visible());
    EXPECT_FALSE(form.InsideBtn->Visible());
    EXPECT_FALSE(form.OutsideBtn->Visible());
    const TRect inside = form.BorderSideRect(slotInsideH);
    EXPECT_LE(inside.right, inside.left);
    EXPECT_EQ(1, form.BorderWidthCmbBx->GetItemIndex());  // ½ pt without a border to take
    EXPECT_EQ("No border", form.BorderHint(slotTop));
}

TEST_F(TableBordersPageTest, ClickTogglesAnEdgeAndAHeldPressPicksItsBorderUp) {
    TTablePropsForm& form = Open(TwoByTwo(), {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    EXPECT_EQ(psGrid, form.BorderPreview().shape);
    form.BorderSideClick(slotInsideV, 0);
    EXPECT_TRUE(IsSingle(form.BorderPreview().slots[slotInsideV]));
    EXPECT_TRUE(IsSingle(Side(form.Images(), 1, 0, csRight)));
    EXPECT_EQ(0u, form.BorderHint(slotInsideV).find("Width: 1/2 pt\rColor: "));
    form.BorderSideClick(slotInsideV, 0);
    EXPECT_EQ(kNoBorderStyle, form.BorderPreview().slots[slotInsideV].Style);
    EXPECT_EQ(kNoBorderStyle, Side(form.Images(), 1, 0, csRight).Style);

    // A 3 pt border held for more than a second gives the combos its width; nothing changes.
    TRowImages thick = TwoByTwo();
    for (int r = 0; r < 2; ++r) thick[static_cast<size_t>(r)].Cells[0].Borders[csLeft] = SingleBorder(60, 0xFF);
    TTablePropsForm& again = Open(thick, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    again.BorderWidthCmbBx->SetItemIndex(0);
    again.BorderColorCmbBx->SetColor(kPalAutoColor);
    again.BorderSideClick(slotLeft, 1500);
    EXPECT_EQ(BorderWidthIndex(60), again.BorderWidthCmbBx->GetItemIndex());
    EXPECT_EQ(0xFFu, again.BorderColorCmbBx->Color());
    EXPECT_TRUE(IsSingle(Side(again.Images(), 0, 0, csLeft), 60));
    EXPECT_EQ("Width: 3 pt\rColor: Red", again.BorderHint(slotLeft));
}

TEST_F(TableBordersPageTest, CopyAndPasteBetweenEdges) {
    TRowImages grid = TwoByTwo();
    for (int r = 0; r < 2; ++r) grid[static_cast<size_t>(r)].Cells[0].Borders[csLeft] = SingleBorder(30, 0xFF);
    TTablePropsForm& form = Open(grid, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    form.SetHotSide(slotLeft);
    ASSERT_TRUE(form.CanCopyBorder());
    form.CopyBorder();
    EXPECT_FALSE(form.CanPasteAllBorders());  // one border copied
    form.SetHotSide(slotTop);
    ASSERT_TRUE(form.CanPasteBorder());
    form.PasteBorder();
    EXPECT_TRUE(IsSingle(Side(form.Images(), 0, 0, csTop), 30));
    EXPECT_TRUE(IsSingle(Side(form.Images(), 0, 1, csTop), 30));
    EXPECT_EQ(kNoBorderStyle, Side(form.Images(), 1, 1, csBottom).Style);  // that side only
    EXPECT_EQ(kNoBorderStyle, Side(form.Images(), 0, 0, csRight).Style);

    form.CopyAllBorders();
    EXPECT_TRUE(form.CanPasteAllBorders());
    EXPECT_FALSE(form.CanPasteBorder());
    // All six edges onto another table.
    TTablePropsForm& other = Open(TwoByTwo(), {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    other.ApplyBorders(0, kAllSlots, true);
    EXPECT_TRUE(IsSingle(Side(other.Images(), 1, 0, csLeft), 30));
    EXPECT_TRUE(IsSingle(Side(other.Images(), 0, 1, csTop), 30));
    EXPECT_EQ(kNoBorderStyle, Side(other.Images(), 1, 1, csTop).Style);  // the inside edge was copied empty
    EXPECT_EQ(kNoBorderStyle, Side(other.Images(), 1, 1, csBottom).Style);
}

// The colour to apply is chosen in the colour palette: its "Auto" button or a cell, as a user clicks them.
TEST_F(TableBordersPageTest, TheColourPaletteChoosesTheColourAClickApplies) {
    struct Case {
        const char* name;
        uint32_t button;
        uint32_t expected;
    };
    const Case cases[] = {
        {"a green cell", 0x008000, 0x008000},
        {"a blue cell", 0xFF0000, 0xFF0000},
        {"Auto after red", kPalAutoColor, kPalAutoColor},
    };
    for (const Case& c : cases) {
        TRowImages red = TwoByTwo();
        red[0].Cells[0].Borders[csLeft] = SingleBorder(10, 0xFF);  // the box starts at this border's red
        TTablePropsForm& form = Open(red, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
        TColorPal& palette = *form.BorderColorCmbBx->Palette();
        palette.BuildLayout();
        ASSERT_FALSE(palette.SpecialButtons().empty());
        EXPECT_EQ("Auto", palette.SpecialButtons()[0]->Text) << c.name;
        std::vector<TColorPalButton*> buttons = palette.SpecialButtons();
        buttons.insert(buttons.end(), palette.CellButtons().begin(), palette.CellButtons().end());
        const auto button = std::find_if(buttons.begin(), buttons.end(),
                                         [&](const TColorPalButton* b) { return b->Value == c.button; });
        ASSERT_NE(button, buttons.end()) << c.name;
        (*button)->Click();
        form.BorderSideClick(slotTop, 0);
        const TCellBorderImage& top = Side(form.Images(), 0, 1, csTop);
        EXPECT_TRUE(IsSingle(top)) << c.name;
        EXPECT_EQ(c.expected, static_cast<uint32_t>(top.Color)) << c.name;
    }
}
