// Table queries: cells counted along a row, the table cache after changes, column edges, selected cells and
// blocks, vertical merges, and the paragraph runs one border or shading is drawn around.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/tables/TableGeometry.h"
#include "document/ViewDocSupport.h"

namespace tablequeriestest {

using viewtest::AddPar;
using viewtest::Range;
using viewtest::SetRanges;
using viewtest::Str;

namespace {

std::vector<int32_t> Ints(const TList& list) {
    std::vector<int32_t> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list.IntAt(i));
    return out;
}

std::vector<int32_t> Take(TList* list) {
    std::unique_ptr<TList> owned(list);
    return Ints(*owned);
}

std::string TableOf(const TDoc& doc, int32_t par) {
    TDocRangeRec range;
    doc.GetTableRange(par, range);
    return Str(range);
}

class TableQueries : public testing::Test {
protected:
    viewtest::TTableDoc t;
    TDoc& doc = *t.doc;

    // Cell 1 of row 0 (paragraphs 2-3) starts a merge that covers cell 1 of rows 1 and 2 (paragraphs 8 and 13).
    void MergeSecondColumn() {
        t.rows[0]->Cells[1].MergeFirst = t.rows[0]->Cells[1].Merged = 1;
        t.rows[1]->Cells[1].Merged = t.rows[2]->Cells[1].Merged = 1;
    }
};

}  // namespace

TEST_F(TableQueries, CellRangeFromCountsCellsAlongTheRow) {
    struct Case {
        int32_t par, count;
        const char* cell;
    };
    const Case cases[] = {
        {1, 0, "1:0-1:2"}, {1, 1, "2:0-3:3"}, {3, 1, "4:0-4:2"}, {1, 4, "6:0-6:1"},  // the row end counts as a cell
        {6, 0, "6:0-6:1"},
    };
    for (const Case& c : cases) {
        TDocRangeRec cell;
        doc.GetCellRangeFrom(c.par, c.count, cell);
        EXPECT_EQ(Str(cell), c.cell) << c.par << " " << c.count;
    }
}

TEST_F(TableQueries, AnEmptyOneParagraphCellIsASingleEmptyParRange) {
    TPar* empty = AddPar(doc, "{cell}", true);
    TDocRangeRec cell;
    doc.GetCellRange(empty->Index, cell);
    EXPECT_EQ(Str(cell), Str(Range(empty->Index, 0, empty->Index, 1)));
    EXPECT_TRUE(IsSingleEmptyParRange(cell));
    EXPECT_FALSE(IsSingleEmptyParRange(Range(1, 0, 1, 2)));
    EXPECT_FALSE(IsSingleEmptyParRange(Range(2, 0, 3, 1)));
}

// Whatever changes the table's paragraphs, the next lookup sees the new extent, also after the change is undone.
TEST_F(TableQueries, TheCacheNeverAnswersAStaleTable) {
    EXPECT_EQ(TableOf(doc, 1), "1:0-16:1");
    TList rows;
    TDocRangeRec range;
    doc.GetTableRows(12, rows, range);
    EXPECT_EQ(rows.Count(), 3);

    // A fourth row after the third, and out again.
    auto* row = new TTableRow;
    row->SetCellCount(1);
    doc.TableRows.Add(row);
    TPar* cell = new TPar(&doc);
    cell->Format = DefaultTableParFormat;
    doctest::Append(*cell, "m{cell}");
    doc.InsertPar(17, cell, stMain);
    TPar* rowEnd = new TPar(&doc);
    rowEnd->Format = DefaultTableParFormat;
    doctest::Append(*rowEnd, "{row:" + std::to_string(row->Handle()) + "}");
    doc.InsertPar(18, rowEnd, stMain);
    EXPECT_EQ(TableOf(doc, 1), "1:0-18:1");
    rows.Clear();
    doc.GetTableRows(1, rows, range);
    EXPECT_EQ(rows.Count(), 4);
    delete doc.RemovePar(18);
    delete doc.RemovePar(17);
    EXPECT_EQ(TableOf(doc, 1), "1:0-16:1");

    // One cell fewer in the first row, and back.
    TPar* d = doc.RemovePar(5);
    t.rows[0]->SetCellCount(3);
    EXPECT_EQ(TableOf(doc, 1), "1:0-15:1");
    doc.InsertPar(5, d, stMain);
    t.rows[0]->SetCellCount(4);
    EXPECT_EQ(TableOf(doc, 16), "1:0-16:1");

    // A paragraph joining the table by its format alone.
    doc.GetPar(17)->Format.InTable = 1;
    EXPECT_EQ(TableOf(doc, 1), "1:0-17:6");
    doc.GetPar(17)->Format.InTable = 0;
    EXPECT_EQ(TableOf(doc, 1), "1:0-16:1");

    // Splitting inside the table is seen once the cache is cleared, as the undo of such a change does.
    doc.GetPar(11)->Format.InTable = 0;
    doc.ClearTableCache();
    EXPECT_EQ(TableOf(doc, 12), "12:0-16:1");
    EXPECT_EQ(TableOf(doc, 1), "1:0-10:2");
}

