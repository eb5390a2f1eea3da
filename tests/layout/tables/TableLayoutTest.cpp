// Table layout: rows into cell boxes across pages, rows that may not split, heading rows, vertical merges, shared
// border widths, alignment, layout again, and damaged tables. Lines come from the fixed builder
// (LayoutTestSupport.h): ten characters and 240 twips each; cells have no insets or borders unless a test sets
// them, so a row of one-line cells is 240 twips high.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "layout/LayoutTestSupport.h"
#include "document/formatting/BorderSet.h"
#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "document/shapes/Shape.h"
#include "foundation/List.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/tables/TableLayout.h"

using namespace layouttest;

namespace {

constexpr int32_t kCellWidth = 2000;
constexpr int32_t kTextWidth = kPageWidth - 2 * kMargin;

class TableLayout : public FlowFixture {
public:
    void SetUp() override {
        FlowFixture::SetUp();
        InstallTableLayout();
    }

    TPar* AddTablePar(const std::string& notation) {
        TPar* par = AddPar(notation);
        par->Format = DefaultTableParFormat;
        return par;
    }
    // A row whose cells hold the given numbers of lines (at least 1), 2000 twips wide each.
    TTableRow* AddRow(std::initializer_list<int> cellLines) {
        auto* row = new TTableRow;
        row->SetCellCount(static_cast<int32_t>(cellLines.size()));
        for (size_t c = 0; c < cellLines.size(); ++c) row->Cells[c].RightX = kCellWidth * static_cast<int32_t>(c + 1);
        doc->TableRows.Add(row);
        for (int lines : cellLines) AddTablePar(LinesOfText(lines) + "{cell}");
        AddTablePar("{row:" + std::to_string(row->Handle()) + "}");
        return row;
    }
    // The first paragraph of cell c of the row (each cell holds one paragraph).
    TPar* CellPar(const TTableRow* row, int c) const {
        for (int32_t p = 0; p < doc->GetParCount(); ++p)
            if (doc->IsRowEndPar(p) && doc->GetTableRow(p) == row) return doc->GetPar(p - row->GetCellCount() + c);
        return nullptr;
    }

    // The main story laid out onto new pages of bodyHeight twips until all of it is placed.
    std::vector<TTestPage> Paginate(int32_t bodyHeight, int maxPages = 12) {
        std::vector<TTestPage> pages;
        TDocRangeRec range{};
        const int32_t last = doc->GetStoryLastPar(stMain);
        SetDocRange(0, 0, last, doc->GetPar(last)->GetCharCount(), range);
        while (!IsDocRangeEmpty(range) && static_cast<int>(pages.size()) < maxPages) {
            pages.push_back(AddPage(*doc, bodyHeight));
            pages.back().story->LayoutRange(range);
            EXPECT_EQ(pages.back().page->CheckpointCount(), 0);
        }
        EXPECT_TRUE(IsDocRangeEmpty(range)) << "the story did not end within " << maxPages << " pages";
        return pages;
    }
    void ClearPages() {
        for (int i = 0; i < doc->View().Pages.Count(); ++i) ReleaseBox(static_cast<TBox*>(doc->View().Pages[i]));
        doc->View().Pages.Clear();
    }

    static TTableBox* TableOn(const TTestPage& t) {
        for (int i = 0; i < t.story->ChildCount(); ++i)
            if (t.story->Child(i)->Is(bfTable)) return static_cast<TTableBox*>(t.story->Child(i));
        return nullptr;
    }
    static std::vector<TCellBox*> CellsOf(const TTableBox& table, uint32_t kind) {
        std::vector<TCellBox*> cells;
        for (int i = 0; i < table.ChildCount(); ++i)
            if ((table.Child(i)->Flags & bfCellKinds) == kind) cells.push_back(static_cast<TCellBox*>(table.Child(i)));
        return cells;
    }
    // The cell box of the paragraph on the page; nil when it has no line there.
    static TCellBox* BoxOfPar(const TPar& par, const TTestPage& t) {
        for (int i = 0; i < par.GetLineCount(); ++i) {
            const TLine* line = par.GetLine(i);
            if (line->Box && line->Box->Page == t.page) return static_cast<TCellBox*>(line->Box->GetCellBox());
        }
        return nullptr;
    }

