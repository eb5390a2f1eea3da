// Creating tables and turning them into text, through the dispatcher, each step undone and redone exactly.
#include <windows.h>

#include <gtest/gtest.h>

#include "document/paragraphs/Par.h"
#include "document/formatting/TabTable.h"
#include "editing/tables/TableConversion.h"
#include "editing/tables/TableTestSupport.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/Seam.h"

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

TEST_F(TableCreationTest, TextSplitsIntoCellsAtNoMoreSeparatorsThanColumnsAllow) {
    struct Case {
        const char* name;
        const char* text;
        int32_t columns, separator;
        std::vector<std::string> expected;  // the table's paragraphs, then the one after it
    };
    const Case cases[] = {
        {"commas, two columns", "a,b,c{2}", 2, 44, {"a{cell}", "b,c{cell}", "{row}", "{2}"}},
        {"commas, four columns", "a,b,c{2}", 4, 44, {"a{cell}", "b{cell}", "c{cell}", "{cell}", "{row}", "{2}"}},
        {"tabs, leading tabs of the last part go", "a{9}{9}{9}b{2}", 2, 9, {"a{cell}", "b{cell}", "{row}", "{2}"}},
        {"tabs between give empty cells", "a{9}{9}b{2}", 3, 9, {"a{cell}", "{cell}", "b{cell}", "{row}", "{2}"}},
        {"dashes count as hyphens", "a{13}b-c{2}", 3, 45, {"a{cell}", "b{cell}", "c{cell}", "{row}", "{2}"}},
        {"one column", "a,b{2}", 1, 44, {"a,b{cell}", "{row}", "{2}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Add(c.text);
        Select(0, 0, 0, doc->GetParLength(0) - 1);
        int32_t columns = c.columns, rows = 1, separator = c.separator;
        ASSERT_TRUE(RunChecked(eoTextToTable, {&columns, &rows, &separator}));
        const std::vector<std::string> texts = All();
        ASSERT_EQ(c.expected.size(), texts.size());
        for (size_t i = 0; i < texts.size(); ++i) {
            std::string text = texts[i];
            if (text.rfind("{row:", 0) == 0) text = "{row}";
            EXPECT_EQ(c.expected[i], text) << i;
        }
        const std::string shape = Shape();
        EXPECT_EQ(std::string(texts.size() - 2, 'c') + "r-", shape);
        ASSERT_NE(nullptr, doc->GetTableRow(0));
        EXPECT_EQ(c.columns, doc->GetTableRow(0)->GetCellCount());
    }
}

// Paragraphs as cells: three paragraphs in two columns give a full first row and a second row whose missing
// cell is empty; the selection and the caret are the new table.
TEST_F(TableCreationTest, ParagraphsBecomeCellsAndMissingCellsAreEmpty) {
    Add("before{2}");
    Add("one{2}");
    Add("two{2}");
    Add("three{2}");
    Add("after{2}");
    Select(1, 0, 3, 5);
    int32_t columns = 2, rows = 2, separator = kSeparatorParagraphs;
    ASSERT_TRUE(RunChecked(eoTextToTable, {&columns, &rows, &separator}));
    EXPECT_EQ("-ccrccr-", Shape());
    EXPECT_EQ("one{cell}", Text(1));
    EXPECT_EQ("two{cell}", Text(2));
    EXPECT_EQ("three{cell}", Text(4));
    EXPECT_EQ("{cell}", Text(5));
    EXPECT_EQ("after{2}", Text(7));
    EXPECT_EQ(1, doc->CaretPos.ParIndex);
    TDocRangeRec span{};
    doc->Selection->GetSpan(span);
    EXPECT_EQ(1, span.StartPos.ParIndex);
    EXPECT_EQ(6, span.EndPos.ParIndex);
}

// A selection ending inside a paragraph splits it there; text right below a table continues that table with its
// look, its boundaries spread over the new cell count.
TEST_F(TableCreationTest, TextRightBelowATableJoinsItWithItsLook) {
    TTableRow* above = AddRow({"x", "y"}, {1500, 4500});
    above->Height = -400;
    Add("a,b tail{2}");
    Select(3, 0, 3, 3);
    int32_t columns = 3, rows = 1, separator = 44;
    ASSERT_TRUE(RunChecked(eoTextToTable, {&columns, &rows, &separator}));
    EXPECT_EQ("ccrcccr-", Shape());
    EXPECT_EQ("a{cell}", Text(3));
    EXPECT_EQ("b{cell}", Text(4));
    EXPECT_EQ("{cell}", Text(5));
    EXPECT_EQ(" tail{2}", Text(7));
    const TTableRow* row = doc->GetTableRow(3);
    ASSERT_NE(nullptr, row);
    ASSERT_NE(above, row);
    EXPECT_EQ(-400, row->Height);
    EXPECT_EQ(1500, row->Cells[0].RightX);
    EXPECT_EQ(3000, row->Cells[1].RightX);
    EXPECT_EQ(4500, row->Cells[2].RightX);
}

TEST_F(TableCreationTest, TooManyColumnsAreRefusedWithTheMessage) {
    static std::string shown;
    shown.clear();
    TSeamScope<TAskUserServices> ask({[](const std::string& text, TMsgKind, uint16_t) {
        shown = text;
        return static_cast<int>(mrOK);
    }});
    Add("a,b{2}");
    Select(0, 0, 0, 3);
    int32_t columns = 64, rows = 1, separator = 44;
    EXPECT_FALSE(RunChecked(eoTextToTable, {&columns, &rows, &separator}));
    EXPECT_EQ(kTooManyColumnsMessage, shown);
}

// Tabs: one paragraph a row with tab stops at the old boundaries; paragraphs: one paragraph a cell at least.
TEST_F(TableCreationTest, TablesBecomeTextRowByRow) {
    struct Case {
        int32_t separator;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {kSeparatorTab, {"before{2}", "a{9}b{2}", "c{9}d{2}", "after{2}"}},
        {kSeparatorParagraphs, {"before{2}", "a{2}", "b{2}", "c{2}", "d{2}", "after{2}"}},
        {59, {"before{2}", "a;b{2}", "c;d{2}", "after{2}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.separator);
        TearDown();
        SetUp();
        Add("before{2}");
        AddRow({"a", "b"}, {2000, 4500});
        AddRow({"c", "d"}, {2000, 4500});
        Add("after{2}");
        Caret(4);
        int32_t separator = c.separator;
        ASSERT_TRUE(RunChecked(eoTableToText, {&separator}));
        EXPECT_EQ(c.expected, All());
        EXPECT_EQ(std::string(c.expected.size(), '-'), Shape());
        EXPECT_EQ(0, doc->TableRows.Count());
        if (c.separator == kSeparatorTab) {
            const TTabTable* tabs = TabManager().GetTable(doc->GetPar(1)->Format.TabTable);
            ASSERT_NE(nullptr, tabs);
            ASSERT_EQ(2, tabs->Count());
            EXPECT_EQ(2000, TabStopPosition(tabs->IntAt(0)));
            EXPECT_EQ(4500, TabStopPosition(tabs->IntAt(1)));
        }
    }
}

// A cell ending with a hyperlink: the format at its end is the text's outside the link, not underlined; the
// next cell's underlined text keeps its underline after the separator, and undo gives the row back exactly.
TEST_F(TableCreationTest, TheCellAfterAFieldKeepsItsFormat) {
    struct Case {
        int32_t separator;
        int32_t yAt;  // the next cell's first character in the joined paragraph
    };
    const Case cases[] = {{kSeparatorTab, 8}, {59, 8}, {kSeparatorParagraphs, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.separator);
        TearDown();
        SetUp();
        TField* link = NewField(fkField, ftHyperlink);
        AddRow({WithMarks("go [A<6=1>link]A", link), "<6=1>y<6=0>z"}, {2000, 4500});
        Add("after{2}");
        Caret(0);
        int32_t separator = c.separator;
        ASSERT_TRUE(RunChecked(eoTableToText, {&separator}));
        const int32_t par = c.separator == kSeparatorParagraphs ? 1 : 0;
        TCharFormatRec y, z;
        doc->GetPar(par)->GetFormatOfChar(c.yAt, y);
        doc->GetPar(par)->GetFormatOfChar(c.yAt + 1, z);
        EXPECT_EQ(1, y[cpUnderline]) << Text(par);
        EXPECT_EQ(0, z[cpUnderline]) << Text(par);
    }
}

// Selected whole rows only: the rest stays a table, normalised.
TEST_F(TableCreationTest, SelectedRowsBecomeTextAndTheRestStaysATable) {
    AddRow({"a", "b"}, {2000, 4000});
    AddRow({"c", "d"}, {2000, 4000});
    AddRow({"e", "f"}, {2000, 4000});
    Add("after{2}");
    Select(3, 0, 4, 2);
    ASSERT_EQ(tsRows, doc->GetTableSelType());
    int32_t separator = kSeparatorTab;
    ASSERT_TRUE(RunChecked(eoTableToText, {&separator}));
    EXPECT_EQ("ccr-ccr-", Shape());
    EXPECT_EQ("c{9}d{2}", Text(3));
}

// Below a table of four columns, a three-column one of nearly its width takes its outer edges and scales its
// inner ones; the same count takes the edges as they are; rows that differ, or widths far apart, stay.
TEST_F(TableCreationTest, ANewTableTakesTheColumnsOfTheTableAbove) {
    AddRow({"a", "b", "c", "d"}, {1000, 2000, 3000, 4000});
    TTableRow* first = AddRow({"e", "f", "g"}, {1200, 2500, 3800});
    TTableRow* second = AddRow({"h", "i", "j"}, {1200, 2500, 3800});
    Add("after{2}");
    first->LeftOffset = second->LeftOffset = 100;
    int32_t firstPar = 5;
    ASSERT_TRUE(RunChecked(eoAlignTableAbove, {&firstPar}));
    for (const TTableRow* row : {first, second}) {
        EXPECT_EQ(0, row->LeftOffset);
        EXPECT_EQ(4000 - MulDiv(2600, 4000, 3700), row->Cells[0].RightX);
        EXPECT_EQ(4000 - MulDiv(1300, 4000, 3700), row->Cells[1].RightX);
        EXPECT_EQ(4000, row->Cells[2].RightX);
    }
    second->Cells[0].RightX = 777;
    EXPECT_FALSE(RunChecked(eoAlignTableAbove, {&firstPar}));
}

TEST_F(TableCreationTest, AlignmentNeedsWidthsWithinATenth) {
    struct Case {
        int32_t ownRight, left;
        bool aligned;
    };
    const Case cases[] = {{4300, 0, true}, {4400, 0, false}, {3601, 0, true}, {3600, 0, false}, {100, 100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ownRight);
        TearDown();
        SetUp();
        AddRow({"a", "b"}, {2000, 4000});
        TTableRow* own = AddRow({"c", "d", "e"}, {c.left + 10, c.left + 20, c.ownRight});
        own->LeftOffset = c.left;
        Add("after{2}");
        int32_t firstPar = 3;
        EXPECT_EQ(c.aligned, RunChecked(eoAlignTableAbove, {&firstPar}));
    }
}

}  // namespace
