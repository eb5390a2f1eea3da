// Table selections: cell x ranges, row numbers, cell blocks, splitting at rows, widening to cells and the kind
// of table selection.
#include <gtest/gtest.h>

#include "document/ViewDocSupport.h"

using viewtest::Range;
using viewtest::SetRanges;
using viewtest::Str;

namespace {

// Checks cell geometry and selection shaping against a three-row table document that is built anew
// for each test, so a test may change rows or the selection freely. Ranges read
// paragraph:character at both ends. The row ends are paragraphs 6, 11 and 16, and the second cell
// of the first row holds paragraphs 2 and 3, which is why it spans 2:0-3:3. The doc reference is
// bound through t, so t has to be declared before it.
class CellBlockFixture : public testing::Test {
protected:
    viewtest::TTableDoc t;
    TDoc& doc = *t.doc;
};

}  // namespace

TEST_F(CellBlockFixture, CellXRangesComeFromTheRowsCells) {
    struct Case {
        int32_t par, left, right;
    };
    const Case cases[] = {
        {1, 0, 1000}, {2, 1000, 2000}, {3, 1000, 2000}, {5, 3000, 4000}, {9, 2000, 3000},
        {6, kCellXNone, kCellXNone},  // the row end lies past the cells
        {0, kCellXNone, kCellXNone},  // outside the table
    };
    for (const Case& c : cases) {
        int32_t left = 0, right = 0;
        doc.GetCellXRange(c.par, left, right);
        EXPECT_EQ(left, c.left) << c.par;
        EXPECT_EQ(right, c.right) << c.par;
    }
    t.rows[1]->LeftOffset = -120;
    int32_t left = 0, right = 0;
    doc.GetCellXRange(7, left, right);
    EXPECT_EQ(left, -120);
    // Paragraph 9 is the row's third cell, so a count of two leaves it without edges.
    t.rows[1]->SetCellCount(2);  // a row with fewer cells than paragraphs
    doc.GetCellXRange(9, left, right);
    EXPECT_EQ(left, kCellXNone);
}

TEST_F(CellBlockFixture, RowNumbersCountTheRowsAbove) {
    const int32_t cases[][2] = {{1, 0}, {3, 0}, {6, 0}, {7, 1}, {11, 1}, {12, 2}, {16, 2}};
    for (const auto& c : cases) EXPECT_EQ(doc.GetRowNumber(c[0]), c[1]) << c[0];
}

TEST_F(CellBlockFixture, CellBlockTakesTheCellsOfTheColumnSpanInTheRows) {
    TDocRangeRec table;
    doc.GetTableRange(1, table);
    struct Case {
        int32_t firstRow, lastRow, left, right;
        const char* block;
    };
    // One range comes back per cell. The span 1000 to 3000 takes the second and third cells:
    // 2:0-3:3 and 4:0-4:2 in row 0, then 8 and 9 in row 1. kUndefined as the last row runs to the
    // table's end, and as the first row it starts at the top.
    const Case cases[] = {
        {0, 1, 1000, 3000, "2:0-3:3, 4:0-4:2, 8:0-8:2, 9:0-9:2"},
        {0, 1, 998, 3002, "2:0-3:3, 4:0-4:2, 8:0-8:2, 9:0-9:2"},  // edges within 3 twips count as equal
        {1, kUndefined, 3000, 4000, "10:0-10:2, 15:0-15:2"},
        {kUndefined, 0, 0, 1000, "1:0-1:2"},
        {2, 2, 5000, 6000, "0:0-0:0"},  // no cell there: the one empty range
    };
    for (const Case& c : cases) {
        TCompoundFragment* block = doc.GetCellBlock(table, c.firstRow, c.lastRow, c.left, c.right);
        EXPECT_EQ(Str(*block), c.block) << c.firstRow << " " << c.left;
        ReleaseFragment(block);
    }
}

TEST_F(CellBlockFixture, SplittingAtRowsLeavesOutRowEnds) {
    struct Case {
        TDocRangeRec range;
        const char* parts;
    };
    // Each row end cuts the range: the part before paragraph 6 stops at the end of paragraph 5,
    // and the next starts at 7:0.
    const Case cases[] = {
        {Range(0, 0, 17, 3), "0:0-0:7, 1:0-5:2, 7:0-10:2, 12:0-15:2, 17:0-17:3"},
        {Range(4, 1, 8, 1), "4:1-5:2, 7:0-8:1"},
        {Range(6, 0, 6, 1), "6:0-6:0"},  // only a row end: nothing
        {Range(2, 0, 2, 2), "2:0-2:2"},
    };
    for (const Case& c : cases) {
        TPooledFragment list;
        *list->GetRange(0) = c.range;
        TCompoundFragment* parts = doc.SplitFragmentAtRows(*list);
        EXPECT_EQ(Str(*parts), c.parts) << Str(c.range);
        ReleaseFragment(parts);
    }
}

TEST_F(CellBlockFixture, ExpandToCellsWidensSplitsAndMerges) {
    TPooledFragment list;
    SetRanges(*list, {Range(2, 1, 2, 2)});
    doc.ExpandToCells(*list);
    EXPECT_EQ(Str(*list), "2:0-3:3");
    SetRanges(*list, {Range(1, 1, 4, 1)});
    doc.ExpandToCells(*list);
    EXPECT_EQ(Str(*list), "1:0-1:2, 2:0-3:3, 4:0-4:2");
    // Both ranges lie in one two-paragraph cell, so they widen to the same range and must merge.
    SetRanges(*list, {Range(2, 0, 2, 1), Range(3, 0, 3, 1)});
    doc.ExpandToCells(*list);
    EXPECT_EQ(Str(*list), "2:0-3:3");
}

TEST_F(CellBlockFixture, TableSelectionTypes) {
    struct Case {
        std::initializer_list<TDocRangeRec> selection;
        int type;
    };
    // Reaching into a row end, as 1:0-6:1 does, turns a cell selection into rows; running from the
    // first row through the last row end makes it the table.
    const Case cases[] = {
        {{Range(0, 0, 0, 0)}, tsNone},
        {{Range(2, 1, 2, 2)}, tsNone},  // text inside one cell
        {{Range(0, 0, 4, 1)}, tsNone},  // starts outside the table
        {{Range(1, 0, 4, 2), Range(7, 0, 9, 2)}, tsCells},
        {{Range(2, 0, 3, 3)}, tsCells},
        {{Range(1, 0, 6, 1)}, tsRows},
        {{Range(7, 0, 16, 1)}, tsRows},
        {{Range(1, 0, 16, 1)}, tsTable},
    };
    for (const Case& c : cases) {
        SetRanges(*doc.Selection, c.selection);
        EXPECT_EQ(doc.GetTableSelType(), c.type) << Str(*doc.Selection);
    }
}
