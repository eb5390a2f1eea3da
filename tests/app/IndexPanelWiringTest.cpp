// The index pane through the program's own start-up wiring: the board has a pane for the index tab, the pane's
// commands act on the active document's highlighted entries, and the command states count them.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DocDispatcher.h"
#include "app/IndexPanelSeams.h"
#include "app/Seams.h"
#include "commands/procedures/ProceduresHooks.h"
#include "commands/state/CommandContext.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/insert/IndexPanel.h"
#include "dialogs/panes/PaneMemory.h"
#include "docwindow/panels/BoardPane.h"
#include "docwindow/panels/ControlBoardTabs.h"
#include "editing/DispatchFlags.h"
#include "editing/UndoTestSupport.h"
#include "editing/fields/Bookmarks.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "framework/base/CustomControl.h"

namespace {

using D = TModalDriver;

class IndexPanelWiringTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        doc->SetStateFlag(dsfKeepsNoUndo, false);
        InstallSeams();
        SetActiveDoc(doc.get());
    }
    void TearDown() override {
        SetActiveDoc(nullptr);
        FreeBoardPanes();
        RemoveSeams();
        ForgetPaneMemory(*doc);
        UndoFixture::TearDown();
    }
    int32_t Entries() {
        doc->MarkFieldsDirty();
        return BuildIndexEntryList(*doc).Count();
    }
    TOptionsScope options_;
};

}  // namespace

TEST_F(IndexPanelWiringTest, TheIndexPaneAndItsCommandsAreAnsweredAtStartUp) {
    EXPECT_TRUE(BoardPaneAvailable(btIndex));
    for (int32_t id : {kCmdEditIndexEntry, kCmdDeleteIndexEntry, kCmdGoToIndexEntry})
        EXPECT_NE(CommandHook(id), nullptr) << id;

    std::string text;
    for (const wchar_t* entry : {L"XE \"one\"", L"XE \"two\" \\y \"x\"", L"XE \"three\""}) {
        TField* field = NewField(fkField, kXEFieldType);
        field->Instruction = entry;
        text += "[" + H(field) + "]" + H(field) + "word ";
    }
    Add(text + "{2}");
    doc->MarkFieldsDirty();

    // The board places its panes; here a plain window stands in for it.
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 60, 60, 200, 300, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    auto* board = new TCustomControl(nullptr);
    board->SetParentWindow(window);
    board->SetBounds(0, 0, 200, 300);
    TBoardPane* pane = EnsureBoardPane(btIndex, board);
    ASSERT_NE(pane, nullptr);
    pane->Control().SetParent(board);
    pane->Control().SetBounds(0, 0, 200, 300);
    pane->Refresh(doc.get());
    TIndexPanel* panel = ExistingIndexPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(3, panel->Items().Count());
    EXPECT_TRUE(panel->GetSelected(0)) << "the caret before every entry highlights the first";

    panel->SetSelected(0, false);
    panel->SetSelected(1, true);
    TCommandContext c;
    FillIndexPanelContext(c);
    EXPECT_EQ(1, c.indexEntriesHighlighted);

    // Edit through the installed command: the entry changes, its reading stays.
    {
        D driver("Modify Index Entry", {D::TypeInto("XEEdt", "deux"), D::ClickOn("OK")});
        CommandHook(kCmdEditIndexEntry)(kCmdEditIndexEntry);
        EXPECT_TRUE(driver.Finished());
    }
    doc->MarkFieldsDirty();
    EXPECT_EQ(L"XE \"deux\" \\y \"x\"", static_cast<TField*>(BuildIndexEntryList(*doc)[1])->Instruction);

    // Delete through the installed command, one undo step.
    pane->Refresh(doc.get());
    panel->SetSelected(0, true);
    CommandHook(kCmdDeleteIndexEntry)(kCmdDeleteIndexEntry);
    EXPECT_EQ(1, Entries());
    doc->Undo(true);
    EXPECT_EQ(3, Entries());

    // Another document active: the pane's rows are not the states' business.
    SetActiveDoc(nullptr);
    TCommandContext none;
    FillIndexPanelContext(none);
    EXPECT_EQ(0, none.indexEntriesHighlighted);
    delete board;
    DestroyWindow(window);
}
