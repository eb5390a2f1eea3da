// The row image: a fixed block of 32-bit words that round-trips a row's own fields, leaves the layout's values
// out, and changes in exactly the words of a changed field.
#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>
#include <vector>

#include "document/tables/TableRow.h"

namespace {

std::vector<int> DifferingWords(const TTableRowImage& a, const TTableRowImage& b) {
    static_assert(std::is_trivially_copyable_v<TTableRowImage>);
    int32_t wa[kTableRowImageWords], wb[kTableRowImageWords];
    std::memcpy(wa, &a, sizeof(a));
    std::memcpy(wb, &b, sizeof(b));
    std::vector<int> out;
    for (int i = 0; i < kTableRowImageWords; ++i)
        if (wa[i] != wb[i]) out.push_back(i);
    return out;
}

void Fill(TTableRow& row) {
    row.Alignment = 1;
    row.LeftOffset = -108;
    row.Height = -400;
    row.TableStartField = 9;
    row.SetCellCount(3);
    for (int k = 0; k < 3; ++k) {
        TTableCell& cell = row.Cells[static_cast<size_t>(k)];
        cell.RightX = 1000 * (k + 1);
        cell.Merged = k == 1;
        cell.Borders[2].Width = 15;
        cell.Borders[2].Style = 1;
        cell.BackColor = 0x00FF00;
        cell.QuickParFormat = static_cast<uint32_t>(k + 1);
    }
    row.HeadingRow = 1;
}

}  // namespace

TEST(TableRowImage, ARowRoundTripsThroughItsImage) {
    TTableRow row, copy;
    Fill(row);
    copy.SetImage(row.GetImage());
    EXPECT_TRUE(DifferingWords(row.GetImage(), copy.GetImage()).empty());
    EXPECT_EQ(copy.GetCellCount(), 3);
    EXPECT_EQ(copy.Cells[2].RightX, 3000);
    EXPECT_EQ(copy.Cells[1].Merged, 1);
    EXPECT_EQ(copy.Cells[0].Borders[2].Width, 15);
    EXPECT_EQ(copy.Cells[2].QuickParFormat, 3u);
    EXPECT_EQ(copy.TableStartField, 9u);
    EXPECT_EQ(copy.HeadingRow, 1);
}

// Laying a table out must not make its rows differ from their saved images; cells dropped from a row leave
// their slots at the defaults.
TEST(TableRowImage, LayoutValuesAndDroppedCellsLeaveTheImageAlone) {
    TTableRow row;
    Fill(row);
    const TTableRowImage saved = row.GetImage();
    row.Ordinal = 4;
    row.PrevRow = 3;
    row.Cells[0].EffectiveTopBorder = 30;
    row.Cells[0].Borders[0].ResolvedTwips = 15;
    row.Cells[0].Borders[0].ResolvedPixels = 1;
    EXPECT_TRUE(DifferingWords(saved, row.GetImage()).empty());
    row.Cells[1].RightX = 2100;  // one field, one word
    EXPECT_EQ(DifferingWords(saved, row.GetImage()).size(), 1u);
    TTableRow fewer;
    Fill(fewer);
    fewer.SetCellCount(5);
    fewer.SetCellCount(2);
    TTableRow two;
    Fill(two);
    two.SetCellCount(2);
    EXPECT_TRUE(DifferingWords(fewer.GetImage(), two.GetImage()).empty());
}

TEST(TableRowImage, SettingAnImageKeepsTheLayoutsValues) {
    TTableRow row;
    Fill(row);
    row.Ordinal = 2;
    row.Cells[0].EffectiveBottomBorder = 20;
    TTableRowImage image = row.GetImage();
    image.Cells[0].RightX = 900;
    image.CellCount = 200;  // more than a row holds
    row.SetImage(image);
    EXPECT_EQ(row.Cells[0].RightX, 900);
    EXPECT_EQ(row.Ordinal, 2);
    EXPECT_EQ(row.Cells[0].EffectiveBottomBorder, 20);
    EXPECT_EQ(row.GetCellCount(), kMaxTableCells);
}

// The row's borders and shading and the cells' patterns and relative-width marks travel in the image, each field
// in words of its own: the undo record keeps only the words that change.
TEST(TableRowImage, RowBordersShadingAndCellPatternsTravelInTheImage) {
    const struct {
        const char* field;
        void (*set)(TTableRow&);
        size_t words;
    } cases[] = {
        {"row border", [](TTableRow& r) { r.Borders[rbInsideV] = {15, 1, 0x0000FF, 20}; }, 4},
        {"row back colour", [](TTableRow& r) { r.BackColor = 0xD9D9D9; }, 1},
        {"row pattern", [](TTableRow& r) { r.PatternColor = 0x00FFFF, r.Shading = 2500; }, 2},
        {"cell pattern", [](TTableRow& r) { r.Cells[1].PatternColor = 0xFF0000, r.Cells[1].Shading = 5000; }, 2},
        {"relative width", [](TTableRow& r) { r.Cells[2].RelativeWidth = 1; }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        TTableRow row, copy;
        Fill(row);
        const TTableRowImage before = row.GetImage();
        c.set(row);
        EXPECT_EQ(c.words, DifferingWords(before, row.GetImage()).size());
        copy.SetImage(row.GetImage());
        EXPECT_TRUE(DifferingWords(row.GetImage(), copy.GetImage()).empty());
        copy.SetImage(before);
        EXPECT_TRUE(DifferingWords(before, copy.GetImage()).empty());
    }
    TTableRow row;
    Fill(row);
    row.Borders[rbTop] = {30, 3, 0x0000FF, 0};
    row.Cells[0].Shading = 1250;
    row.Cells[0].RelativeWidth = 1;
    TTableRow copy;
    copy.SetImage(row.GetImage());
    EXPECT_EQ(3, copy.Borders[rbTop].Style);
    EXPECT_EQ(30, copy.Borders[rbTop].Width);
    EXPECT_EQ(1250, copy.Cells[0].Shading);
    EXPECT_EQ(1, copy.Cells[0].RelativeWidth);
}