    // Every box of a page with what the layout decided about it, one per line of text.
    static void Describe(const TBox& box, int depth, std::string& out) {
        out += std::string(static_cast<size_t>(depth) * 2, ' ') + std::to_string(box.Flags) + " " +
               std::to_string(box.Bounds.left) + "," + std::to_string(box.Bounds.top) + "," +
               std::to_string(box.Bounds.right) + "," + std::to_string(box.Bounds.bottom);
        if (box.ClassIndex == bcCell) {
            const auto& cell = static_cast<const TCellBox&>(box);
            out += " cell " + std::to_string(cell.CellIndex) + " p" + std::to_string(cell.CellRange.StartPos.ParIndex) +
                   " merge " + std::to_string(cell.MergeRows);
        }
        if (box.ClassIndex == bcTable) {
            const auto& table = static_cast<const TTableBox&>(box);
            out += " headings " + std::to_string(table.HeadingRows) + "/" + std::to_string(table.HeadingHeight);
        }
        for (int i = 0; i < box.LineCount(); ++i)
            out += " [" + std::to_string(box.GetLine(i)->Par->Index) + ":" + std::to_string(box.GetLine(i)->FirstChar) +
                   "@" + std::to_string(box.GetLine(i)->Top) + "]";
        out += "\n";
        for (int i = 0; i < box.ChildCount(); ++i) Describe(*box.Child(i), depth + 1, out);
    }
    std::string DescribePages() const {
        std::string out;
        for (int i = 0; i < doc->View().Pages.Count(); ++i) Describe(*static_cast<TBox*>(doc->View().Pages[i]), 0, out);
        return out;
    }
};

}  // namespace

// A row that may not split goes whole to the next page; first on an empty page it is split all the same, or the
// pages would never end. Outside page layout no row splits.
TEST_F(TableLayout, ACannotSplitRowMovesWholeButSplitsAloneOnAnEmptyPage) {
    struct Case {
        bool cannotSplit;
        uint8_t view;
        std::vector<int> tallLinesPerPage;  // lines of the five-line cell on each page
    } cases[] = {
        {true, vmPageLayout, {0, 4, 1}},  // moves whole; at the top of the next page it is split
        {false, vmPageLayout, {1, 4}},
        // Normal view splits no row, and the table keeps together from its start: it leaves the page whole,
        // then is cut after its first row at the top of the next.
        {false, vmNormal, {0, 0, 4, 1}},
    };
    for (const Case& c : cases) {
        SetUp();
        doc->ViewMode = c.view;
        AddLines(2);
        AddRow({1, 1});
        TTableRow* row = AddRow({5, 1});
        row->CannotSplit = c.cannotSplit ? 1 : 0;
        AddLines(1);
        // Page one holds the paragraph before, the first row and one line more.
        const std::vector<TTestPage> pages = Paginate(4 * kLineHeight);
        const TPar* tall = CellPar(row, 0);
        const TPar* shortCell = CellPar(row, 1);
        ASSERT_GE(pages.size(), c.tallLinesPerPage.size()) << c.cannotSplit << " " << int(c.view);
        const TTestPage* firstWithRow = nullptr;
        for (size_t i = 0; i < c.tallLinesPerPage.size(); ++i) {
            EXPECT_EQ(PlacedLines(*tall, *pages[i].page), c.tallLinesPerPage[i])
                << "page " << i << ", cannot split " << c.cannotSplit << ", view " << int(c.view);
            if (!firstWithRow && c.tallLinesPerPage[i] > 0) firstWithRow = &pages[i];
        }
        // The row's other cell goes with the first part of the row.
        ASSERT_NE(firstWithRow, nullptr);
        EXPECT_EQ(PlacedLines(*shortCell, *firstWithRow->page), 1);
        TearDown();
    }
}

