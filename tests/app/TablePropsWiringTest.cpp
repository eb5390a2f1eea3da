// Table > Properties through the program's own start-up wiring, on a table read from an RTF file: the shell's
// command entry opens the dialog on the caret's table, a column width set there reaches every row in one undo
// step, and Esc leaves the table as it was.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <memory>
#include <string>

#include "CommandWiringStartup.h"
#include "app/CommandWiring.h"
#include "app/DocDispatcher.h"
#include "app/DocumentsBridge.h"
#include "app/MainForm.h"
#include "app/Seams.h"
#include "app/ShellState.h"
#include "commands/CommandManager.h"
#include "document/paragraphs/Par.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/tables/TablePropsForm.h"
#include "document/Doc.h"
#include "document/tables/QuickTables.h"
#include "document/tables/TableRow.h"
#include "foundation/Seam.h"
#include "foundation/files/FileNames.h"
#include "foundation/interaction/AskUser.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "framework/application/App.h"
#include "framework/base/WndProcObject.h"
#include "framework/controls/TabControls.h"

namespace {

// Global because AnswerBox is installed as a plain function and has no object to keep its record
// in. A test that uses it clears it first.
std::vector<std::string> gAsked;

// Stands in for the message box: it notes the question and answers Yes at once, so no modal box
// waits for a user.
int AnswerBox(const std::string& text, TMsgKind, uint16_t) {
    gAsked.push_back(text);
    return mrYes;
}

class TablePropsWiringTest : public testing::Test {
protected:
    static void SetUpTestSuite() { apptest::StartCommandWiring(); }
    static void TearDownTestSuite() { RemoveCommandWiring(); }

    void SetUp() override {
        folder_ = CreateTempSubfolder();
        ASSERT_FALSE(folder_.empty());
        // Templates are looked for inside the test's own folder, so the user's are neither read
        // nor overwritten. TearDown takes the setting back before that folder is deleted.
        SetTemplatesFolderForTest(folder_ + "Templates\\");
        // The widths typed into the dialog are plain numbers, so the unit has to be fixed: "1"
        // must mean one inch, or 1440 twips, whatever the options held before.
        Options().measurementUnit = muInches;
        InitApplication();
        CreateDocDispatcher();
        InstallDispatcherDocServices();
        saved_ = ShellState();
        form_.reset(NewForm<TMainForm>(nullptr));
        Application()->SetMainForm(form_.get());
        form_->LoadMenus();
        TablePropsPage() = 0;
    }

    // The form goes before the dispatcher and its services, in the reverse of the order in which
    // SetUp made them, and the shell state is restored after all three.
    void TearDown() override {
        Application()->SetMainForm(nullptr);
        form_.reset();
        FreeDocDispatcher();
        RemoveDispatcherDocServices();
        ShellState() = saved_;
        SetTemplatesFolderForTest({});
        DeleteFolderTree(folder_);
        TablePropsPage() = 0;
    }

    // A two-column table between two paragraphs, the caret in its second cell.
    TDoc* OpenTable() {
        const std::string path = folder_ + "table.rtf";
        // The temporary stream closes the file at the end of the statement, so the opening below
        // reads it complete. Both rows have edges at 2880 and 5760 twips, that is, two columns of
        // two inches.
        std::ofstream(path, std::ios::binary)
            << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 Before\\par "
               "\\trowd\\cellx2880\\cellx5760\\pard\\intbl One\\cell Two\\cell\\row "
               "\\trowd\\cellx2880\\cellx5760\\pard\\intbl Three\\cell Four\\cell\\row\\pard After\\par}";
        EXPECT_TRUE(OpenDocumentFile(path));
        TDoc* doc = ActiveDocument();
        if (!doc) return nullptr;
        doc->ClearSelection();
        // Paragraphs count from 0 through the cells: "Before" is 0, "One" 1, "Two" 2. The caret's
        // cell decides which column the dialog's width applies to, here the second.
        doc->CaretPos.ParIndex = 2;  // in "Two"
        doc->CaretPos.CharIndex = 0;
        doc->CurParFormat = doc->GetPar(2)->Format;
        return doc;
    }

