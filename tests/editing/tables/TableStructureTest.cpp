// Cell navigation, merging and splitting cells, splitting tables, and inserting and deleting rows, columns and
// cells: each command through the dispatcher, one undo step that undo and redo take back and forth exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "editing/RandomCommandsSupport.h"
#include "editing/tables/TableConversion.h"
#include "editing/tables/TableStructure.h"
#include "editing/tables/TableStructureSupport.h"
#include "editing/tables/TableTestSupport.h"
#include "editing/text/TextCommands.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"

namespace {

std::vector<std::string> gMessages;

int RecordMessage(const std::string& text, TMsgKind, uint16_t) {
    gMessages.push_back(text);
    return mrOK;
}

class TableStructureTest : public tabletest::TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        gMessages.clear();
    }
    std::string Table(int32_t par = 0) { return tabletest::DescribeTable(*doc, par); }
    void ExpectSound() { EXPECT_EQ("", tabletest::BrokenTables(*doc)); }
    bool Split(int32_t columns, int32_t rows) {
        Options().splitCellColumns = columns;
        Options().splitCellRows = rows;
        return RunChecked(eoSplitCells);
    }
    bool Delete(uint8_t kind) { return RunChecked(eoDeleteTableParts, {&kind}); }
    // Back to the state before the last command, with nothing to redo: the next command is checked afresh.
    void UndoLast() {
        doc->Undo(false);
        doc->DiscardRedo();
    }
    // The window keeps the current paragraph format with the caret; the table queries read it.
    void Caret(int32_t par, int32_t ch = 0) {
        TableFixture::Caret(par, ch);
        doc->CurParFormat = doc->GetPar(par)->Format;
    }
    void Select(int32_t sp, int32_t sc, int32_t ep, int32_t ec) {
        TableFixture::Select(sp, sc, ep, ec);
        doc->CurParFormat = doc->GetPar(ep)->Format;
    }

    TSeamScope<TAskUserServices> ask_{{RecordMessage}};
    TOptionsScope options_;
};