// A keep-with-next heading directly before a table goes to the next page with the table when the table's first
// rows cannot stay: a first row that may not split, or two heading rows (which keep with each other) of which
// the second does not fit. The range starts again at the heading, so the next page begins with it. A chain that
// opened the page stays, or nothing would ever be placed.
TEST_F(TableLayout, AKeepWithNextHeadingBeforeATableLeavesWithIt) {
    struct Case {
        int before;        // one-line paragraphs before the heading
        bool headingRows;  // a one-line heading row first, the tall row a heading row too
        int bodyLines;     // lines a page holds
        int headingPage;   // where the heading and the table's first row end up
    } cases[] = {
        {2, false, 4, 1},
        {2, true, 5, 1},
        {0, false, 3, 0},  // the chain opened the page: the heading stays, the table goes on alone
    };
    for (const Case& c : cases) {
        SetUp();
        for (int i = 0; i < c.before; ++i) AddLines(1);
        TPar* heading = AddLines(1);
        heading->Format.KeepWithNext = 1;
        TTableRow* first = c.headingRows ? AddRow({1, 1}) : nullptr;
        if (first) first->HeadingRow = 1;
        TTableRow* tall = AddRow({3, 1});
        tall->CannotSplit = 1;
        tall->HeadingRow = c.headingRows ? 1 : 0;
        AddLines(1);
        const std::vector<TTestPage> pages = Paginate(c.bodyLines * kLineHeight);
        ASSERT_GE(pages.size(), 2u) << c.before << " " << c.headingRows;
        const TTestPage& at = pages[static_cast<size_t>(c.headingPage)];
        EXPECT_EQ(PlacedLines(*heading, *at.page), 1) << c.before << " " << c.headingRows;
        EXPECT_EQ(PlacedLines(*CellPar(tall, 0), *pages[1].page), 3) << c.before << " " << c.headingRows;
        if (first) {
            EXPECT_EQ(PlacedLines(*CellPar(first, 0), *pages[1].page), 1);
        }
        EXPECT_EQ(TableOn(pages[0]), nullptr) << c.before << " " << c.headingRows;
        const TTableBox* table = TableOn(pages[1]);
        ASSERT_NE(table, nullptr);
        EXPECT_TRUE(table->Flags & bfTableStart);
        TearDown();
    }
}

// A row cut at a page end goes on in the next page's table box: each cell after its last placed line, a cell
// already finished stays empty, however many pages the row takes.
TEST_F(TableLayout, ASplitRowContinuesEachCellAfterItsLastLine) {
    AddRow({3, 1});
    TTableRow* row = AddRow({10, 2});
    AddLines(1);
    const std::vector<TTestPage> pages = Paginate(4 * kLineHeight);
    ASSERT_GE(pages.size(), 4u);
    const TPar* tall = CellPar(row, 0);
    const TPar* other = CellPar(row, 1);
    const int tallPerPage[] = {1, 4, 4, 1};
    const int otherPerPage[] = {1, 1, 0, 0};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(PlacedLines(*tall, *pages[i].page), tallPerPage[i]) << "page " << i;
        EXPECT_EQ(PlacedLines(*other, *pages[i].page), otherPerPage[i]) << "page " << i;
    }
    const TCellBox* cont = BoxOfPar(*tall, pages[1]);
    ASSERT_NE(cont, nullptr);
    EXPECT_FALSE(cont->Flags & bfNewCell);  // it began on the page before
    EXPECT_TRUE(cont->Flags & bfFirstRowPart);
    EXPECT_TRUE(BoxOfPar(*tall, pages[0])->Flags & bfNewCell);
    EXPECT_TRUE(TableOn(pages[0])->Flags & bfTableStart);
    EXPECT_FALSE(TableOn(pages[1])->Flags & (bfTableStart | bfTableEnd));
    EXPECT_TRUE(TableOn(pages[3])->Flags & bfTableEnd);
    // The finished cell's boxes on later pages are empty and complete, and not new.
    for (size_t i = 2; i < 4; ++i) {
        const std::vector<TCellBox*> cells = CellsOf(*TableOn(pages[i]), bfCell);
        ASSERT_EQ(cells.size(), 2u);
        EXPECT_TRUE(cells[1]->IsEmpty());
        EXPECT_EQ(cells[1]->Flags & (bfNewCell | bfCellComplete), uint32_t{bfCellComplete}) << i;
    }
}