    // Returns copies of the row images as they stand at the call. A list taken earlier can serve
    // as the state before an edit, and the rows have to be fetched again to see a change.
    static std::vector<TTableRowImage> Rows(TDoc& doc) {
        std::vector<TTableRowImage> rows;
        for (int i = 0; i < doc.TableRows.Count(); ++i) rows.push_back(static_cast<TTableRow*>(doc.TableRows[i])->GetImage());
        return rows;
    }

    std::unique_ptr<TMainForm> form_;
    TShellState saved_;
    std::string folder_;
    TOptionsScope options_;
};

TEST_F(TablePropsWiringTest, AColumnWidthSetInTheDialogReachesEveryRowInOneStepAndEscNothing) {
    TDoc* doc = OpenTable();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(2, doc->TableRows.Count());
    const std::vector<TTableRowImage> before = Rows(*doc);
    // Captures nothing, so the same step can begin both dialog runs below. The column page has to
    // be active before the width is typed into its box.
    const auto columnPage = [](HWND d) {
        auto* form = dynamic_cast<TTablePropsForm*>(FindControl(d));
        ASSERT_NE(form, nullptr);
        form->Pages->SetActivePage(form->ColumnSheet);
    };
    {
        TModalDriver driver("Table Properties", {columnPage, TModalDriver::TypeInto("ColWidthEdt", "1"),
                                                 [](HWND d) { TModalDriver::PressEscape(d); }});
        // The streamed values are printed only on failure: the first character of the command's
        // disabled reason, as a number, and the caret's paragraph. They help tell a disabled
        // command from a misplaced caret.
        EXPECT_TRUE(RunShellCommand(kCmdTableProperties)) << int(CommandManager().DisabledReason[0]) << " "
                                                          << doc->CaretPos.ParIndex;
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(0, doc->UndoHistory().Count());
    // The right edge of the second cell is where a new width for the caret's column would show.
    for (size_t r = 0; r < before.size(); ++r)
        EXPECT_EQ(before[r].Cells[1].RightX, Rows(*doc)[r].Cells[1].RightX);
    {
        TModalDriver driver("Table Properties",
                            {columnPage, TModalDriver::TypeInto("ColWidthEdt", "1"), TModalDriver::ClickOn("OK")});
        EXPECT_TRUE(RunShellCommand(kCmdTableProperties));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(1, doc->UndoHistory().Count());
    for (const TTableRowImage& row : Rows(*doc)) {
        // RightX is a position from the left, not a width, so a column's width is the difference
        // of two edges. One inch moves the second edge from 5760 to 2880 + 1440 = 4320.
        EXPECT_EQ(1440, row.Cells[1].RightX - row.Cells[0].RightX);
        // The first column must keep its edge. Row 0 can serve as the measure for both rows
        // because they were read with the same edges.
        EXPECT_EQ(before[0].Cells[0].RightX, row.Cells[0].RightX);
    }
}

// "Default..." asks first; Yes writes the rows as edited so far as the default table file, which reads back with
// those widths; the dialog stays open and Esc leaves the document as it was.
TEST_F(TablePropsWiringTest, DefaultWritesTheEditedRowsAsTheDefaultTableFile) {
    InstallSeams();  // the program's reading of the default table file
    TSeamScope<TAskUserServices> boxes{{&AnswerBox}};
    gAsked.clear();
    const std::string path = GetDefaultTablePath();
    // A file left from before would satisfy the existence check below even if the button wrote
    // nothing.
    DeleteFileW(WideFileName(path).c_str());
    TDoc* doc = OpenTable();
    ASSERT_NE(doc, nullptr);
    {
        // The width is typed but not confirmed with OK, so the button has to take the rows from
        // the dialog's edited state. Esc as the last step also shows that the dialog was still
        // open after the question.
        TModalDriver driver("Table Properties",
                            {[](HWND d) {
                                 auto* form = dynamic_cast<TTablePropsForm*>(FindControl(d));
                                 ASSERT_NE(form, nullptr);
                                 form->Pages->SetActivePage(form->ColumnSheet);
                             },
                             TModalDriver::TypeInto("ColWidthEdt", "0.5"),
                             [](HWND d) { TModalDriver::Click(TModalDriver::Control(d, "DefaultBtn")); },
                             [](HWND d) { TModalDriver::PressEscape(d); }});
        EXPECT_TRUE(RunShellCommand(kCmdTableProperties));
        EXPECT_TRUE(driver.Finished());
    }
    // The count is a fatal check because the next line reads the first entry. On failure the last
    // question asked is printed, if there was one.
    ASSERT_EQ(1u, gAsked.size()) << (gAsked.empty() ? std::string() : gAsked.back());
    EXPECT_EQ("Do you want the current table properties to be used to create new tables?", gAsked[0]);
    EXPECT_EQ(0, doc->UndoHistory().Count());
    // The document's second column still ends at 2880 + 2880 = 5760, while the written file has
    // the narrower one.
    EXPECT_EQ(5760, Rows(*doc)[0].Cells[1].RightX);
    ASSERT_TRUE(FileExists(path));
    // Read back as new tables read it: through the seam the start-up installs.
    TDoc written(true);
    // The entry is a function pointer, so it is checked before the call on the next line.
    ASSERT_NE(nullptr, Answers<TQuickTableServices>().openDocument);
    ASSERT_TRUE(Answers<TQuickTableServices>().openDocument(written, path));
    const std::vector<TTableRowImage> rows = Rows(written);
    ASSERT_EQ(2u, rows.size());
    for (const TTableRowImage& row : rows) {
        ASSERT_EQ(2, row.CellCount);
        EXPECT_EQ(2880, row.Cells[0].RightX);
        // Half an inch is 720 twips, so the second edge in the file lies at 2880 + 720 = 3600.
        EXPECT_EQ(720, row.Cells[1].RightX - row.Cells[0].RightX);
    }
    DeleteFileW(WideFileName(path).c_str());
    RemoveSeams();
    // Removing the seams must empty the entry again, so that later tests do not start with this
    // one's reader.
    EXPECT_EQ(nullptr, Answers<TQuickTableServices>().openDocument);
}

// A table made after a default table file was written takes that file's row settings: Insert Table's OK through
// the shell's command entry builds rows centred and exactly as high as the file's first table.
TEST_F(TablePropsWiringTest, InsertTableTakesTheRowsOfTheDefaultTableFile) {
    InstallSeams();
    const std::string path = GetDefaultTablePath();
    // In RTF \trqc centres a row, and a negative \trrh sets an exact height where a positive one
    // sets a minimum. They are read back as Alignment 1 and Height -500. The paragraph ahead of
    // the table means the table need not begin the file.
    std::ofstream(path, std::ios::binary)
        << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 Lead\\par "
           "\\trowd\\trqc\\trrh-500\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell\\row\\pard\\par}";
    const std::string plain = folder_ + "plain.rtf";
    std::ofstream(plain, std::ios::binary) << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 Text\\par}";
    ASSERT_TRUE(OpenDocumentFile(plain));
    TDoc* doc = ActiveDocument();
    ASSERT_NE(doc, nullptr);
    // The document starts without rows, so those checked below can only come from Insert Table.
    ASSERT_EQ(0, doc->TableRows.Count());
    {
        // OK is pressed with the dialog's own values, so the test does not rely on a particular
        // number of rows.
        TModalDriver driver("Insert Table", {TModalDriver::ClickOn("OK")});
        EXPECT_TRUE(RunShellCommand(kCmdInsertTable));
        EXPECT_TRUE(driver.Finished());
    }
    const std::vector<TTableRowImage> rows = Rows(*doc);
    // With no rows the loop below would pass without checking anything.
    ASSERT_FALSE(rows.empty());
    for (const TTableRowImage& row : rows) {
        EXPECT_EQ(1, row.Alignment);
        EXPECT_EQ(-500, row.Height);
    }
    EXPECT_EQ(1, doc->UndoHistory().Count());
    // The default table file would shape tables made later, so it is removed along with the seams.
    DeleteFileW(WideFileName(path).c_str());
    RemoveSeams();
}

}  // namespace
