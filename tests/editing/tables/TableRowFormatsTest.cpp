// Row formats applied as images, and table normalisation.
#include <gtest/gtest.h>

#include "editing/tables/TableTestSupport.h"
#include "document/paragraphs/Par.h"
#include "editing/tables/NormalizeTable.h"
#include "editing/tables/TableRowFormats.h"

namespace {

class TableRowFormatsTest : public tabletest::TableFixture {
protected:
    // Three rows of two cells at 2000 and 4000, text "a".."f", then a paragraph after the table.
    void ThreeRows() {
        rows_[0] = AddRow({"a", "b"}, {2000, 4000});
        rows_[1] = AddRow({"c", "d"}, {2000, 4000});
        rows_[2] = AddRow({"e", "f"}, {2000, 4000});
        Add("after{2}");
    }
    bool Apply(const std::vector<TTableRow*>& rows, const std::vector<TTableRowImage>& images, int32_t align = -1) {
        TFormatRowsRec rec;
        rec.Rows = rows;
        rec.Images = images;
        rec.Alignment = align;
        rec.TablePar = 0;
        return RunChecked(eoFormatRows, {&rec});
    }
    TTableRow* rows_[3] = {};
};

// Boundaries moved by 1 or 2 twips next to an existing edge snap back onto it: nothing is recorded.
TEST_F(TableRowFormatsTest, SmallMovesNextToAnEdgeRecordNothing) {
    ThreeRows();
    for (int32_t delta : {1, 2, -1, -2, 3, -3}) {
        TTableRowImage image = rows_[1]->GetImage();
        image.Cells[0].RightX += delta;
        image.LeftOffset += delta;
        EXPECT_FALSE(Apply({rows_[1]}, {image})) << delta;
        EXPECT_EQ(2000, rows_[1]->Cells[0].RightX) << delta;
    }
    TTableRowImage moved = rows_[1]->GetImage();
    moved.Cells[0].RightX = 2004;
    EXPECT_TRUE(Apply({rows_[1]}, {moved}));
    EXPECT_EQ(2004, rows_[1]->Cells[0].RightX);
}

// A real change is one step; undo restores every row image, redo the new ones. An image claiming more cells than
// a row holds is cut to the row's limit.
TEST_F(TableRowFormatsTest, ChangesAreOneStepAndImagesAreTrustedNoFurtherThanTheRowLimit) {
    ThreeRows();
    TTableRowImage a = rows_[0]->GetImage(), b = rows_[2]->GetImage();
    a.Height = -500;
    a.Cells[1].BackColor = 0x00FF00;
    b.CellCount = 1000;
    for (int k = 2; k < kMaxTableCells; ++k) b.Cells[k].RightX = 4000 + 100 * k;
    const int steps = UndoCount();
    EXPECT_TRUE(Apply({rows_[0], rows_[2]}, {a, b}));
    EXPECT_EQ(steps + 1, UndoCount());
    EXPECT_EQ(-500, rows_[0]->Height);
    EXPECT_EQ(kMaxTableCells, rows_[2]->GetCellCount());
    b.CellCount = -5;
    EXPECT_TRUE(Apply({rows_[2]}, {b}));
    EXPECT_EQ(0, rows_[2]->GetCellCount());
}

// The row's own borders and shading, a cell's shading pattern and its relative-width mark are row formats like
// the others: one step, undone and redone whole (RunChecked compares every word of the images).
TEST_F(TableRowFormatsTest, RowBordersShadingAndCellPatternsAreOneUndoableStep) {
    ThreeRows();
    TTableRowImage image = rows_[1]->GetImage();
    image.Borders[rbInsideH] = {15, 1, 0x0000FF, 0};
    image.Borders[rbLeft] = {30, 3, static_cast<int32_t>(0xFF000000u), 0};
    image.BackColor = 0xD9D9D9;
    image.PatternColor = 0x00FFFF;
    image.Shading = 2500;
    image.Cells[0].RelativeWidth = 1;
    image.Cells[1].PatternColor = 0xFF0000;
    image.Cells[1].Shading = 5000;
    EXPECT_TRUE(Apply({rows_[1]}, {image}));
    EXPECT_EQ(15, rows_[1]->Borders[rbInsideH].Width);
    EXPECT_EQ(3, rows_[1]->Borders[rbLeft].Style);
    EXPECT_EQ(0xD9D9D9u, rows_[1]->BackColor);
    EXPECT_EQ(2500, rows_[1]->Shading);
    EXPECT_EQ(1, rows_[1]->Cells[0].RelativeWidth);
    EXPECT_EQ(5000, rows_[1]->Cells[1].Shading);
    doc->Undo(false);
    EXPECT_EQ(255, rows_[1]->Borders[rbInsideH].Style);
    EXPECT_EQ(255, rows_[1]->Borders[rbLeft].Style);
    EXPECT_EQ(0xFF000000u, rows_[1]->BackColor);
    EXPECT_EQ(0xFF000000u, rows_[1]->PatternColor);
    EXPECT_EQ(0, rows_[1]->Cells[0].RelativeWidth);
    EXPECT_EQ(0, rows_[1]->Cells[1].Shading);
    EXPECT_EQ(0xFF000000u, rows_[1]->Cells[1].PatternColor);
}

// With an alignment, the selected cells' paragraphs take it and the row ends keep their fixed format.
TEST_F(TableRowFormatsTest, AlignmentGoesToTheSelectedCellsOnly) {
    ThreeRows();
    Select(0, 0, 3, 1);  // a, b, the row end, c
    TTableRowImage image = rows_[0]->GetImage();
    image.Height = 700;
    EXPECT_TRUE(Apply({rows_[0]}, {image}, 2));
    for (int32_t p : {0, 1, 3}) EXPECT_EQ(2, doc->GetPar(p)->Format.Alignment) << p;
    EXPECT_NE(2, doc->GetPar(2)->Format.Alignment);
    EXPECT_NE(2, doc->GetPar(4)->Format.Alignment);
    Caret(7);  // f
    EXPECT_TRUE(Apply({rows_[0]}, {rows_[0]->GetImage()}, 1));
    EXPECT_EQ(1, doc->GetPar(7)->Format.Alignment);
    EXPECT_NE(1, doc->GetPar(6)->Format.Alignment);
}

TEST_F(TableRowFormatsTest, SpreadingGivesEqualWidthsWithinTheSpan) {
    struct Case {
        std::vector<int32_t> rights;
        int32_t left, first, last;
        std::vector<int32_t> expected;
    };
    const Case cases[] = {
        {{1000, 4000, 8000}, 0, 0, -1, {2667, 5333, 8000}}, {{1000, 4000, 8000}, 0, 1, 2, {1000, 4500, 8000}},
        {{333, 800, 1000}, 0, 0, 2, {333, 667, 1000}},  // MulDiv rounds each boundary to the nearest twip
        {{1000, 4000, 8000}, 0, 1, 1, {1000, 4000, 8000}},  {{1000, 4000, 8000}, 500, 0, 1, {2250, 4000, 8000}},
        {{1000, 4000, 8000}, 0, 2, 1, {1000, 4000, 8000}},
    };
    for (const Case& c : cases) {
        TTableRowImage image{};
        image.LeftOffset = c.left;
        image.CellCount = static_cast<int32_t>(c.rights.size());
        for (size_t k = 0; k < c.rights.size(); ++k) image.Cells[k].RightX = c.rights[k];
        const TTableRowImage spread = SpreadCellBoundaries(image, c.first, c.last);
        for (size_t k = 0; k < c.expected.size(); ++k) EXPECT_EQ(c.expected[k], spread.Cells[k].RightX) << k;
    }
}

// Rows of covered cells only go; a merge start left without continuation becomes an ordinary cell.
TEST_F(TableRowFormatsTest, NormalisingDropsFullyCoveredRowsAndEndsOrphanedMerges) {
    ThreeRows();
    rows_[1]->Cells[0].MergeFirst = rows_[1]->Cells[0].Merged = 1;
    for (TTableCell& cell : rows_[2]->Cells) cell.Merged = 1;
    rows_[2]->Cells[0].Borders[3].Width = 40;
    bool deleted = false;
    RunUndoable([&] { deleted = NormalizeTable(*doc, 0); });
    EXPECT_TRUE(deleted);
    EXPECT_EQ(7, doc->GetParCount());
    EXPECT_EQ("after{2}", Text(6));
    EXPECT_EQ(0, rows_[1]->Cells[0].MergeFirst);
    EXPECT_EQ(0, rows_[1]->Cells[0].Merged);
}

// A covered cell: under a merge and empty it takes the borders above; with text, or under nothing, it starts a
// merge of its own, which stays only when the row below continues it. A header row followed by a covered cell
// makes its row a header row; a header row under an ordinary row is one no more.
TEST_F(TableRowFormatsTest, NormalisingMendsCoveredCellsAndHeaderRows) {
    rows_[0] = AddRow({"a", "b", "c"}, {2000, 4000, 6000});
    rows_[1] = AddRow({"", "d", "x"}, {2000, 4000, 6000});
    rows_[2] = AddRow({"e", "", "y"}, {2000, 4000, 6000});
    TTableRow* last = AddRow({"g", "h", "i"}, {2000, 4000, 6000});
    Add("after{2}");
    rows_[0]->Cells[0].MergeFirst = rows_[0]->Cells[0].Merged = 1;
    rows_[0]->Cells[0].Borders[0].Width = 30;
    rows_[1]->Cells[0].Merged = 1;  // empty, under the merge start
    rows_[1]->Cells[0].Borders[3].Width = 25;
    rows_[1]->Cells[1].Merged = 1;                          // text, under an ordinary cell: starts a merge
    rows_[2]->Cells[1].Merged = 1;                          // empty, continues it
    last->Cells[2].MergeFirst = last->Cells[2].Merged = 1;  // nothing below continues it
    rows_[0]->HeadingRow = 1;
    last->HeadingRow = 1;
    rows_[1]->DefaultInsets[0] = 50;
    RunUndoable([&] { EXPECT_FALSE(NormalizeTable(*doc, 5)); });
    EXPECT_EQ(25, rows_[0]->Cells[0].Borders[3].Width);  // the bottom border of the merge's last cell
    EXPECT_EQ(30, rows_[1]->Cells[0].Borders[0].Width);  // the borders of the cell above
    EXPECT_EQ(25, rows_[1]->Cells[0].Borders[3].Width);
    EXPECT_EQ(1, rows_[1]->Cells[1].MergeFirst);
    EXPECT_EQ(1, rows_[1]->Cells[1].Merged);
    EXPECT_EQ(0, last->Cells[2].MergeFirst);
    EXPECT_EQ(0, last->Cells[2].Merged);
    EXPECT_EQ(0, rows_[1]->DefaultInsets[0]);
    EXPECT_EQ(1, rows_[1]->HeadingRow);  // the merge from the header row continues into it
    EXPECT_EQ(1, rows_[2]->HeadingRow);
    EXPECT_EQ(1, last->HeadingRow);  // under a header row it stays one
    rows_[2]->HeadingRow = 0;
    rows_[2]->Cells[1].Merged = 0;
    RunUndoable([&] { NormalizeTable(*doc, 5); });
    EXPECT_EQ(0, last->HeadingRow);
}

// While the command's own normalisation is pending, normalising does nothing.
TEST_F(TableRowFormatsTest, NormalisingWaitsWhileTheCommandHoldsIt) {
    ThreeRows();
    for (TTableCell& cell : rows_[2]->Cells) cell.Merged = 1;
    TStateFlagScope waits(*doc, sfTableNormalizeWaits, true);
    EXPECT_FALSE(NormalizeTable(*doc, 0));
    EXPECT_EQ(10, doc->GetParCount());
}

}  // namespace