// Cells meeting at one x share the wider of their own borders; a border whose style draws no line keeps none.
TEST_F(TableLayout, NeighbouringBordersShareTheWiderWidth) {
    struct Case {
        int32_t rightWidth, rightStyle;  // the right border of the first cell
        int32_t leftWidth, leftStyle;    // the left border of the second cell
        int32_t shared;
    } cases[] = {
        {10, kSingleBorderLine, 30, kSingleBorderLine, 30},
        {30, kSingleBorderLine, 10, kSingleBorderLine, 30},
        {10, kSingleBorderLine, 30, kNoBorderLine, 10},
        {40, kUndefinedBorderStyle, 20, kSingleBorderLine, 20},
        {15, kNoBorderLine, 0, kNoBorderLine, 0},
    };
    for (const Case& c : cases) {
        TTableRow row;
        row.SetCellCount(2);
        row.Cells[0].RightX = 2000;
        row.Cells[1].RightX = 4000;
        row.Cells[0].Borders[bdRight].Width = c.rightWidth;
        row.Cells[0].Borders[bdRight].Style = c.rightStyle;
        row.Cells[1].Borders[bdLeft].Width = c.leftWidth;
        row.Cells[1].Borders[bdLeft].Style = c.leftStyle;
        TList rows;
        rows.Add(&row);
        ResolveTableBorders(*doc, rows, kTextWidth);
        EXPECT_EQ(row.Cells[0].EffectiveRightBorder, c.shared) << c.rightWidth << "/" << c.leftWidth;
        EXPECT_EQ(row.Cells[1].EffectiveLeftBorder, c.shared) << c.rightWidth << "/" << c.leftWidth;
        EXPECT_EQ(row.Cells[0].Borders[bdRight].ResolvedTwips, c.rightStyle == kSingleBorderLine ? c.rightWidth : 0);
        EXPECT_EQ(row.Cells[1].Borders[bdLeft].ResolvedTwips, c.leftStyle == kSingleBorderLine ? c.leftWidth : 0);
        EXPECT_GT(row.Cells[1].Borders[bdLeft].ResolvedPixels, c.leftStyle == kSingleBorderLine ? 0 : -1);
    }
}

// Rows share one width per boundary; inside a vertical merge there is none, and the merge's bottom border goes to
// its last cell. A second call with nothing changed leaves the widths alone until a row is marked dirty.
TEST_F(TableLayout, RowBoundariesAndMergesShareBorders) {
    TTableRow rows[3];
    TList list;
    for (TTableRow& row : rows) {
        row.SetCellCount(2);
        row.Cells[0].RightX = 2000;
        row.Cells[1].RightX = 4003;  // within 3 twips of the next row's edge: the same x
        list.Add(&row);
    }
    rows[2].Cells[1].RightX = 4000;
    rows[0].Cells[0].MergeFirst = rows[0].Cells[0].Merged = 1;
    rows[1].Cells[0].Merged = rows[2].Cells[0].Merged = 1;
    auto set = [](TCellBorder& b, int32_t width) {
        b.Width = width;
        b.Style = kSingleBorderLine;
    };
    set(rows[0].Cells[0].Borders[bdBottom], 40);
    set(rows[1].Cells[0].Borders[bdTop], 60);  // covered: no boundary inside the merge
    set(rows[1].Cells[1].Borders[bdBottom], 10);
    set(rows[2].Cells[1].Borders[bdTop], 30);
    set(rows[0].Cells[1].Borders[bdRight], 20);
    set(rows[2].Cells[1].Borders[bdRight], 50);
    ResolveTableBorders(*doc, list, kTextWidth);

    EXPECT_EQ(rows[1].Cells[0].Borders[bdTop].ResolvedTwips, 0);
    EXPECT_EQ(rows[1].Cells[0].Borders[bdBottom].ResolvedTwips, 0);
    EXPECT_EQ(rows[2].Cells[0].Borders[bdBottom].ResolvedTwips, 40);  // the merge's bottom
    EXPECT_EQ(rows[1].Cells[1].EffectiveBottomBorder, 30);
    EXPECT_EQ(rows[2].Cells[1].EffectiveTopBorder, 30);
    EXPECT_EQ(rows[2].Cells[0].EffectiveTopBorder, 30);
    EXPECT_EQ(rows[2].Cells[1].EffectiveBottomBorder, 40);  // the table's bottom edge
    EXPECT_EQ(rows[0].Cells[1].EffectiveRightBorder, 50);   // x 4003 and 4000 are one edge
    EXPECT_EQ(rows[2].Cells[1].EffectiveRightBorder, 50);

    set(rows[2].Cells[1].Borders[bdTop], 90);
    ResolveTableBorders(*doc, list, kTextWidth);
    EXPECT_EQ(rows[2].Cells[1].EffectiveTopBorder, 30);
    rows[2].WidthsDirty = 1;
    ResolveTableBorders(*doc, list, kTextWidth);
    EXPECT_EQ(rows[2].Cells[1].EffectiveTopBorder, 90);
    EXPECT_EQ(rows[2].WidthsDirty, 0);
}