TEST_F(TableQueries, ATableIsFoundWholeAtAStorysEdgesAndNeverCrossesIntoTheNextStory) {
    auto* row = new TTableRow;
    row->SetCellCount(1);
    doc.TableRows.Add(row);
    TPar* first = AddPar(doc, "n{cell}", true, stFootnotes);
    TPar* last = AddPar(doc, "{row:" + std::to_string(row->Handle()) + "}", true, stFootnotes);
    AddPar(doc, "{row:" + std::to_string(row->Handle()) + "}", true, stEndnotes);
    EXPECT_EQ(TableOf(doc, first->Index), Str(Range(first->Index, 0, last->Index, 1)));
    EXPECT_EQ(TableOf(doc, last->Index), Str(Range(first->Index, 0, last->Index, 1)));
    EXPECT_EQ(TableOf(doc, 0), "0:0-0:7");  // outside tables: the paragraph alone
}

TEST_F(TableQueries, ColumnEdgesAreCountedSortedAndMergedByOccurrence) {
    struct Case {
        std::vector<int32_t> lefts;  // one row per left position
        std::vector<std::vector<int32_t>> rights;
        bool merge;
        std::vector<int32_t> edges;
    };
    const Case cases[] = {
        {{1000, 1002, 1002}, {{1440}, {1440}, {1440}}, true, {1002, 1440}},
        {{1000, 1002, 1002}, {{1440}, {1440}, {1440}}, false, {1000, 1002, 1440}},
        {{100}, {{102, 104}}, true, {100, 102}},  // 104 goes on the tie; 102 is not compared with 100 again
        {{0, 0}, {{3000, 1000}, {2000}}, false, {0, 1000, 2000, 3000}},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<TTableRow>> made;
        TList rows;
        for (size_t r = 0; r < c.lefts.size(); ++r) {
            made.push_back(std::make_unique<TTableRow>());
            made.back()->LeftOffset = c.lefts[r];
            made.back()->SetCellCount(static_cast<int32_t>(c.rights[r].size()));
            for (size_t k = 0; k < c.rights[r].size(); ++k) made.back()->Cells[k].RightX = c.rights[r][k];
            rows.Add(made.back().get());
        }
        EXPECT_EQ(Take(doc.GetTableColumnEdges(0, &rows, c.merge)), c.edges) << c.edges.size();
    }
    // Without a row list: the rows of the paragraph's table.
    EXPECT_EQ(Take(doc.GetTableColumnEdges(8, nullptr, true)), (std::vector<int32_t>{0, 1000, 2000, 3000, 4000}));
}

