// The table commands through the command manager on real tables; their pure rules without a document.
#include <string>
#include <vector>

#include "commands/ExecutorTestSupport.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/tables/TablePropsForm.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "framework/base/WndProcObject.h"
#include "framework/controls/TabControls.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "document/paragraphs/Par.h"
#include "editing/tables/TableStructure.h"
#include "editing/undo/UndoHistory.h"

namespace {

// A result of -1 means that the selection does not settle the matter and the user must be asked.
// Whole columns arrive as a cell selection with wholeColumns set, and they need no question
// because the cells to their right can close up to the left.
TEST(DeleteCellsKindTest, WholeRowsColumnsAndTableNeedNoChoice) {
    struct Case {
        int selType;
        bool wholeColumns;
        int32_t kind;
    } cases[] = {
        {tsRows, false, dtRows}, {tsTable, false, dtTable}, {tsCells, true, dtShiftLeft},
        {tsCells, false, -1},    {tsNone, false, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.kind, DeleteCellsKind(c.selType, c.wholeColumns)) << c.selType;
}

// Takes the touched rows and the current flag of each table row, and answers whether repeating
// should be switched on. Row 0 can always begin the run, and row 1 can join when row 0 already
// repeats. Rows {0, 1} with flags {true, false, false} give on, since one of them does not repeat
// yet. An empty list of rows gives off.
TEST(HeaderRowRuleTest, OnOnlyForAnUnbrokenRunFromTheTopOrAfterAHeaderRow) {
    struct Case {
        std::vector<int32_t> rows;
        std::vector<bool> headers;
        bool on;
    } cases[] = {
        {{0}, {false, false, false}, true},
        {{1}, {false, false, false}, false},  // the second row after a row that does not repeat
        {{1}, {true, false, false}, true},
        {{0, 1}, {true, true, false}, false},  // all repeat already: off
        {{0, 2}, {false, false, false}, false},  // a gap
        {{0, 1}, {true, false, false}, true},
        {{}, {false}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.on, HeaderRowRule(c.rows, c.headers)) << c.rows.size();
}

// One range leads to state 2 and two ranges to state 3, from either 0 or 3. Any other count leads
// to 1. Repeating the command on one range in state 2 also gives 1, so it works as a switch. State
// 1 with two ranges stays at 1.
TEST(CompareFormattingRuleTest, TheStatesFollowTheRangeCount) {
    struct Case {
        uint8_t state;
        int ranges;
        uint8_t next;
    } cases[] = {{0, 1, 2}, {0, 2, 3}, {3, 1, 2}, {3, 2, 3}, {0, 3, 1}, {0, 0, 1}, {2, 1, 1}, {1, 2, 1}};
    // The cast makes the message show a number; a uint8_t would be streamed as a character.
    for (const Case& c : cases)
        EXPECT_EQ(c.next, CompareFormattingRule(c.state, c.ranges)) << int(c.state) << " " << c.ranges;
}

class TableCommandsTest : public exectest::ExecutorFixture {
protected:
    // Pars: 0 a, 1 b, 2 end; 3 c, 4 d, 5 end; 6 e, 7 f, 8 end; 9 after.
    void ThreeRows() {
        // The tests address cells by paragraph number, so rows must be added in this order. Each
        // row takes three paragraphs, two cells and the row end, so row r starts at paragraph 3 *
        // r.
        rows_[0] = AddRow({"a", "b"});
        rows_[1] = AddRow({"c", "d"});
        rows_[2] = AddRow({"e", "f"});
        Add("after{2}");
    }
    // Null until ThreeRows has run, so a test that reads a row through this array has to call it
    // first.
    TTableRow* rows_[3] = {};
};

TEST_F(TableCommandsTest, DeleteCellsOnWholeRowsDeletesThemWithoutAsking) {
    ThreeRows();
    Select(3, 0, 5, 0);  // the second row, whole
    // The selection must reach the row's end paragraph, 5, to count as whole rows. If it counted
    // as cells, the command would open its dialog, and no driver is waiting for one here.
    ASSERT_EQ(tsRows, doc->GetTableSelType());
    // Undo records are counted from here, so those made while the table was built do not matter.
    const int32_t steps = doc->UndoHistory().Count();
    Run(16150);
    EXPECT_TRUE(exectest::gMessages.empty());
    EXPECT_EQ(steps + 1, doc->UndoHistory().Count());
    EXPECT_EQ(2, doc->TableRows.Count());
    // With the second row gone, "e" moves from paragraph 6 to 3. Position 0 means that the dump
    // starts with it.
    EXPECT_EQ(0u, doctest::Dump(*doc->GetPar(3)).find("e")) << doctest::Dump(*doc->GetPar(3));
}

// Part of a cell needs the direction: Esc deletes nothing; the choice deletes the cell as asked, in one step, and
// the next time the dialog starts from it.
TEST_F(TableCommandsTest, DeleteCellsThatNeedsTheChoiceAsksItAndEscChangesNothing) {
    ThreeRows();
    Select(0, 0, 0, 1);  // part of one cell
    const int32_t steps = doc->UndoHistory().Count();
    {
        TModalDriver driver("Delete Cells", {[](HWND d) { TModalDriver::PressEscape(d); }});
        Run(16150);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_TRUE(exectest::gMessages.empty());
    EXPECT_EQ(steps, doc->UndoHistory().Count());
    EXPECT_EQ(3, doc->TableRows.Count());
    {
        TModalDriver driver("Delete Cells", {TModalDriver::ClickOn("Shift cells &left"), TModalDriver::ClickOn("OK")});
        Run(16150);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(steps + 1, doc->UndoHistory().Count());
    // The second row keeps both of its cells: shifting left closes the gap inside the row that
    // lost the cell and does not touch the others.
    EXPECT_EQ(1, rows_[0]->GetCellCount()) << "the first row lost its first cell";
    EXPECT_EQ(2, rows_[1]->GetCellCount());
    // Deleting cell "a" removed one paragraph, so number 3 is now "d" and no longer "c". It is
    // again part of one cell, which makes the command ask.
    Select(3, 0, 3, 1);
    bool leftChecked = false;
    {
        // The button is read while the dialog is open, since its window is gone once Run returns.
        // Cancel then closes it without another deletion.
        TModalDriver driver("Delete Cells", {[&](HWND d) {
                                                 leftChecked = SendMessageA(TModalDriver::Control(d, "LeftRadBtn"),
                                                                            BM_GETCHECK, 0, 0) == BST_CHECKED;
                                             },
                                             TModalDriver::ClickOn("Cancel")});
        Run(16150);
    }
    EXPECT_TRUE(leftChecked) << "the last choice comes back";
}

// Convert Table to Text: the chosen separator joins the cells' texts, and the next time the dialog starts from it.
TEST_F(TableCommandsTest, ConvertTableToTextJoinsTheCellsWithTheChosenSeparator) {
    ThreeRows();
    Select(0, 0, 0, 0);
    ASSERT_TRUE(Enabled(16160));
    {
        // The first OK, with an empty separator, brings up the message and leaves the dialog open.
        // That is why the next actions can type ";" into the same edit and press OK again.
        TModalDriver driver("Convert Table to Text",
                            {TModalDriver::ClickOn("&Other:"), TModalDriver::TypeInto("Edt", ""), TModalDriver::ClickOn("OK"),
                             TModalDriver::TypeInto("Edt", ";"), TModalDriver::ClickOn("OK")});
        Run(16160);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ((std::vector<std::string>{"Please specify character to separate cells."}), exectest::gMessages);
    EXPECT_EQ(0, doc->TableRows.Count());
    EXPECT_EQ(0u, doctest::Dump(*doc->GetPar(0)).find("a;b")) << doctest::Dump(*doc->GetPar(0));
    // Undo brings the table back so that the dialog can open a second time. The remembered
    // separator choice is not part of the document and survives the undo.
    doc->Undo(true);
    ASSERT_EQ(3, doc->TableRows.Count());
    bool otherChecked = false;
    TModalDriver driver("Convert Table to Text", {[&](HWND d) {
                                                      otherChecked = SendMessageA(TModalDriver::Control(d, "OtherRadBtn"),
                                                                                  BM_GETCHECK, 0, 0) == BST_CHECKED;
                                                  },
                                                  TModalDriver::ClickOn("Cancel")});
    Run(16160);
    EXPECT_TRUE(otherChecked);
    EXPECT_EQ(3, doc->TableRows.Count()) << "Cancel converts nothing";
}

// Insert Cells: the cells below move down when asked, as one step.
TEST_F(TableCommandsTest, InsertCellsShiftingDownAddsARowInOneStep) {
    ThreeRows();
    Select(0, 0, 0, 0);
    ASSERT_TRUE(Enabled(15930));
    const int32_t steps = doc->UndoHistory().Count();
    TModalDriver driver("Insert Cells", {TModalDriver::ClickOn("Shift cells &down"), TModalDriver::ClickOn("OK")});
    Run(15930);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(steps + 1, doc->UndoHistory().Count());
    // Moving the first column's cells down by one pushes its last cell past the third row, so the
    // table needs a fourth.
    EXPECT_EQ(4, doc->TableRows.Count());
}

TEST_F(TableCommandsTest, InsertTableRefusesTwoSeparateRanges) {
    Add("one two three{2}");
    Select(0, 0, 0, 3);
    TDocRangeRec second;
    // Characters 0 to 3 are "one" and 8 to 13 are "three". The word between them stays unselected,
    // which keeps the two ranges apart.
    SetDocRange(0, 8, 0, 13, second);
    doc->Selection->Add(second);
    const int32_t steps = doc->UndoHistory().Count();
    // No driver is set up, because the refusal has to come before any dialog opens.
    Run(15900);
    ASSERT_EQ(1u, exectest::gMessages.size());
    EXPECT_EQ("Currently, a number of non-contiguous fragments are selected in this document. This operation cannot "
              "be applied to such a multiple selection.\r\rPlease, select a single fragment and try again.",
              exectest::gMessages[0]);
    EXPECT_EQ(steps, doc->UndoHistory().Count());
}

// The dialog's OK inserts the table it was given as one step; Esc inserts nothing.
TEST_F(TableCommandsTest, InsertTableInsertsTheDialogsTableInOneStepAndEscNothing) {
    Add("text{2}");
    Select(0, 0, 0, 0);
    const int32_t steps = doc->UndoHistory().Count();
    {
        TModalDriver driver("Insert Table", {[](HWND d) { TModalDriver::PressEscape(d); }});
        Run(15900);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(steps, doc->UndoHistory().Count());
    EXPECT_EQ(0, doc->TableRows.Count());
    {
        TModalDriver driver("Insert Table", {TModalDriver::TypeInto("ColEdt", "3"), TModalDriver::TypeInto("RowEdt", "2"),
                                             TModalDriver::ClickOn("OK")});
        Run(15900);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_TRUE(exectest::gMessages.empty());
    EXPECT_EQ(steps + 1, doc->UndoHistory().Count());
    ASSERT_EQ(2, doc->TableRows.Count());
    for (int i = 0; i < 2; ++i) EXPECT_EQ(3, static_cast<TTableRow*>(doc->TableRows[i])->GetCellCount());
}

// Selected text becomes the table the dialog proposes: two commas in each of three paragraphs, three by three.
TEST_F(TableCommandsTest, InsertTableOnSelectedTextConvertsItAtTheProposedSeparator) {
    Add("a,b,c{2}");
    Add("d,e,f{2}");
    Add("g,h,i{2}");
    Add("after{2}");
    // The range ends after the five characters of "g,h,i", so the paragraph "after" stays outside
    // the table.
    Select(0, 0, 2, 5);
    // OK is the sole action, so the separator and the size of the table are the dialog's own
    // proposal.
    TModalDriver driver("Convert Text to Table", {TModalDriver::ClickOn("OK")});
    Run(15900);
    EXPECT_TRUE(driver.Finished());
    ASSERT_EQ(3, doc->TableRows.Count());
    EXPECT_EQ(3, static_cast<TTableRow*>(doc->TableRows[0])->GetCellCount());
    EXPECT_EQ(0u, doctest::Dump(*doc->GetPar(0)).find("a")) << doctest::Dump(*doc->GetPar(0));
}

// Table Properties on the caret's row: the height typed reaches that row only, as one step; Esc changes nothing.
TEST_F(TableCommandsTest, TablePropertiesSetsTheCaretRowsHeightInOneStep) {
    TOptionsScope options;
    // With inches as the unit, the height "1" typed below is stored as 1440.
    Options().measurementUnit = muInches;
    ThreeRows();
    Select(3, 0, 3, 0);  // in the second row
    ASSERT_TRUE(Enabled(16000));
    const int32_t steps = doc->UndoHistory().Count();
    {
        TModalDriver driver("Table Properties", {[](HWND d) { TModalDriver::PressEscape(d); }});
        Run(16000);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(steps, doc->UndoHistory().Count());
    {
        TModalDriver driver("Table Properties",
                            {[](HWND d) {
                                 // The Row page has to be active before its controls are used, and
                                 // the height box has to be ticked before a height is typed. A
                                 // failed ASSERT in here leaves the lambda, not the test, so the
                                 // driver's later actions would still be tried.
                                 auto* form = dynamic_cast<TTablePropsForm*>(FindControl(d));
                                 ASSERT_NE(form, nullptr);
                                 form->Pages->SetActivePage(form->RowSheet);
                             },
                             [](HWND d) { TModalDriver::Click(TModalDriver::Control(d, "RowHeightChkBx")); },
                             TModalDriver::TypeInto("RowHeightEdt", "1"), TModalDriver::ClickOn("OK")});
        Run(16000);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(steps + 1, doc->UndoHistory().Count());
    EXPECT_EQ(0, rows_[0]->GetImage().Height);
    EXPECT_EQ(1440, rows_[1]->GetImage().Height);
    EXPECT_EQ(0, rows_[2]->GetImage().Height);
    doc->Undo(true);
    EXPECT_EQ(0, rows_[1]->GetImage().Height);
}

// Whole columns open the Column page; the width typed there reaches that column in every row as one step.
TEST_F(TableCommandsTest, TablePropertiesOnWholeColumnsOpensTheColumnPageAndSetsTheirWidth) {
    TOptionsScope options;
    Options().measurementUnit = muInches;
    // The page is remembered between openings. Starting from 0 shows that the selection brought up
    // the Column page, and the reset at the end gives later tests the same start.
    TablePropsPage() = 0;
    ThreeRows();
    Select(1, 0, 1, 0);  // in b
    Run(kCmdSelectColumn);
    const int32_t steps = doc->UndoHistory().Count();
    bool columnPage = false;
    TModalDriver driver("Table Properties",
                        {[&](HWND d) {
                             auto* form = dynamic_cast<TTablePropsForm*>(FindControl(d));
                             ASSERT_NE(form, nullptr);
                             columnPage = form->Pages->ActivePage() == form->ColumnSheet;
                         },
                         TModalDriver::TypeInto("ColWidthEdt", "0.5"), TModalDriver::ClickOn("OK")});
    Run(kCmdTableProperties);
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(columnPage);
    EXPECT_EQ(steps + 1, doc->UndoHistory().Count());
    // RightX is the right edge of a cell measured along the row, not its width. The first column
    // still ends at 1440, and a second column of 0.5 inch adds 720, which gives 2160. After the
    // undo the edge is back at 2880, so both columns were 1440 wide.
    for (TTableRow* row : rows_) {
        EXPECT_EQ(1440, row->Cells[0].RightX);
        EXPECT_EQ(2160, row->Cells[1].RightX);
    }
    doc->Undo(true);
    EXPECT_EQ(2880, rows_[2]->Cells[1].RightX);
    TablePropsPage() = 0;
}

// "Next >>" selects the next row in the document while the dialog is open; Esc then records nothing.
TEST_F(TableCommandsTest, TablePropertiesNextRowSelectsItInTheDocument) {
    TOptionsScope options;
    TablePropsPage() = 0;
    ThreeRows();
    Select(0, 0, 0, 0);  // in a
    const int32_t steps = doc->UndoHistory().Count();
    std::string label;
    TModalDriver driver("Table Properties",
                        {[](HWND d) {
                             auto* form = dynamic_cast<TTablePropsForm*>(FindControl(d));
                             ASSERT_NE(form, nullptr);
                             form->Pages->SetActivePage(form->RowSheet);
                         },
                         [](HWND d) { TModalDriver::Click(TModalDriver::Control(d, "NextRowBtn")); },
                         [&](HWND d) {
                             // Read in an action of its own, after the click on the button has
                             // been handled. The caret started in the first row, so the next one
                             // is "Row 2", counted from 1.
                             label = TModalDriver::Caption(d, "RowLbl");
                         },
                         [](HWND d) { TModalDriver::PressEscape(d); }});
    Run(kCmdTableProperties);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ("Row 2", label);
    EXPECT_EQ(steps, doc->UndoHistory().Count());
    ASSERT_TRUE(doc->HasSelection());
    EXPECT_EQ(tsRows, doc->GetTableSelType());
    // The selection made by the button outlasts Esc. Its span starts at paragraph 3, the first
    // cell of the second row, although the caret began in the first.
    TDocRangeRec span;
    doc->Selection->GetSpan(span);
    EXPECT_EQ(3, span.StartPos.ParIndex);
    TablePropsPage() = 0;
}

TEST_F(TableCommandsTest, CellAlignmentSetsVerticalAlignmentOfTouchedCellsOnly) {
    ThreeRows();
    // The selection follows reading order and is not a rectangle. It passes the end of the first
    // row and so takes in "c" as well as "b" and "d". That is why both cells of the second row
    // change, while "a" and "e" keep 0.
    Select(1, 0, 4, 1);  // from b down to d
    Run(16125);          // centre vertically, right
    EXPECT_EQ(0, rows_[0]->Cells[0].VertAlign);
    EXPECT_EQ(1, rows_[0]->Cells[1].VertAlign);
    EXPECT_EQ(1, rows_[1]->Cells[0].VertAlign);
    EXPECT_EQ(1, rows_[1]->Cells[1].VertAlign);
    EXPECT_EQ(0, rows_[2]->Cells[0].VertAlign);
    EXPECT_EQ(2, doc->GetPar(1)->Format.Alignment);
}

TEST_F(TableCommandsTest, RepeatAsHeaderRowOnTheSecondRowSwitchesNothingOn) {
    ThreeRows();
    Select(3, 0, 3, 0);
    // The first row does not repeat, so the rule refuses a run that begins at the second, and all
    // three flags stay 0. From the first row the same command switches on that row alone.
    Run(16190);
    for (TTableRow* row : rows_) EXPECT_EQ(0, row->GetImage().HeadingRow);
    Select(0, 0, 0, 0);
    ASSERT_TRUE(Enabled(16190));
    Run(16190);
    EXPECT_EQ(1, rows_[0]->GetImage().HeadingRow);
    EXPECT_EQ(0, rows_[1]->GetImage().HeadingRow);
}

TEST_F(TableCommandsTest, CompareFormattingWithThreeRangesSwitchesTheComparisonOff) {
    Add("one two three four{2}");
    Select(0, 0, 0, 3);
    Run(17005);
    EXPECT_EQ(2, FormatComparisonState(*doc));
    EXPECT_EQ(0, doc->CaretPos.CharIndex);  // the caret at the range's start
    // The first run left a caret at the start of the range, so "one" is selected again. Together
    // with the ranges 4 to 7 and 8 to 11 this makes three, which is neither one nor two, so the
    // state becomes 1.
    Select(0, 0, 0, 3);
    for (int32_t at : {4, 8}) {
        TDocRangeRec range;
        SetDocRange(0, at, 0, at + 3, range);
        doc->Selection->Add(range);
    }
    Run(17005);
    EXPECT_EQ(1, FormatComparisonState(*doc));
    // The comparison state is looked up by document, so it is dropped while the document still
    // exists.
    ForgetFormatComparison(*doc);
}

TEST_F(TableCommandsTest, IdsWithoutACaseOnlyRefresh) {
    ThreeRows();
    Select(0, 0, 0, 0);
    // Set to zero after the table and the selection are in place, so the single update counted
    // below comes from the command itself.
    exectest::gUpdates = 0;
    const int32_t steps = doc->UndoHistory().Count();
    Run(15999);
    EXPECT_EQ(1, exectest::gUpdates);
    EXPECT_EQ(steps, doc->UndoHistory().Count());
    EXPECT_TRUE(exectest::gMessages.empty());
}

// Split Cells: a split past the cells a row holds is refused and the dialog stays; 1 by 1 changes nothing and
// leaves two columns for the next time; 2 columns split the caret's cell in one step.
TEST_F(TableCommandsTest, SplitCellsRefusesTooManyColumnsAndSplitsAsAsked) {
    TOptionsScope options;
    ThreeRows();
    Select(0, 0, 0, 0);
    ASSERT_TRUE(Enabled(16111));
    const int32_t steps = doc->UndoHistory().Count();
    {
        // The caret's row has two cells. Splitting one of them into 63 would make 1 + 63 = 64,
        // which is refused with the message while the dialog stays open for new values. A split of
        // 1 by 1 is accepted but records no step.
        TModalDriver driver("Split Cells", {TModalDriver::TypeInto("ColEdt", "63"), TModalDriver::ClickOn("OK"),
                                            TModalDriver::TypeInto("ColEdt", "1"), TModalDriver::TypeInto("RowEdt", "1"),
                                            TModalDriver::ClickOn("OK")});
        Run(16111);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ((std::vector<std::string>{"This operation would exceed the maximum number of columns in a table row."}),
              exectest::gMessages);
    EXPECT_EQ(steps, doc->UndoHistory().Count());
    EXPECT_EQ(2, Options().splitCellColumns);
    {
        // Nothing is typed, so this split uses the remembered two columns: the row goes from 2
        // cells to 1 + 2 = 3, and the row below keeps its 2.
        TModalDriver driver("Split Cells", {TModalDriver::ClickOn("OK")});
        Run(16111);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(3, rows_[0]->GetCellCount());
    EXPECT_EQ(2, rows_[1]->GetCellCount());
    // Taken before the undo and used just in the failure message, to show how many records the
    // split made.
    const int32_t after = doc->UndoHistory().Count();
    doc->Undo(true);
    EXPECT_EQ(2, rows_[0]->GetCellCount()) << "one undo takes the split back; steps " << steps << " to " << after;
}
}  // namespace