// The shared widths reach the cell boxes: half of a row boundary above and below the text, at least half the own
// width at the sides.
TEST_F(TableLayout, CellInsetsMakeRoomForTheBorders) {
    TTableRow* row = AddRow({1, 1});
    row->DefaultInsets[0] = row->DefaultInsets[2] = 10;
    row->Cells[0].Borders[bdTop] = TCellBorder{60, kSingleBorderLine};
    row->Cells[0].Borders[bdRight] = TCellBorder{80, kSingleBorderLine};
    row->Cells[1].Insets[2] = 100;
    const std::vector<TTestPage> pages = Paginate(10 * kLineHeight);
    const std::vector<TCellBox*> cells = CellsOf(*TableOn(pages[0]), bfCell);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0]->Insets.top, 30);
    EXPECT_EQ(cells[1]->Insets.top, 30);  // the boundary is shared by the whole row
    EXPECT_EQ(cells[0]->Insets.right, 40);
    EXPECT_EQ(cells[0]->Insets.left, 10);
    EXPECT_EQ(cells[1]->Insets.right, 100);
    EXPECT_EQ(cells[0]->Bounds.top, 30);  // half the top border above the first row
}

// A cell merged over three rows is one box reaching the bottom of the third row; the covered cells' paragraphs lie
// in boxes of no height and name the merge's first paragraph. Content taller than the rows makes the last row
// taller.
TEST_F(TableLayout, ACellMergedOverThreeRowsKeepsOneBox) {
    for (int mergeLines : {1, 5}) {
        SetUp();
        TTableRow* r0 = AddRow({mergeLines, 1});
        TTableRow* r1 = AddRow({1, 1});
        TTableRow* r2 = AddRow({1, 1});
        r0->Cells[0].MergeFirst = r0->Cells[0].Merged = 1;
        r1->Cells[0].Merged = r2->Cells[0].Merged = 1;
        AddLines(1);
        const std::vector<TTestPage> pages = Paginate(20 * kLineHeight);
        ASSERT_EQ(pages.size(), 1u);
        const TTableBox* table = TableOn(pages[0]);
        ASSERT_NE(table, nullptr);
        const TPar* start = CellPar(r0, 0);
        int boxes = 0;
        for (const TCellBox* b : CellsOf(*table, bfCell)) boxes += b->CellRange.StartPos.ParIndex == start->Index;
        EXPECT_EQ(boxes, 1) << mergeLines;
        const TCellBox* merge = BoxOfPar(*start, pages[0]);
        ASSERT_NE(merge, nullptr);
        EXPECT_EQ(merge->MergeRows, 2);
        const TCellBox* last = BoxOfPar(*CellPar(r2, 1), pages[0]);
        EXPECT_EQ(merge->Bounds.top, BoxOfPar(*CellPar(r0, 1), pages[0])->Bounds.top);
        EXPECT_EQ(merge->Bounds.bottom, last->Bounds.bottom) << mergeLines;
        EXPECT_EQ(last->Bounds.bottom, std::max(3, mergeLines) * kLineHeight) << mergeLines;
        EXPECT_EQ(BoxOfPar(*CellPar(r1, 1), pages[0])->Bounds.top, kLineHeight);
        for (const TTableRow* r : {r1, r2}) {
            const TPar* covered = CellPar(r, 0);
            const TCellBox* box = BoxOfPar(*covered, pages[0]);
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->Flags & bfCoveredCell);
            EXPECT_EQ(box->Height(), 0);
            EXPECT_EQ(covered->MergeStartPar, start->Index);
        }
        TearDown();
    }
}