TEST_F(TableQueries, SelectionKinds) {
    struct Case {
        std::initializer_list<TDocRangeRec> selection;
        int kind;
    };
    const Case cases[] = {
        {{Range(1, 0, 16, 1)}, tsTable},  // every cell of every row
        {{Range(1, 0, 5, 2), Range(7, 0, 10, 2), Range(12, 0, 15, 2)}, tsTable},
        {{Range(7, 0, 10, 2)}, tsRows},  // all cells of one row
        {{Range(1, 0, 11, 1)}, tsRows},
        {{Range(2, 0, 4, 2), Range(8, 0, 9, 2), Range(13, 0, 14, 2)}, tsCells},  // a rectangle
        {{Range(2, 0, 3, 3)}, tsCells},                                          // one whole cell
        {{Range(1, 0, 3, 3), Range(7, 0, 7, 2)}, tsNone},                        // an L shape
        {{Range(1, 0, 3, 3), Range(8, 0, 9, 2)}, tsNone},                        // rows not aligned
        {{Range(2, 1, 2, 2)}, tsNone},                                           // text inside a cell
    };
    for (const Case& c : cases) {
        SetRanges(*doc.Selection, c.selection);
        EXPECT_EQ(doc.GetTableSelType(), c.kind) << Str(*doc.Selection);
    }
}

// A one-column table: the caret alone selects its row, or the whole table when it has one row.
TEST(TableQueriesOneColumn, ACaretInAOneColumnTableSelectsItsRowOrTheTable) {
    for (int rowCount : {1, 3}) {
        auto doc = std::make_unique<TDoc>(true);
        doctest::Append(*doc->GetPar(0), "x{2}");
        for (int r = 0; r < rowCount; ++r) {
            auto* row = new TTableRow;
            row->SetCellCount(1);
            row->Cells[0].RightX = 2000;
            doc->TableRows.Add(row);
            AddPar(*doc, "c{cell}", true);
            AddPar(*doc, "{row:" + std::to_string(row->Handle()) + "}", true);
        }
        SetDocPos(1, 0, doc->CaretPos);
        EXPECT_EQ(doc->GetTableSelType(), rowCount > 1 ? tsRows : tsTable) << rowCount;
        SetDocPos(0, 0, doc->CaretPos);
        EXPECT_EQ(doc->GetTableSelType(), tsNone);
    }
}

TEST_F(TableQueries, SelectedCellsAreTheFirstParagraphsOfTheCellsTouched) {
    SetDocPos(3, 1, doc.CaretPos);
    EXPECT_EQ(Take(doc.GetSelectedCells()), (std::vector<int32_t>{2}));
    SetRanges(*doc.Selection, {Range(1, 1, 3, 1), Range(8, 0, 9, 2)});
    EXPECT_EQ(Take(doc.GetSelectedCells()), (std::vector<int32_t>{1, 2, 8, 9}));
    SetRanges(*doc.Selection, {Range(4, 0, 8, 1)});  // across a row end
    EXPECT_EQ(Take(doc.GetSelectedCells()), (std::vector<int32_t>{4, 5, 7, 8}));
}

TEST_F(TableQueries, ColumnBlocksAreRectanglesOfWholeCells) {
    TDocRangeRec table;
    doc.GetTableRange(1, table);
    struct Case {
        std::initializer_list<TDocRangeRec> selection;
        const char* block;
    };
    const Case cases[] = {
        {{Range(2, 0, 4, 2), Range(8, 0, 9, 2)}, "2:0-4:2, 8:0-9:2"},
        {{Range(2, 0, 3, 3), Range(8, 0, 8, 2)}, "0:0-0:0"},    // one column wide
        {{Range(1, 0, 3, 3), Range(7, 0, 7, 2)}, "0:0-0:0"},    // an L shape: the rows' edges differ
        {{Range(2, 0, 4, 2), Range(13, 0, 14, 2)}, "0:0-0:0"},  // rows not consecutive
        {{Range(2, 1, 4, 2), Range(8, 0, 9, 2)}, "0:0-0:0"},    // not from a cell's start
    };
    for (const Case& c : cases) {
        SetRanges(*doc.Selection, c.selection);
        std::unique_ptr<TCompoundFragment, TFragmentReleaser> block(doc.GetColumnBlockSelection(table));
        EXPECT_EQ(Str(*block), c.block) << Str(*doc.Selection);
    }
}

