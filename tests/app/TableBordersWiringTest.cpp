// Table > Properties' Borders page through the program's own start-up wiring, on a 2 x 2 table read from an
// RTF file: "Set all borders" on the whole table reaches every cell in one undo step and is written to the RTF
// the document saves; Esc leaves the table without borders.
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
#include "app/ShellState.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/tables/TablePropsForm.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "editing/undo/UndoHistory.h"
#include "formats/DocSave.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/runtime/Memory.h"
#include "framework/application/App.h"
#include "framework/base/WndProcObject.h"
#include "framework/controls/TabControls.h"

namespace {

using D = TModalDriver;

// The command wiring is set up once for the suite, while the folder, the dispatcher and the main
// form are made anew for each test, so a document or window from one test cannot reach the next.
class TableBordersWiringTest : public testing::Test {
protected:
    static void SetUpTestSuite() { apptest::StartCommandWiring(); }
    static void TearDownTestSuite() { RemoveCommandWiring(); }

    void SetUp() override {
        folder_ = CreateTempSubfolder();
        ASSERT_FALSE(folder_.empty());
        InitApplication();
        CreateDocDispatcher();
        InstallDispatcherDocServices();
        // The copy of the shell state is taken before the main form exists, and TearDown puts it
        // back once the form is gone, so nothing the form stores there outlives the test.
        saved_ = ShellState();
        form_.reset(NewForm<TMainForm>(nullptr));
        Application()->SetMainForm(form_.get());
        form_->LoadMenus();
        // The dialog's last page and border target outlive the dialog, so both are reset here and
        // again in TearDown. The test's closing checks on them then show what OK stored, not a
        // leftover.
        TablePropsPage() = 0;
        TablePropsBorderTarget() = ttSelectedCells;
    }
    // The application lets go of the form before the form is destroyed, so it never holds a
    // pointer to a freed window.
    void TearDown() override {
        Application()->SetMainForm(nullptr);
        form_.reset();
        FreeDocDispatcher();
        RemoveDispatcherDocServices();
        ShellState() = saved_;
        DeleteFolderTree(folder_);
        TablePropsPage() = 0;
        TablePropsBorderTarget() = ttSelectedCells;
    }

    // Writes the RTF into the test's folder, opens it as the program would and returns the active
    // document, which the caller does not own. The result is null when no document is active. The
    // opening is checked with EXPECT because a fatal assertion cannot be used in a function that
    // returns a value.
    TDoc* Open(const std::string& name, const std::string& rtf) {
        const std::string path = folder_ + name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before it is opened for reading. Binary mode keeps the bytes from being
        // translated.
        std::ofstream(path, std::ios::binary) << rtf;
        EXPECT_TRUE(OpenDocumentFile(path));
        TDoc* doc = ActiveDocument();
        if (!doc) return nullptr;
        doc->ClearSelection();
        doc->CaretPos.ParIndex = 2;  // in "Two"
        doc->CaretPos.CharIndex = 0;
        // The caret was placed by assigning its fields, so the current paragraph format is set to
        // that of the same paragraph to keep the two in step.
        doc->CurParFormat = doc->GetPar(2)->Format;
        return doc;
    }
    static TTableRowImage Row(TDoc& doc, int i) { return static_cast<TTableRow*>(doc.TableRows[i])->GetImage(); }
    // True only if each side of each cell has style 1 and width 10. A single differing side is
    // enough for false.
    static bool AllSidesSingle(TDoc& doc) {
        for (int r = 0; r < doc.TableRows.Count(); ++r) {
            const TTableRowImage row = Row(doc, r);
            for (int c = 0; c < row.CellCount; ++c)
                for (const TCellBorderImage& b : row.Cells[c].Borders)
                    if (b.Style != 1 || b.Width != 10) return false;
        }
        // Without rows the loops check nothing, so an empty table counts as a failure and not as a
        // pass.
        return doc.TableRows.Count() > 0;
    }

    std::unique_ptr<TMainForm> form_;
    TShellState saved_;
    std::string folder_;
    TOptionsScope options_;
};

// Cell edges in RTF are twips from the left, 1440 to the inch: 2880 and 5760 give two columns of
// two inches. Paragraphs count from 0 with "Before", so "One" is 1 and "Two" is 2. No border
// keywords appear, so borders found later come from the dialog.
const char kTable[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 Before\\par "
    "\\trowd\\cellx2880\\cellx5760\\pard\\intbl One\\cell Two\\cell\\row "
    "\\trowd\\cellx2880\\cellx5760\\pard\\intbl Three\\cell Four\\cell\\row\\pard After\\par}";

D::TStep BordersPage() {
    return [](HWND d) {
        auto* form = dynamic_cast<TTablePropsForm*>(FindControl(d));
        // A fatal assertion leaves only this lambda; the test function itself goes on.
        ASSERT_NE(form, nullptr);
        form->Pages->SetActivePage(form->BordersSheet);
    };
}

}  // namespace

TEST_F(TableBordersWiringTest, SetAllBordersOnTheWholeTableIsOneStepAndSavedToRtf) {
    TDoc* doc = Open("table.rtf", kTable);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(2, doc->TableRows.Count());
    ASSERT_FALSE(AllSidesSingle(*doc));
    {
        // Makes the same choices as the run with OK below, so Esc has real edits to discard.
        D driver("Table Properties", {BordersPage(), D::ChooseIn("BorderCmbBx", 1), D::ClickOn("&All"),
                                      [](HWND d) { D::PressEscape(d); }});
        EXPECT_TRUE(RunShellCommand(kCmdTableProperties));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(0, doc->UndoHistory().Count());
    EXPECT_EQ(255, Row(*doc, 0).Cells[0].Borders[0].Style);
    {
        D driver("Table Properties",
                 {BordersPage(), D::ChooseIn("BorderCmbBx", 1), D::ClickOn("&All"), D::ClickOn("OK")});
        EXPECT_TRUE(RunShellCommand(kCmdTableProperties));
        EXPECT_TRUE(driver.Finished());
    }
    // Four cells in two rows changed, yet the history holds a single entry, so one undo covers the
    // table.
    EXPECT_EQ(1, doc->UndoHistory().Count());
    EXPECT_TRUE(AllSidesSingle(*doc));
    EXPECT_EQ(tpBorders, TablePropsPage());
    EXPECT_EQ(ttWholeTable, TablePropsBorderTarget());

    // Written as RTF and read back: the same borders.
    TMemory rtf;
    TDocRangeRec range;
    doc->GetMainTextRange(range);
    ASSERT_TRUE(SaveRangeToMemory(*doc, range, ffRtf, rtf));
    // The length is passed explicitly, so the string does not depend on a terminating zero in the
    // memory block.
    const std::string text(reinterpret_cast<const char*>(rtf.Data()), static_cast<size_t>(rtf.Length()));
    // The keyword for a cell's top border must be in the text itself; reading back alone would not
    // show how the borders were stored.
    EXPECT_NE(std::string::npos, text.find("\\clbrdrt"));
    TDoc* again = Open("saved.rtf", text);
    ASSERT_NE(again, nullptr);
    // Guards against checking the first document against itself, which would pass without anything
    // having been read back.
    ASSERT_NE(again, doc);
    ASSERT_EQ(2, again->TableRows.Count());
    EXPECT_TRUE(AllSidesSingle(*again));
}