// The caret put at the start of a covered cell moves on to the next cell; the merge's first cell keeps it.
TEST_F(TableLayout, TheCaretSkipsCoveredCellsButNotTheMergeStart) {
    TTableRow* r0 = AddRow({1, 1});
    TTableRow* r1 = AddRow({1, 1});
    r0->Cells[0].MergeFirst = r0->Cells[0].Merged = 1;
    r1->Cells[0].Merged = 1;
    AddLines(1);
    Paginate(20 * kLineHeight);
    const int32_t start = CellPar(r0, 0)->Index;
    doc->MoveCaretTo(start, 0, kLineToLookUp, 0);
    EXPECT_EQ(doc->CaretPos.ParIndex, start);
    doc->MoveCaretTo(CellPar(r1, 0)->Index, 0, kLineToLookUp, 0);
    EXPECT_EQ(doc->CaretPos.ParIndex, CellPar(r1, 1)->Index);
}

// Two heading rows keep their height free at the top of every page the table continues on.
TEST_F(TableLayout, HeadingRowsRepeatAtTheTopOfEachContinuation) {
    std::vector<TTableRow*> body;
    AddRow({1, 1})->HeadingRow = 1;
    AddRow({1, 1})->HeadingRow = 1;
    for (int i = 0; i < 6; ++i) body.push_back(AddRow({1, 1}));
    AddLines(1);
    const std::vector<TTestPage> pages = Paginate(4 * kLineHeight);
    ASSERT_GE(pages.size(), 4u);
    const TTableBox* first = TableOn(pages[0]);
    EXPECT_EQ(first->HeadingRows, 2);
    EXPECT_EQ(first->HeadingHeight, 2 * kLineHeight);
    EXPECT_FALSE(pages[0].page->Flags & bfHeadingRows);
    // Pages two and three: the heading space, then two body rows each.
    for (int p : {1, 2}) {
        const TTableBox* table = TableOn(pages[static_cast<size_t>(p)]);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->HeadingRows, 2);
        EXPECT_EQ(table->HeadingHeight, 2 * kLineHeight);
        EXPECT_TRUE(pages[static_cast<size_t>(p)].page->Flags & bfHeadingRows);
        const TCellBox* top = BoxOfPar(*CellPar(body[static_cast<size_t>(2 * p)], 0), pages[static_cast<size_t>(p)]);
        ASSERT_NE(top, nullptr) << "page " << p;
        EXPECT_EQ(top->Bounds.top, 2 * kLineHeight);
        EXPECT_NE(BoxOfPar(*CellPar(body[static_cast<size_t>(2 * p + 1)], 0), pages[static_cast<size_t>(p)]), nullptr);
    }
    EXPECT_TRUE(TableOn(pages[2])->Flags & bfTableEnd);
}

