// Creating tables and turning them into text, through the dispatcher, each step undone and redone exactly.
#include <gtest/gtest.h>

#include "TableTestSupport.h"
#include "document/Par.h"
#include "editing/tables/TableConversion.h"

namespace {

class TableCreationTest : public tabletest::TableFixture {
protected:
    bool Insert(int32_t rows, int32_t columns, int32_t noBreak = 0) {
        return RunChecked(eoInsertEmptyTable, {&rows, &columns, &noBreak, nullptr});
    }
    std::vector<std::string> All() const {
        std::vector<std::string> texts;
        for (int32_t i = 0; i < doc->GetParCount(); ++i) texts.push_back(Text(i));
        return texts;
    }
    // "c" a cell paragraph, "r" a row end, "-" a paragraph outside tables.
    std::string Shape() const {
        std::string s;
        for (int32_t i = 0; i < doc->GetParCount(); ++i) {
            const TPar* par = doc->GetPar(i);
            s += par->Format.InTable == 0 ? '-' : doc->IsRowEndPar(i) ? 'r' : 'c';
        }
        return s;
    }
};

// In the middle of a paragraph: the paragraph is split and 8 paragraphs (3 cells and a row end a row) stand
// between its halves; the caret is in the first cell.
TEST_F(TableCreationTest, ATableInsertedMidParagraphSplitsIt) {
    Add("before{2}");
    Add("hello world{2}");
    Caret(1, 5);
    ASSERT_TRUE(Insert(2, 3));
    EXPECT_EQ("--cccrcccr-", Shape());
    EXPECT_EQ("hello{2}", Text(1));
    EXPECT_EQ("{cell}", Text(2));
    EXPECT_EQ(" world{2}", Text(10));
    TTableRow* row = doc->GetTableRow(2);
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(3, row->GetCellCount());
    EXPECT_EQ(5000, row->RelativeWidth);
    EXPECT_EQ(108, row->DefaultInsets[0]);
    EXPECT_EQ(108, row->DefaultInsets[2]);
    EXPECT_EQ(10, row->Cells[1].Borders[2].Width);
    EXPECT_EQ(1, row->Cells[1].Borders[2].Style);
    EXPECT_NE(row, doc->GetTableRow(6));
    EXPECT_EQ(2, doc->TableRows.Count());
    EXPECT_EQ(2, doc->CaretPos.ParIndex);
    EXPECT_EQ(0, doc->CaretPos.CharIndex);
}

// Directly below a table an empty paragraph keeps the two apart; at the start of a paragraph nothing is split;
// columns are held to 1..63.
TEST_F(TableCreationTest, TablesNeverJoinAndColumnsStayWithinARow) {
    AddRow({"a"}, {2000});
    Add("text{2}");
    Caret(2, 0);
    ASSERT_TRUE(Insert(1, 1));
    EXPECT_EQ("cr-cr-", Shape());
    EXPECT_EQ("{2}", Text(2));
    EXPECT_EQ("text{2}", Text(5));
    Caret(5, 0);
    ASSERT_TRUE(Insert(1, 500));
    ASSERT_EQ(71, doc->GetParCount());  // an empty paragraph after the table, 63 cells and a row end
    ASSERT_NE(nullptr, doc->GetTableRow(6));
    EXPECT_EQ(kMaxTableCells, doc->GetTableRow(6)->GetCellCount());
    EXPECT_EQ("text{2}", Text(70));
    Caret(70, 0);
    ASSERT_TRUE(Insert(0, 0)) << "one row of one cell";
    ASSERT_NE(nullptr, doc->GetTableRow(71));
    EXPECT_EQ(1, doc->GetTableRow(71)->GetCellCount());
    EXPECT_EQ("text{2}", Text(73));
}

// Inside a cell no table is made.
TEST_F(TableCreationTest, NoTableInsideACell) {
    AddRow({"a", "b"}, {2000, 4000});
    Add("after{2}");
    Caret(1, 0);
    EXPECT_FALSE(Insert(2, 2));
}

}  // namespace
