// Tables of the clipboard HTML reader: the column widths worked out at a table's end, the wrap after 63 cells,
// row spans as merged continuation cells, spans from markup clamped, and markup without end tags.
#include <gtest/gtest.h>

#include "HtmlTablesSupport.h"
#include "formats/html/HtmlTables.h"

namespace htmltablestest {

using namespace htmltest;

namespace {

// In the cases below a cell without a width of its own, or a width that was refused.
constexpr int32_t U = kUndefined;

TEST(HtmlColumnWidths, PercentagesLengthsAndTheRestShared) {
    struct Case {
        const char* name;
        // A cell is its width and the number of columns it spans. A negative width is a
        // percentage, a positive one a length in twips.
        std::vector<std::vector<THtmlCellWidth>> rows;
        // A negative table width is a percentage of the available one: -50 of 9,000 gives 4,500,
        // which three free columns share as 1,500 each.
        int32_t tableWidth, availWidth;
        std::vector<int32_t> expected;
    };
    // Defined columns are served first and the free ones share what is left. In 6,000 twips, 30 %
    // is 1,800, so its two columns get 900 each and the free one 4,200. When 4,000 and 50 % of
    // 8,000 use up everything, the free column still gets 180, so the columns together may be
    // wider than the table.
    const std::vector<Case> cases = {
        {"50 % with three free columns in 9,000", {{{U, 1}, {U, 1}, {U, 1}}}, -50, 9000, {1500, 1500, 1500}},
        {"30 % over two columns in 6,000", {{{-30, 2}, {U, 1}}}, 6000, 9000, {900, 900, 4200}},
        {"defined columns take the whole width", {{{4000, 1}, {-50, 1}, {U, 1}}}, 8000, 9000, {4000, 4000, 180}},
        {"twips wider than the room", {{{U, 1}, {U, 1}}}, 20000, 9000, {4500, 4500}},
        {"more than 100 % counts as 100 %", {{{U, 1}}}, -400, 9000, {9000}},
        {"columns beyond the first row have no width",
         {{{3000, 1}}, {{U, 1}, {U, 1}, {U, 1}}},
         -100,
         9000,
         {3000, 3000, 3000}},
        {"a length shared by its span", {{{3000, 3}}}, -100, 9000, {1000, 1000, 1000}},
        {"no cell at all", {{}}, -100, 9000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, HtmlColumnWidths(c.rows, c.tableWidth, c.availWidth));
    }
}

TEST(HtmlColumnWidths, WidthsFromMarkupStayBounded) {
    // A percentage of millions and a length of a billion twips give columns no wider than a page can be.
    const auto widths = HtmlColumnWidths({{{-2000000000, 1}, {2000000000, 1}, {U, 1}}}, -100, 12240);
    // The size is checked first, so a result with no columns cannot pass by leaving the loop
    // without work. A product such as 2,000,000,000 * 12,240 does not fit 32 bits, and a wrapped
    // value could come out negative, hence the lower bound. 31,680 twips are 22 inches.
    ASSERT_EQ(3u, widths.size());
    for (int32_t w : widths) {
        EXPECT_GE(w, 0);
        EXPECT_LE(w, 31680);
    }
}

// A percentage is taken from the number and a length from the twips, so 30.4 % gives -30 and a
// length whose twips are undefined gives no width, whatever its number. Zero and negative
// percentages give none either, as a stored value of zero or above would not read as a percentage.
TEST(HtmlWidth, PercentagesBecomeNegativeAndLengthsTwips) {
    struct Case {
        bool percent;
        double number;
        int32_t twips;
        int32_t expected;
    };
    for (const Case& c : {Case{true, 30.4, U, -30}, Case{true, 0, U, U}, Case{true, -5, U, U},
                          Case{false, 100, 1500, 1500}, Case{false, 0, 0, U}, Case{false, 3, U, U}}) {
        int32_t width = U;
        ApplyHtmlWidth(width, c.percent, c.number, c.twips);
        EXPECT_EQ(c.expected, width) << c.number;
    }
}

std::string Cells(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "<td>" + std::to_string(i) + "</td>";
    return s;
}

// A row holds at most 63 cells, so 70 cells become rows of 63 and 7. No cell is dropped, and both
// rows are in the document's TableRows.
TEST(HtmlTables, SeventyCellsWrapIntoRowsOf63And7) {
    auto r = ReadHtml("<table><tr>" + Cells(70) + "</tr></table>");
    ASSERT_TRUE(r.Ok);
    const auto rows = RowsInOrder(*r.Doc);
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ(63, rows[0]->GetCellCount());
    EXPECT_EQ(7, rows[1]->GetCellCount());
    EXPECT_TRUE(r.Doc->GetStateFlag(66));  // tables to fix up after loading
    EXPECT_EQ(2, r.Doc->TableRows.Count());
}

// The second row has one td in the markup but two cells in the document: the continuation takes
// the first column and pushes "c" into the second.
TEST(HtmlTables, ARowSpanGivesAMergedContinuationWithTheSpanningCellsBottomBorder) {
    auto r = ReadHtml(
        "<table><tr><td rowspan=\"2\" style=\"border-bottom: 3px solid red\">a</td><td>b</td></tr>"
        "<tr><td>c</td></tr></table>");
    ASSERT_TRUE(r.Ok);
    const auto rows = RowsInOrder(*r.Doc);
    ASSERT_EQ(2u, rows.size());
    ASSERT_EQ(2, rows[0]->GetCellCount());
    ASSERT_EQ(2, rows[1]->GetCellCount());
    const TTableCell& spanning = rows[0]->Cells[0];
    // The spanning cell carries both marks and the cell below only Merged, which is how the start
    // of a merge is told from its continuation.
    EXPECT_EQ(1, spanning.MergeFirst);
    EXPECT_EQ(1, spanning.Merged);
    const TTableCell& below = rows[1]->Cells[0];
    EXPECT_EQ(0, below.MergeFirst);
    EXPECT_EQ(1, below.Merged);
    // Borders[3] is the bottom side. The merged block ends at the continuation, so the border
    // given to the spanning cell has to be there too.
    EXPECT_EQ(spanning.Borders[3].Style, below.Borders[3].Style);
    EXPECT_EQ(spanning.Borders[3].Color, below.Borders[3].Color);
    EXPECT_EQ(spanning.Borders[3].Width, below.Borders[3].Width);
    EXPECT_EQ(0, rows[1]->Cells[1].Merged);
    // Both rows end at the same right edge; "c" stands in the second cell of its row.
    EXPECT_EQ(rows[0]->Cells[1].RightX, rows[1]->Cells[1].RightX);
    EXPECT_EQ(rows[0]->Cells[0].RightX, rows[1]->Cells[0].RightX);
}

// With the span in the last column no later td comes to trigger the continuation, so it has to be
// added when the row ends. The second and third rows each have one td and still get two cells.
TEST(HtmlTables, ARowSpanAfterTheLastCellAddsContinuationsAtTheRowsEnd) {
    auto r = ReadHtml(
        "<table><tr><td>a</td><td rowspan=3>b</td></tr><tr><td>c</td></tr><tr><td>d</td></tr>"
        "</table>");
    ASSERT_TRUE(r.Ok);
    const auto rows = RowsInOrder(*r.Doc);
    ASSERT_EQ(3u, rows.size());
    for (int i = 1; i < 3; ++i) {
        ASSERT_EQ(2, rows[i]->GetCellCount()) << i;
        EXPECT_EQ(1, rows[i]->Cells[1].Merged) << i;
    }
}

TEST(HtmlTables, WidthsComeFromTheFirstRowAndTheTablesWidth) {
    // 400 px = 6,000 twips; the first cell takes 30 % over two columns, the third column the rest.
    auto r = ReadHtml(
        "<table width=\"400\"><tr><td colspan=\"2\" width=\"30%\">a</td><td>b</td></tr>"
        "<tr><td>c</td><td>d</td><td>e</td></tr></table>");
    ASSERT_TRUE(r.Ok);
    const auto rows = RowsInOrder(*r.Doc);
    ASSERT_EQ(2u, rows.size());
    ASSERT_EQ(2, rows[0]->GetCellCount());
    // RightX is the distance to the cell's right edge, not its width: the spanning cell ends at 2
    // * 900 = 1,800 and the last at 1,800 + 4,200 = 6,000. The second row names no widths and
    // takes the same columns, so its edges are 900, 1,800 and 6,000.
    EXPECT_EQ(1800, rows[0]->Cells[0].RightX);
    EXPECT_EQ(6000, rows[0]->Cells[1].RightX);
    ASSERT_EQ(3, rows[1]->GetCellCount());
    EXPECT_EQ(900, rows[1]->Cells[0].RightX);
    EXPECT_EQ(1800, rows[1]->Cells[1].RightX);
    EXPECT_EQ(6000, rows[1]->Cells[2].RightX);
}

// A wide colspan stays one cell and adds none to its row, so the first row keeps two cells in
// every case. A rowspan of 0 or "2x" does not reach the next row, which then holds just "c", while
// the huge one puts a continuation before it.
TEST(HtmlTables, HugeAndBrokenSpansAreClamped) {
    struct Case {
        const char* attrs;
        int32_t firstRowCells, secondRowCells;
        uint8_t merged;
    };
    const std::vector<Case> cases = {
        {"colspan=\"2147483647\"", 2, 1, 0},  // 63 columns, not two thousand million
        {"colspan=\"-4\" rowspan=\"0\"", 2, 1, 0},
        {"rowspan=\"99999999\"", 2, 2, 1},  // clamped, still a span over the next row
        {"colspan=\"x\" rowspan=\"2x\"", 2, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attrs);
        auto r =
            ReadHtml(std::string("<table><tr><td ") + c.attrs + ">a</td><td>b</td></tr><tr><td>c</td></tr></table>");
        ASSERT_TRUE(r.Ok);
        const auto rows = RowsInOrder(*r.Doc);
        ASSERT_EQ(2u, rows.size());
        EXPECT_EQ(c.firstRowCells, rows[0]->GetCellCount());
        EXPECT_EQ(c.secondRowCells, rows[1]->GetCellCount());
        EXPECT_EQ(c.merged, rows[1]->Cells[0].Merged);
        // The bound is 63 columns of the greatest width, 63 * 31,680 = 1,995,840 twips, far from
        // the limit of 32 bits.
        for (const TTableRow* row : rows)
            for (const TTableCell& cell : row->Cells) EXPECT_LE(cell.RightX, 63 * 31680);
    }
}

// Without a paragraph between them, the rows of both tables would follow each other directly and
// could not be told apart from one table.
TEST(HtmlTables, TwoTablesInARowGetAnEmptyParagraphBetween) {
    auto r = ReadHtml("<table><tr><td>a</td></tr></table><table><tr><td>b</td></tr></table>");
    ASSERT_TRUE(r.Ok);
    // a | row end | (empty) | b | row end
    int gap = -1;
    // The gap is the first paragraph outside a table right after one inside. The loop stops one
    // short of the end, so the paragraph after the gap exists, and gap stays -1 when there is
    // none.
    for (int32_t i = 0; i + 1 < r.Doc->GetParCount(); ++i)
        if (gap < 0 && !r.Doc->GetPar(i)->Format.InTable && i > 0 && r.Doc->GetPar(i - 1)->Format.InTable) gap = i;
    ASSERT_GT(gap, 0);
    EXPECT_EQ(L"", ParText(*r.Doc, gap));
    EXPECT_TRUE(r.Doc->GetPar(gap + 1)->Format.InTable);
    EXPECT_EQ(2u, RowsInOrder(*r.Doc).size());
}

// The tokeniser leaves the later cells and rows as children of the first td, but the document must
// have them side by side, with two and three cells.
TEST(HtmlTables, CellsAndRowsWithoutEndTagsEndWhenTheNextBegins) {
    auto r = ReadHtml("<table><tr><td>a<td>b<tr><td>c<td>d<td>e</table><p>after</p>");
    ASSERT_TRUE(r.Ok);

    const auto rows = RowsInOrder(*r.Doc);
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ(2, rows[0]->GetCellCount());
    EXPECT_EQ(3, rows[1]->GetCellCount());
    const auto texts = Texts(*r.Doc);
    // The whole paragraph must equal "after", so the text behind the table neither joins the last
    // cell nor is lost.
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), L"after"));
    for (const wchar_t* cell : {L"a", L"b", L"c", L"d", L"e"}) {
        bool found = false;
        for (const auto& t : texts) found = found || t.find(cell) != std::wstring::npos;
        EXPECT_TRUE(found) << cell;
    }
}

// The inner table adds no row and no cell of its own. Its text must still lie in the outer cell,
// so the paragraph starting with "in" has to be marked as in a table.
TEST(HtmlTables, ATableInACellBecomesPlainParagraphsOfThatCell) {
    auto r = ReadHtml("<table><tr><td>out<table><tr><td>in</td></tr></table></td></tr></table>");
    ASSERT_TRUE(r.Ok);
    const auto rows = RowsInOrder(*r.Doc);
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ(1, rows[0]->GetCellCount());
    bool inside = false;
    for (int32_t i = 0; i < r.Doc->GetParCount(); ++i)
        if (ParText(*r.Doc, i).find(L"in") == 0) inside = r.Doc->GetPar(i)->Format.InTable != 0;
    EXPECT_TRUE(inside);
}

}  // namespace

}  // namespace htmltablestest