// Laying out the same pages again, from the first page or from a later one, builds the same boxes.
TEST_F(TableLayout, ATableSplitAcrossPagesLaysOutAgainTheSame) {
    AddLines(2);
    AddRow({1, 2})->HeadingRow = 1;
    TTableRow* merged = AddRow({2, 1});
    merged->Cells[0].MergeFirst = merged->Cells[0].Merged = 1;
    AddRow({1, 3})->Cells[0].Merged = 1;
    AddRow({7, 1});
    AddRow({2, 2})->CannotSplit = 1;
    AddLines(2);
    Paginate(5 * kLineHeight);
    const std::string before = DescribePages();
    ASSERT_GE(doc->View().Pages.Count(), 3);

    ClearPages();
    Paginate(5 * kLineHeight);
    EXPECT_EQ(DescribePages(), before);

    // Again from the second page, as pagination does after an edit below page one.
    TDocRangeRec range{};
    const TLine* last = static_cast<TBox*>(doc->View().Pages[0])->GetLastLine(kAnyStory);
    ASSERT_NE(last, nullptr);
    while (doc->View().Pages.Count() > 1) {
        ReleaseBox(static_cast<TBox*>(doc->View().Pages[doc->View().Pages.Count() - 1]));
        doc->View().Pages.DeleteLast();
    }
    const int32_t end = doc->GetStoryLastPar(stMain);
    SetDocRange(last->Par->Index, last->FirstChar + last->CharCount, end, doc->GetPar(end)->GetCharCount(), range);
    if (range.StartPos.CharIndex >= last->Par->GetCharCount()) SetDocPos(last->Par->Index + 1, 0, range.StartPos);
    for (int guard = 0; guard < 12 && !IsDocRangeEmpty(range); ++guard) AddPage(*doc, 5 * kLineHeight).story->LayoutRange(range);
    EXPECT_EQ(DescribePages(), before);
}

// A shape that did not fit on the page ends the page before its anchor line: a cell holding that line stops before
// it, and a row whose cell would start at it does not fit.
TEST_F(TableLayout, ADeferredShapeEndsACellBeforeItsAnchorLine) {
    struct Case {
        int32_t anchorChar;  // in the five-line cell
        int placed;          // lines of that cell on the page
    } cases[] = {{25, 2}, {20, 2}, {5, 0}};
    for (const Case& c : cases) {
        SetUp();
        AddLines(1);
        TTableRow* row = AddRow({5, 1});
        AddLines(1);
        TPar* cell = CellPar(row, 0);
        cell->ResetLayout(true, kCellWidth);  // the anchor line is known from the page's earlier try
        auto* shape = new TShape(doc.get());
        doc->AddShape(shape);
        shape->AnchorPar = cell;
        shape->AnchorChar = c.anchorChar;
        TTestPage t = AddPage(*doc, 20 * kLineHeight);
        t.page->DeferredShapes = new TList;
        t.page->DeferredShapes->Add(shape);
        const uint8_t result = Flow(*t.story);
        EXPECT_EQ(PlacedLines(*cell, *t.page), c.placed) << c.anchorChar;
        EXPECT_TRUE(result & frPart) << c.anchorChar;
        EXPECT_EQ(PlacedLines(*CellPar(row, 1), *t.page), c.placed > 0 ? 1 : 0) << c.anchorChar;
        EXPECT_EQ(t.page->CheckpointCount(), 0);
        TearDown();
    }
}

// A table cut at the end of a column goes on in the next column of the same page with its next row.
TEST_F(TableLayout, ATableGoesOnInTheNextColumnOfThePage) {
    std::vector<TTableRow*> rows;
    for (int i = 0; i < 6; ++i) rows.push_back(AddRow({1, 1}));
    TTestPage t = AddPage(*doc, 4 * kLineHeight);
    TBox* second = NewBox(bcBox, t.columnSet);
    second->Flags = bfColumn;
    second->Column = 1;
    second->Bounds = TRect{kPageWidth / 2, 0, kPageWidth, 0};
    t.columnSet->Add(second);
    TDocRangeRec range{};
    const int32_t last = doc->GetStoryLastPar(stMain);
    SetDocRange(0, 0, last, doc->GetPar(last)->GetCharCount(), range);
    EXPECT_TRUE(t.story->LayoutRange(range) & frPart);
    EXPECT_TRUE(second->GetStoryBox(stMain)->LayoutRange(range) & frAll);
    const TTableBox* next = nullptr;
    for (int i = 0; i < second->Child(0)->ChildCount(); ++i)
        if (second->Child(0)->Child(i)->Is(bfTable)) next = static_cast<const TTableBox*>(second->Child(0)->Child(i));
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->Flags & bfTableStart);
    EXPECT_TRUE(next->Flags & bfTableEnd);
    for (int r = 0; r < 6; ++r) {
        const TLine* line = CellPar(rows[static_cast<size_t>(r)], 0)->GetLine(0);
        ASSERT_NE(line->Box, nullptr) << r;
        EXPECT_EQ(line->Box->GetTableBox() == next, r >= 4) << r;
    }
}