TEST(CellPartSizeTest, SharesTheRemainderOutToTheFirstParts) {
    struct Case {
        int32_t part, count, parts, size;
    } cases[] = {{0, 3, 2, 2}, {1, 3, 2, 1}, {0, 4, 3, 2}, {1, 4, 3, 1}, {2, 4, 3, 1},
                 {0, 1, 3, 1}, {2, 1, 3, 1}, {0, 6, 3, 2}, {2, 6, 3, 2}, {0, 0, 2, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.size, CellPartSize(c.part, c.count, c.parts)) << c.part << " of " << c.count << "/" << c.parts;
}

TEST_F(TableStructureTest, TheMergeReasonsAreTheCommandStateTexts) {
    EXPECT_STREQ("the selected fragment in the active document contains only \"end of row\" characters",
                 MergeReasonText(8));
    EXPECT_STREQ("the current selection doesn't contain multiple cells", MergeReasonText(49));
    EXPECT_STREQ("selected cells cannot be merged", MergeReasonText(50));
}

// Pars: 0 a, 1 b, 2 end; 3 c, 4 d, 5 end; 6 after.
TEST_F(TableStructureTest, MergingIsRefusedForOneCellAnLShapeAndRowEndsAlone) {
    AddRow({"a", "b"}, {2000, 4000});
    AddRow({"c", "d"}, {2000, 4000});
    Add("after{2}");
    Select(0, 0, 0, 1);
    EXPECT_EQ(49, GetMergeBlock(*doc).Reason);
    EXPECT_FALSE(GetMergeBlock(*doc).CanMerge);
    doc->Selection->SetSingleRange(0, 0, 1, 2);  // a and b
    TDocRangeRec c;
    SetDocRange(3, 0, 3, 2, c);
    doc->Selection->Add(c);  // and c: an L
    const TMergeBlockRec l = GetMergeBlock(*doc);
    EXPECT_FALSE(l.CanMerge);
    EXPECT_EQ(50, l.Reason);
    EXPECT_FALSE(RunChecked(eoMergeCells));
    Select(2, 0, 2, 1);
    EXPECT_EQ(8, GetMergeBlock(*doc).Reason);
    Select(0, 0, 4, 2);
    const TMergeBlockRec all = GetMergeBlock(*doc);
    EXPECT_TRUE(all.CanMerge);
    EXPECT_EQ(0, all.FirstRow);
    EXPECT_EQ(1, all.LastRow);
    EXPECT_EQ(0, all.Left);
    EXPECT_EQ(4000, all.Right);
}

TEST_F(TableStructureTest, MergingCellsKeepsTheirTextsAndSplittingGivesThemBack) {
    AddRow({"", "b"}, {2000, 4000});
    AddRow({"c", "d"}, {2000, 4000});
    Add("after{2}");
    Select(0, 0, 1, 2);
    ASSERT_TRUE(RunChecked(eoMergeCells));
    EXPECT_EQ("b:4000 / c:2000 d:4000 /", Table());  // the empty cell went
    ExpectSound();
    Select(2, 0, 3, 2);
    ASSERT_TRUE(RunChecked(eoMergeCells));
    EXPECT_EQ("b:4000 / c|d:4000 /", Table());
    Select(2, 0, 3, 2);
    ASSERT_TRUE(Split(2, 1));
    EXPECT_EQ("b:4000 / c:2000 d:4000 /", Table());
    ExpectSound();
}

TEST_F(TableStructureTest, MergingABlockMakesAMergeStartAndSplittingItGivesTheGridBack) {
    AddRow({"a", "b"}, {2000, 4000});
    AddRow({"c", "d"}, {2000, 4000});
    TTableRow* top = RowAt(0);
    TTableRow* bottom = RowAt(3);
    TTableRowImage image = bottom->GetImage();
    image.Cells[1].Borders[3].Width = 30;
    image.Cells[1].Borders[3].Style = 1;
    bottom->SetImage(image);
    Add("after{2}");
    Select(0, 0, 4, 2);
    ASSERT_TRUE(RunChecked(eoMergeCells));
    // A two-row block whose lower row is all covered: normalisation takes the covered row away.
    EXPECT_EQ("a|b|c|d:4000 /", Table());
    EXPECT_EQ(30, top->Cells[0].Borders[3].Width);  // the bottom-right cell's bottom border
    ExpectSound();
    Select(0, 0, 3, 2);
    ASSERT_TRUE(Split(2, 2));
    ExpectSound();
    EXPECT_EQ("a:2000 b:4000 / c:2000 d:4000 /", Table());
}

// Pars: 0 a, 1 b, 2 c, 3 end; 4 d, 5 e, 6 f, 7 end.
TEST_F(TableStructureTest, MergingATwoByTwoBlockLeavesACoveredCellBelowTheMergeStart) {
    AddRow({"a", "b", "c"}, {1000, 2000, 3000});
    AddRow({"d", "", "f"}, {1000, 2000, 3000});
    Add("after{2}");
    TTableRowImage image = RowAt(4)->GetImage();
    image.Cells[1].Borders[3].Width = 15;
    image.Cells[1].Borders[3].Style = 1;
    RowAt(4)->SetImage(image);
    Select(0, 0, 1, 2);
    TDocRangeRec lower;
    SetDocRange(4, 0, 5, 1, lower);
    doc->Selection->Add(lower);
    ASSERT_TRUE(RunChecked(eoMergeCells));
    EXPECT_EQ("a|b|d:2000^ c:3000 / :2000v f:3000 /", Table());
    EXPECT_EQ(15, RowAt(0)->Cells[0].Borders[3].Width);
    ExpectSound();
}

// When the merge leaves the top row nothing but merge starts, the row keeps the height the page shows, so the rows
// it stands for do not collapse into one line.
TEST_F(TableStructureTest, ARowLeftWithOnlyMergesKeepsItsHeight) {
    AddRow({"a", "b", "c"}, {1000, 2000, 3000});
    AddRow({"", "e", ""}, {1000, 2000, 3000});
    Add("after{2}");
    TTableRowImage top = RowAt(0)->GetImage(), low = RowAt(4)->GetImage();
    for (int k : {0, 2}) {
        top.Cells[k].MergeFirst = top.Cells[k].Merged = 1;
        low.Cells[k].Merged = 1;
    }
    RowAt(0)->SetImage(top);
    RowAt(4)->SetImage(low);
    doc->RebuildSectionIndex();
    doc->UpdateSectionPixelMetrics();
    doc->PaginateToEnd();
    Select(1, 0, 1, 2);
    TDocRangeRec lower;
    SetDocRange(5, 0, 5, 2, lower);
    doc->Selection->Add(lower);
    ASSERT_TRUE(RunChecked(eoMergeCells));
    EXPECT_EQ("a:1000 b|e:2000 c:3000 /", Table());
    EXPECT_GT(RowAt(0)->Height, 0);
    ExpectSound();
}

TEST_F(TableStructureTest, ACellOverThreeRowsMergedWithAnotherColumnStaysOneMergeStart) {
    AddRow({"a", "b"}, {2000, 4000});
    AddRow({"c", "d"}, {2000, 4000});
    AddRow({"e", "f"}, {2000, 4000});
    Add("after{2}");
    Select(0, 0, 6, 2);  // a, c, e: the first column
    SetDocPos(6, 2, doc->CaretPos);
    TCompoundFragment* sel = doc->Selection;
    sel->SetCount(0);
    for (int32_t p : {0, 3, 6}) {
        TDocRangeRec r;
        SetDocRange(p, 0, p, 2, r);
        sel->Add(r);
    }
    ASSERT_TRUE(RunChecked(eoMergeCells));
    EXPECT_EQ("a|c|e:2000^ b:4000 / :2000v d:4000 / :2000v f:4000 /", Table());
    ExpectSound();
}

// A cell that a merge stretches over 4 rows, split into 3 rows, hands out 1, 2 and 1 rows from the top; into 2
// rows, 2 and 2.
TEST_F(TableStructureTest, SplittingACellOverFourRowsSharesTheRowsOut) {
    for (int32_t parts : {3, 2}) {
        SetUp();
        for (const char* t : {"a", "", "", ""}) AddRow({t, "x"}, {2000, 4000});
        Add("after{2}");
        for (int r = 0; r < 4; ++r) {
            TTableRowImage image = RowAt(r * 3)->GetImage();
            image.Cells[0].MergeFirst = r == 0;
            image.Cells[0].Merged = 1;
            RowAt(r * 3)->SetImage(image);
        }
        Caret(0);
        ASSERT_TRUE(Split(1, parts));
        ExpectSound();
        if (parts == 3)
            EXPECT_EQ("a:2000 x:4000 / :2000^ x:4000 / :2000v x:4000 / :2000 x:4000 /", Table());
        else
            EXPECT_EQ("a:2000^ x:4000 / :2000v x:4000 / :2000^ x:4000 / :2000v x:4000 /", Table());
        TearDown();
    }
    SetUp();
}

TEST_F(TableStructureTest, SplittingIntoColumnsSharesWidthAndParagraphs) {
    TParFormatRec inTable = DefaultParFormat;
    inTable.InTable = 1;
    auto* row = new TTableRow;
    doc->TableRows.Add(row);
    row->SetCellCount(1);
    row->Cells[0].RightX = 1000;
    Add("one{2}", stMain, inTable);
    Add("two{2}", stMain, inTable);
    Add("three{cell}", stMain, inTable);
    Add("{row:" + std::to_string(row->Handle()) + "}", stMain, inTable);
    Add("after{2}");
    Caret(0);
    ASSERT_TRUE(Split(3, 1));
    EXPECT_EQ("one:334 two:667 three:1000 /", Table());
    UndoLast();
    Caret(0);
    ASSERT_TRUE(Split(2, 1));
    EXPECT_EQ("one|two:500 three:1000 /", Table());
    ExpectSound();
}

TEST_F(TableStructureTest, SplittingPastSixtyThreeCellsIsRefusedAndChangesNothing) {
    std::vector<std::string> texts(40, "t");
    std::vector<int32_t> rights;
    for (int i = 1; i <= 40; ++i) rights.push_back(100 * i);
    AddRow(texts, rights);
    Add("after{2}");
    Caret(0);
    const std::string before = State();
    EXPECT_FALSE(Split(25, 1));  // 40 + 24 cells
    EXPECT_EQ(before, State());
    ASSERT_EQ(1u, gMessages.size());
    EXPECT_EQ(kTooManyColumnsMessage, gMessages[0]);
    EXPECT_TRUE(Split(24, 1));  // 63
    EXPECT_EQ(kMaxTableCells, RowAt(0)->GetCellCount());
    ExpectSound();
}

TEST_F(TableStructureTest, TabPastTheLastCellAddsARowWithoutMerges) {
    AddRow({"a", "b"}, {2000, 4000});
    TTableRowImage image = RowAt(0)->GetImage();
    image.Cells[1].MergeFirst = image.Cells[1].Merged = 1;
    RowAt(0)->SetImage(image);
    Add("after{2}");
    int32_t par = 1;
    ASSERT_TRUE(RunChecked(eoNextCell, {&par}));
    EXPECT_EQ("a:2000 b:4000^ / :2000 :4000 /", Table());
    ExpectSound();
    EXPECT_EQ(3, doc->CaretPos.ParIndex);
    EXPECT_EQ(0, doc->CaretPos.CharIndex);
}

TEST_F(TableStructureTest, TabMovesOverCellsAndIntoTheRowOfACoveredCell) {
    AddRow({"a", "b", "c"}, {1000, 2000, 3000});
    AddRow({"", "e", "f"}, {1000, 2000, 3000});
    Add("after{2}");
    TTableRowImage top = RowAt(0)->GetImage(), low = RowAt(4)->GetImage();
    top.Cells[0].MergeFirst = top.Cells[0].Merged = 1;
    low.Cells[0].Merged = 1;
    RowAt(0)->SetImage(top);
    RowAt(4)->SetImage(low);
    GoToNextCell(*doc, 0);
    ASSERT_TRUE(doc->HasSelection());
    EXPECT_EQ(1, doc->Selection->GetRange(0)->StartPos.ParIndex);  // b selected
    GoToNextCell(*doc, 2);  // from c: into the covered cell, which selects its merge start
    EXPECT_EQ(0, doc->Selection->GetRange(0)->StartPos.ParIndex);
    GoToNextCell(*doc, 0);  // on in the covered cell's row
    EXPECT_EQ(5, doc->Selection->GetRange(0)->StartPos.ParIndex);
    GoToPrevCell(*doc, 5);
    EXPECT_EQ(0, doc->Selection->GetRange(0)->StartPos.ParIndex);
}

// A covered cell with no merge start above it (a damaged table from a file) must not trap Tab in a loop: Tab
// walks over the covered cells to the table's end and adds a row there, as from the last cell; Shift+Tab walks
// back past the first cell and leaves the caret where it was.
TEST_F(TableStructureTest, TabInATableOfCoveredCellsWithoutMergeStartsEnds) {
    AddRow({"a", "b"}, {1000, 2000});
    AddRow({"c", "d"}, {1000, 2000});
    Add("after{2}");
    for (int32_t par : {0, 3}) {
        TTableRowImage image = RowAt(par)->GetImage();
        image.Cells[0].Merged = image.Cells[1].Merged = 1;
        RowAt(par)->SetImage(image);
    }
    int32_t par = 0;
    ASSERT_TRUE(RunChecked(eoNextCell, {&par}));
    EXPECT_EQ("a:1000v b:2000v / c:1000v d:2000v / :1000 :2000 /", Table());
    EXPECT_EQ(6, doc->CaretPos.ParIndex);
    EXPECT_EQ(0, doc->CaretPos.CharIndex);
    Caret(4, 1);
    GoToPrevCell(*doc, 4);
    EXPECT_FALSE(doc->HasSelection());
    EXPECT_EQ(4, doc->CaretPos.ParIndex);
    EXPECT_EQ(1, doc->CaretPos.CharIndex);
}

TEST_F(TableStructureTest, SplittingATableAtItsFirstRowPutsAParagraphAboveIt) {
    AddRow({"a"}, {2000});
    AddRow({"b"}, {2000});
    Add("after{2}");
    Caret(2);
    ASSERT_TRUE(RunChecked(eoSplitTable));
    EXPECT_EQ("a:2000 /", Table(0));
    EXPECT_FALSE(doc->GetPar(2)->Format.InTable);
    EXPECT_EQ("b:2000 /", Table(3));
    UndoLast();
    Caret(0);
    ASSERT_TRUE(RunChecked(eoSplitTable));
    EXPECT_FALSE(doc->GetPar(0)->Format.InTable);
    EXPECT_EQ("{2}", doctest::Classes(*doc->GetPar(0)));
    EXPECT_EQ("a:2000 / b:2000 /", Table(1));
    ExpectSound();
}

TEST_F(TableStructureTest, InsertingRowsAddsOnePerSelectedRowOfARun) {
    for (const char* t : {"a", "b", "c", "d"}) AddRow({t}, {2000});
    Add("after{2}");
    Select(2, 0, 4, 2);  // rows b and c
    ASSERT_TRUE(RunChecked(eoInsertRowsAbove));
    EXPECT_EQ("a:2000 / :2000 / :2000 / b:2000 / c:2000 / d:2000 /", Table());
    UndoLast();
    Select(2, 0, 2, 2);
    TDocRangeRec d;
    SetDocRange(6, 0, 6, 2, d);
    doc->Selection->Add(d);  // rows b and d
    ASSERT_TRUE(RunChecked(eoInsertRowsBelow));
    EXPECT_EQ("a:2000 / b:2000 / :2000 / c:2000 / d:2000 / :2000 /", Table());
    ExpectSound();
}

TEST_F(TableStructureTest, InsertingAColumnWidensRowsWithoutTheBoundary) {
    AddRow({"a", "b"}, {1440, 2880});
    AddRow({"c"}, {2880});
    Add("after{2}");
    Caret(1);  // b: a column left of it
    ASSERT_TRUE(RunChecked(eoInsertColumnsLeft));
    EXPECT_EQ("a:1440 :2880 b:4320 / c:4320 /", Table());
    ExpectSound();
}

TEST_F(TableStructureTest, InsertingColumnsPastSixtyThreeCellsIsRefused) {
    std::vector<std::string> texts(62, "t");
    std::vector<int32_t> rights;
    for (int i = 1; i <= 62; ++i) rights.push_back(100 * i);
    AddRow(texts, rights);
    Add("after{2}");
    Select(0, 0, 1, 2);  // two cells: two columns
    const std::string before = State();
    EXPECT_FALSE(RunChecked(eoInsertColumnsLeft));
    EXPECT_EQ(before, State());
    ASSERT_EQ(1u, gMessages.size());
    EXPECT_EQ(kTooManyColumnsMessage, gMessages[0]);
    // The marker's column: one more cell fits, then none.
    doc->TableInsertMarker.Kind = 2;
    doc->TableInsertMarker.TablePar = 0;
    doc->TableInsertMarker.X = 100;
    EXPECT_TRUE(RunChecked(eoInsertAtTableMarker));
    EXPECT_EQ(kMaxTableCells, RowAt(0)->GetCellCount());
    gMessages.clear();
    const std::string full = State();
    EXPECT_FALSE(RunChecked(eoInsertAtTableMarker));
    EXPECT_EQ(full, State());
    EXPECT_EQ(1u, gMessages.size());
    EXPECT_FALSE(CanInsertColumns(*doc));
    ExpectSound();
}

// With no cell starting at the marker's x (the table's right edge), the new column is as wide as the first row's
// last cell.
TEST_F(TableStructureTest, AColumnAtTheRightEdgeTakesTheLastCellsWidth) {
    AddRow({"a", "b"}, {1000, 1600});
    AddRow({"c", "d"}, {1000, 1600});
    Add("after{2}");
    doc->TableInsertMarker.Kind = 2;
    doc->TableInsertMarker.TablePar = 0;
    doc->TableInsertMarker.X = 1600;
    ASSERT_TRUE(RunChecked(eoInsertAtTableMarker));
    EXPECT_EQ("a:1000 b:1600 :2200 / c:1000 d:1600 :2200 /", Table());
    ExpectSound();
}

TEST_F(TableStructureTest, DeletingCellsShiftsLeftOrUpAndWholeRowsGo) {
    AddRow({"a", "b"}, {1000, 2000});
    AddRow({"c", "d"}, {1000, 2000});
    AddRow({"e", "f"}, {1000, 2000});
    Add("after{2}");
    Select(0, 0, 1, 2);  // all of the first row
    ASSERT_TRUE(Delete(dtShiftLeft));
    EXPECT_EQ("c:1000 d:2000 / e:1000 f:2000 /", Table());
    UndoLast();
    Caret(4);  // d
    ASSERT_TRUE(Delete(dtShiftUp));
    EXPECT_EQ("a:1000 b:2000 / c:1000 f:2000 / e:1000 :2000 /", Table());
    UndoLast();
    Caret(4);
    ASSERT_TRUE(Delete(dtShiftLeft));
    EXPECT_EQ("a:1000 b:2000 / c:1000 / e:1000 f:2000 /", Table());
    UndoLast();
    Caret(4);
    ASSERT_TRUE(Delete(dtRows));
    EXPECT_EQ("a:1000 b:2000 / e:1000 f:2000 /", Table());
    UndoLast();
    Caret(4);
    ASSERT_TRUE(Delete(dtTable));
    EXPECT_FALSE(doc->GetPar(0)->Format.InTable);
    EXPECT_EQ(1, doc->GetParCount());
    ExpectSound();
}

TEST_F(TableStructureTest, InsertingCellsShiftsRightOrDown) {
    AddRow({"a", "b"}, {1000, 2000});
    AddRow({"c", "d"}, {1000, 2000});
    Add("after{2}");
    Caret(1);
    uint8_t down = 1;
    ASSERT_TRUE(RunChecked(eoInsertCells, {&down}));
    EXPECT_EQ("a:1000 :2000 / c:1000 b:2000 / :1000 d:2000 /", Table());
    ExpectSound();
    UndoLast();
    Caret(1);
    uint8_t right = 0;
    ASSERT_TRUE(RunChecked(eoInsertCells, {&right}));
    EXPECT_EQ("a:1000 :2000 b:3000 / c:1000 d:2000 /", Table());
    ExpectSound();
}

// A bookmark from one cell into the next: the text of the first cell moves down, the bookmark's start stays in its
// row, so the marks keep their order.
TEST_F(TableStructureTest, AFieldReachingOutOfAMovedCellKeepsItsMarksInOrder) {
    TField* mark = NewField(fkBookmark);
    const std::string h = std::to_string(mark->Handle());
    AddRow({"[" + h + "a", "b]" + h}, {1000, 2000});
    AddRow({"c", "d"}, {1000, 2000});
    Add("after{2}");
    Caret(0);
    uint8_t down = 1;
    ASSERT_TRUE(RunChecked(eoInsertCells, {&down}));
    EXPECT_EQ("", mixeddoc::BrokenStructure(*doc));
    EXPECT_EQ(":1000 b:2000 / a:1000 d:2000 / c:1000 :2000 /", Table());
    ExpectSound();
}

// The text commands hand a moved table selection to the table commands with its selection kind.
TEST_F(TableStructureTest, TheTextCommandsDeleteTableSelectionsThroughTheTableCommands) {
    ASSERT_NE(nullptr, Answers<TTextCommandServices>().deleteTableParts);
    AddRow({"a", "b"}, {1000, 2000});
    AddRow({"c", "d"}, {1000, 2000});
    Add("after{2}");
    Select(0, 0, 1, 2);
    auto* op = new TOperation(doc.get(), 0);
    doc->BeginOperation(op);
    Answers<TTextCommandServices>().deleteTableParts(*doc, tsRows);
    doc->EndOperation();
    EXPECT_EQ("c:1000 d:2000 /", Table());
    op->Undo();
    delete op;
}

// A deletion of several ranges, one of which took the end of a table, leaves the caret at the first range's start,
// also when the table's repair reformats the rows that are left.
TEST_F(TableStructureTest, RepairingATableAfterADeletionOfSeveralRangesKeepsTheCaretAtTheFirst) {
    Add("before{2}");
    AddRow({"a", "b"}, {1000, 2000});
    AddRow({"c", "d"}, {1000, 2000})->DefaultInsets[0] = 60;  // the repair gives it the first row's
    AddRow({"e", "f"}, {1000, 2000});
    Add("after{2}");
    Add("last{2}");
    TPooledFragment ranges;
    TDocRangeRec range{};
    SetDocRange(0, 1, 0, 3, range);
    ranges->SetSingleRange(0, 1, 0, 3);
    SetDocRange(7, 0, 10, 2, range);
    ranges->Add(range);
    doc->Selection->Assign(*ranges);
    SetDocPos(10, 2, doc->CaretPos);
    TDocPosRec start = ranges->GetRange(0)->StartPos, end = ranges->GetRange(0)->EndPos;
    int32_t flags = 0;
    EXPECT_TRUE(RunChecked(eoDeleteText, {ranges.get(), &start, &end, &flags}));
    EXPECT_EQ("bore{2}", doctest::Classes(*doc->GetPar(0)));
    EXPECT_EQ("a:1000 b:2000 / c:1000 d:2000 /", Table(1));
    EXPECT_EQ(0, RowAt(4)->DefaultInsets[0]);
    EXPECT_EQ(0, doc->CaretPos.ParIndex);
    EXPECT_EQ(1, doc->CaretPos.CharIndex);
}

}  // namespace
