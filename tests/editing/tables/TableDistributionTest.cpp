// Distributing rows (measured on the pages) and columns evenly.
#include <gtest/gtest.h>

#include "editing/tables/TableTestSupport.h"
#include "document/paragraphs/Par.h"
#include "editing/tables/TableDistribution.h"

namespace {

class TableDistributionTest : public tabletest::TableFixture {};

// Heights 300, 600 and 900 with short text become 600 each; an exact height stays exact.
TEST_F(TableDistributionTest, RowsTakeTheMeanHeight) {
    Add("before{2}");
    TTableRow* a = AddRow({"a"}, {3000});
    TTableRow* b = AddRow({"b"}, {3000});
    TTableRow* c = AddRow({"c"}, {3000});
    Add("after{2}");
    a->Height = -300;
    b->Height = 600;
    c->Height = 900;
    Caret(1);
    const std::vector<TRowHeights> measured = MeasureRowHeights(*doc, 1, {a, b, c});
    ASSERT_EQ(3u, measured.size());
    EXPECT_EQ(300, measured[0].Height);
    EXPECT_EQ(1, measured[0].Parts);
    EXPECT_EQ(900, measured[2].Height);
    ASSERT_TRUE(RunChecked(eoDistributeRows));
    EXPECT_EQ(-600, a->Height);
    EXPECT_EQ(600, b->Height);
    EXPECT_EQ(600, c->Height);
    EXPECT_FALSE(RunChecked(eoDistributeRows)) << "already even";
}

// Content taller than the mean wins.
TEST_F(TableDistributionTest, NoRowGetsLessThanTheTallestContent) {
    TTableRow* a = AddRow({"a"}, {3000});
    TTableRow* b = AddRow({"b"}, {3000});
    Add("after{2}");
    Add("x{2}");
    a->Height = 100;
    b->Height = 100;
    Caret(0);
    const std::vector<TRowHeights> measured = MeasureRowHeights(*doc, 0, {a, b});
    ASSERT_EQ(1, measured[0].Parts);
    const int32_t content = static_cast<int32_t>(measured[0].Content);
    ASSERT_GT(content, 100);
    ASSERT_TRUE(RunChecked(eoDistributeRows));
    EXPECT_EQ(std::max<int64_t>(content, measured[1].Content), a->Height);
}

// A table under a collapsed heading is on no page: there is nothing to share out, and nothing is recorded.
TEST_F(TableDistributionTest, RowsThatNoPageShowsAreLeftAlone) {
    TParFormatRec heading = DefaultParFormat;
    heading.OutlineLevel = 0;
    heading.Collapsed = 1;
    Add("head{2}", stMain, heading);
    TTableRow* a = AddRow({"a"}, {3000});
    TTableRow* b = AddRow({"b"}, {3000});
    Add("body{2}");
    heading.Collapsed = 0;
    Add("next{2}", stMain, heading);
    a->Height = 300;
    b->Height = 900;
    Caret(1);
    const std::vector<TRowHeights> measured = MeasureRowHeights(*doc, 1, {a, b});
    EXPECT_EQ(0, measured[0].Parts);
    EXPECT_FALSE(RunChecked(eoDistributeRows));
    EXPECT_EQ(300, a->Height);
    EXPECT_EQ(900, b->Height);
}

// With a selection only the rows holding the ends of its ranges change.
TEST_F(TableDistributionTest, OnlyTheSelectedRowsChange) {
    TTableRow* a = AddRow({"a"}, {3000});
    TTableRow* b = AddRow({"b"}, {3000});
    TTableRow* c = AddRow({"c"}, {3000});
    Add("after{2}");
    a->Height = 400;
    b->Height = 800;
    c->Height = 2000;
    Select(0, 0, 2, 1);
    ASSERT_TRUE(RunChecked(eoDistributeRows));
    EXPECT_EQ(600, a->Height);
    EXPECT_EQ(600, b->Height);
    EXPECT_EQ(2000, c->Height);
}

// Cells of widths 1000, 3000 and 4000 share 8000 twips; a selected block spreads only its cells; boundaries not
// laid out yet stay as they are.
TEST_F(TableDistributionTest, ColumnsShareTheirSpanEvenly) {
    TTableRow* a = AddRow({"a", "b", "c"}, {1000, 4000, 8000});
    TTableRow* b = AddRow({"d", "e", "f"}, {1000, 4000, 8000});
    TTableRow* c = AddRow({"g", "h", "i"}, {333, 800, 1000});
    Add("after{2}");
    Caret(0);
    ASSERT_TRUE(RunChecked(eoDistributeColumns));
    for (const TTableRow* row : {a, b}) {
        EXPECT_EQ(2667, row->Cells[0].RightX);
        EXPECT_EQ(5333, row->Cells[1].RightX);
        EXPECT_EQ(8000, row->Cells[2].RightX);
    }
    EXPECT_EQ(333, c->Cells[0].RightX);  // each boundary to the nearest twip: widths 333, 334, 333
    EXPECT_EQ(667, c->Cells[1].RightX);
    EXPECT_EQ(1000, c->Cells[2].RightX);
    a->Cells[0].RightX = b->Cells[0].RightX = 1000;
    a->Cells[1].RightX = b->Cells[1].RightX = 2000;
    TDocRangeRec top{}, bottom{};
    SetDocRange(1, 0, 2, 2, top);  // cells 1 and 2 of the first two rows
    SetDocRange(5, 0, 6, 2, bottom);
    doc->Selection->Clear();
    doc->Selection->Add(top);
    doc->Selection->Add(bottom);
    SetDocPos(6, 2, doc->CaretPos);
    ASSERT_TRUE(RunChecked(eoDistributeColumns));
    for (const TTableRow* row : {a, b}) {
        EXPECT_EQ(1000, row->Cells[0].RightX);
        EXPECT_EQ(4500, row->Cells[1].RightX);
        EXPECT_EQ(8000, row->Cells[2].RightX);
    }
    c->Cells[1].RightX = kUndefinedCellValue;
    Select(8, 0, 10, 2);
    EXPECT_FALSE(RunChecked(eoDistributeColumns));
}

}  // namespace