// Alignment moves the cells within the width available; outside page layout nothing starts left of the box.
TEST_F(TableLayout, TablesAlignWithinTheirBox) {
    struct Case {
        int32_t alignment;
        uint8_t view;
        int32_t leftOffset;
        int32_t firstLeft;  // of the first cell box in the table box
    } cases[] = {
        {0, vmPageLayout, 0, kMargin},
        {0, vmPageLayout, -500, kMargin - 500},
        {1, vmPageLayout, 0, kMargin + (kTextWidth - 2 * kCellWidth) / 2},
        {2, vmPageLayout, 0, kMargin + kTextWidth - 2 * kCellWidth},
        {0, vmNormal, -500, kMargin},
    };
    for (const Case& c : cases) {
        SetUp();
        doc->ViewMode = c.view;
        TTableRow* row = AddRow({1, 1});
        row->Alignment = c.alignment;
        row->LeftOffset = c.leftOffset;
        row->Cells[0].RightX += c.leftOffset;
        row->Cells[1].RightX += c.leftOffset;
        const std::vector<TTestPage> pages = Paginate(10 * kLineHeight);
        const TTableBox* table = TableOn(pages[0]);
        const std::vector<TCellBox*> cells = CellsOf(*table, bfCell);
        ASSERT_EQ(cells.size(), 2u);
        EXPECT_EQ(cells[0]->Bounds.left, c.firstLeft) << c.alignment << " " << int(c.view) << " " << c.leftOffset;
        EXPECT_EQ(cells[1]->Bounds.right - cells[0]->Bounds.left, 2 * kCellWidth);
        EXPECT_EQ(table->CellBounds.left, cells[0]->Bounds.left);
        EXPECT_EQ(table->CellBounds.right, cells[1]->Bounds.right);
        const std::vector<TCellBox*> ends = CellsOf(*table, bfCell | bfRowEnd);
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0]->Bounds.left, cells[1]->Bounds.right);  // the row-end mark follows the last cell
        TearDown();
    }
}

// Damaged or degenerate tables still let the pages end: rows without cells, cells without width, and table
// paragraphs without a row object.
TEST_F(TableLayout, DegenerateTablesAreLaidOutAndPassed) {
    const char* const what[] = {"a row without cells", "cells without width", "no row object"};
    for (int kind = 0; kind < 3; ++kind) {
        SetUp();
        AddLines(1);
        if (kind == 0) {
            AddRow({1});
            doc->GetTableRow(doc->GetParCount() - 1)->SetCellCount(0);
        } else if (kind == 1) {
            TTableRow* row = AddRow({2, 2});
            row->Cells[0].RightX = row->Cells[1].RightX = 0;
        } else {
            AddTablePar(LinesOfText(2) + "{cell}");
            AddTablePar("{row:99999}");
        }
        TPar* after = AddLines(1);
        const std::vector<TTestPage> pages = Paginate(3 * kLineHeight, 6);
        EXPECT_LE(pages.size(), 3u) << what[kind];
        EXPECT_TRUE(after->IsPlaced()) << what[kind];
        TearDown();
    }
}

// Three thousand rows fill 150 pages of twenty rows each, without work growing with the pages already laid out:
// every line of every cell is built once.
TEST_F(TableLayout, ALongTableFillsItsPagesBuildingEachLineOnce) {
    for (int i = 0; i < 3000; ++i) AddRow({1, 2, 1});
    const int64_t before = AcquiredLineCount();
    const std::vector<TTestPage> pages = Paginate(40 * kLineHeight, 200);
    ASSERT_EQ(pages.size(), 150u);
    for (const TTestPage& t : pages) EXPECT_EQ(CellsOf(*TableOn(t), bfCell | bfRowEnd).size(), 20u);
    EXPECT_EQ(AcquiredLineCount() - before, 3000 * (1 + 2 + 1 + 1));  // the cells' lines and the row end's
}