// The cells a merge start covers join the block; a block whose first row holds a covered cell is none.
TEST_F(TableQueries, ColumnBlocksTakeInTheCellsAMergeCovers) {
    MergeSecondColumn();
    TDocRangeRec table;
    doc.GetTableRange(1, table);
    SetRanges(*doc.Selection, {Range(1, 0, 3, 3), Range(7, 0, 7, 2)});
    std::unique_ptr<TCompoundFragment, TFragmentReleaser> block(doc.GetColumnBlockSelection(table));
    EXPECT_EQ(Str(*block), "0:0-0:0");  // row 2 holds only the covered cell: its edges differ from row 0's
    SetRanges(*doc.Selection, {Range(1, 0, 3, 3), Range(7, 0, 7, 2), Range(12, 0, 12, 2)});
    block.reset(doc.GetColumnBlockSelection(table));
    EXPECT_EQ(Str(*block), "1:0-3:3, 7:0-8:2, 12:0-13:2");
    SetRanges(*doc.Selection, {Range(8, 0, 9, 2), Range(13, 0, 14, 2)});
    block.reset(doc.GetColumnBlockSelection(table));
    EXPECT_EQ(Str(*block), "0:0-0:0");
}

TEST_F(TableQueries, VerticalMerges) {
    MergeSecondColumn();
    struct Case {
        int32_t par;
        bool covered;
        int32_t start;
        std::vector<int32_t> continuations;
    };
    const Case cases[] = {
        {2, false, 2, {1, 1}},                     // the merge start
        {3, false, 3, {1, 1}},                     // its second paragraph
        {8, true, 2, {}},                          // continuations
        {13, true, 2, {}},     {1, false, 1, {}},  // plain cells
        {9, false, 9, {}},     {6, false, 6, {}},  // a row end
        {0, false, 0, {}},                         // outside the table
    };
    for (const Case& c : cases) {
        EXPECT_EQ(doc.IsParInMergedCell(c.par), c.covered) << c.par;
        EXPECT_EQ(doc.GetMergeStartPar(c.par), c.start) << c.par;
        EXPECT_EQ(Take(doc.GetMergeContinuations(c.par)), c.continuations) << c.par;
    }
    t.rows[1]->Cells[1].Merged = 0;  // the merge stops after its first row
    EXPECT_EQ(Take(doc.GetMergeContinuations(2)), (std::vector<int32_t>{}));
    EXPECT_EQ(doc.GetMergeStartPar(13), 1);  // a covered cell without its start: the table's first paragraph
    t.rows[1]->Cells[1].Merged = 1;
    t.rows[2]->Cells[1].RightX = 2002;  // edges within 3 twips are one
    EXPECT_EQ(Take(doc.GetMergeContinuations(2)), (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(doc.GetMergeStartPar(13), 2);
}

TEST(TableQueryRowEdges, RowEdgesMatchCompareEveryBoundaryOfTheSpans) {
    TTableRow a, b;
    a.SetCellCount(3);
    b.SetCellCount(3);
    for (int k = 0; k < 3; ++k)
        a.Cells[static_cast<size_t>(k)].RightX = b.Cells[static_cast<size_t>(k)].RightX = 1000 * (k + 1);
    struct Case {
        int32_t aFirst, aLast, bFirst, bLast;
        bool match;
    };
    const Case cases[] = {
        {0, 2, 0, 2, true},  {1, 2, 1, 2, true},  {0, 1, 1, 2, false},
        {0, 1, 0, 2, false}, {2, 3, 2, 3, false},  // past the cells
    };
    for (const Case& c : cases) EXPECT_EQ(RowEdgesMatch(a, c.aFirst, c.aLast, b, c.bFirst, c.bLast), c.match);
    b.LeftOffset = 10;  // the left position is the boundary before cell 0
    EXPECT_FALSE(RowEdgesMatch(a, 0, 1, b, 0, 1));
    EXPECT_TRUE(RowEdgesMatch(a, 1, 1, b, 1, 1));
}

// Paragraphs 0-2 end a section, 3 and 4 differ in first-line indent, 5-8 a table (cell 5-6, cell 7, row end 8),
// 9-10 the rest of the main text, 11-12 footnotes; all with the same border set.
TEST(TableQueryParSpans, BorderAndShadingRunsStopAtCellsSectionsAndStories) {
    auto doc = std::make_unique<TDoc>(true);
    auto* row = new TTableRow;
    row->SetCellCount(2);
    doc->TableRows.Add(row);
    doctest::Append(*doc->GetPar(0), "a{2}");
    AddPar(*doc, "b{2}");
    AddPar(*doc, "c{sect:0}");
    AddPar(*doc, "d{2}")->Format.FirstIndent = -100;
    AddPar(*doc, "e{2}");
    AddPar(*doc, "x1{2}", true);
    AddPar(*doc, "x2{cell}", true);
    AddPar(*doc, "y{cell}", true);
    AddPar(*doc, "{row:" + std::to_string(row->Handle()) + "}", true);
    AddPar(*doc, "f{2}");
    AddPar(*doc, "g{2}");
    AddPar(*doc, "n1{2}", false, stFootnotes);
    AddPar(*doc, "n2{2}", false, stFootnotes);
    for (int32_t i = 0; i < doc->GetParCount(); ++i) {
        doc->GetPar(i)->Format.BorderSet = 4;
        doc->GetPar(i)->Format.BackColor = 0xFF;
    }
    doc->GetPar(1)->Format.FirstIndent = 360;                              // both not negative: still one run
    doc->GetPar(2)->Format.BackColor = static_cast<int32_t>(0xFF000000u);  // no shading
    struct Case {
        int32_t par, first, last;
    };
    const Case borders[] = {{0, 0, 2}, {2, 0, 2}, {3, 3, 3},  {4, 4, 4},   {5, 5, 6},
                            {6, 5, 6}, {7, 7, 7}, {9, 9, 10}, {11, 11, 12}};
    for (const Case& c : borders) {
        int32_t first = -1, last = -1;
        doc->GetParBorderSpan(c.par, first, last);
        EXPECT_EQ(first, c.first) << c.par;
        EXPECT_EQ(last, c.last) << c.par;
    }
    const Case shading[] = {{0, 0, 1}, {5, 5, 6}, {10, 9, 10}};
    for (const Case& c : shading) {
        int32_t first = -1, last = -1;
        doc->GetParShadingSpan(c.par, first, last);
        EXPECT_EQ(first, c.first) << c.par;
        EXPECT_EQ(last, c.last) << c.par;
    }
    doc->GetPar(10)->Format.LeftIndent = 720;  // an indent 720 twips off ends the run
    int32_t first = -1, last = -1;
    doc->GetParBorderSpan(9, first, last);
    EXPECT_EQ(last, 9);
}

TEST_F(TableQueries, TheCurrentTableIsTheSelectionsOrTheCaretsTable) {
    TList rows;
    TDocRangeRec range;
    SetDocPos(8, 0, doc.CaretPos);
    doc.GetCurrentTable(rows, range);
    EXPECT_EQ(Str(range), "1:0-16:1");
    EXPECT_EQ(rows.Count(), 3);
    EXPECT_EQ(rows[2], t.rows[2]);
    rows.Clear();
    SetRanges(*doc.Selection, {Range(0, 1, 2, 1)});  // starts before the table
    doc.GetCurrentTable(rows, range);
    EXPECT_EQ(Str(range), "0:0-0:7");
    EXPECT_EQ(rows.Count(), 0);
}

// The cells a damaged row has paragraphs for but no cell records make a column of their own.
TEST_F(TableQueries, CellsPastTheirRowsCellsFormTheirOwnColumn) {
    t.rows[1]->SetCellCount(2);
    TDocRangeRec table;
    doc.GetTableRange(1, table);
    std::unique_ptr<TCompoundFragment, TFragmentReleaser> block(
        doc.GetCellBlock(table, kUndefined, kUndefined, kCellXNone, kCellXNone));
    EXPECT_EQ(Str(*block), "9:0-9:2, 10:0-10:2");
}

}  // namespace tablequeriestest
