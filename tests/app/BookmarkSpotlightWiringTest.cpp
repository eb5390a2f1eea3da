// The bookmarks pane and the spotlight settings through the program's own start-up wiring: the board has a pane
// for the bookmarks tab, its commands act on the active document's highlighted bookmarks and the command states
// count them, New bookmark's highlight reaches the pane; Spotlight Settings answers its command, holds document
// windows plain while it is open, and a first Spotlight asks it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BookmarkPanelSeams.h"
#include "app/DocDispatcher.h"
#include "app/Seams.h"
#include "commands/executors/ViewModeCommands.h"
#include "commands/procedures/FileProcedures.h"
#include "commands/procedures/ProceduresHooks.h"
#include "commands/state/CommandContext.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/navigate/BookmarkOrder.h"
#include "dialogs/panes/BookmarkPanel.h"
#include "dialogs/panes/PaneMemory.h"
#include "docwindow/panels/BoardPane.h"
#include "docwindow/panels/ControlBoardTabs.h"
#include "editing/DispatchFlags.h"
#include "editing/UndoTestSupport.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "framework/base/CustomControl.h"
#include "layout/paint/Painting.h"

namespace bookmarkspotlightwiringtest {

namespace {

using D = TModalDriver;

std::vector<std::string> gBoxes;
int Record(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return mrOK;
}

class BookmarkSpotlightWiringTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        doc->SetStateFlag(dsfKeepsNoUndo, false);
        gBoxes.clear();
        SetBookmarksSortedByName(false);
        InstallSeams();
        oldAsk_ = Install<TAskUserServices>({Record});  // after the program's own box was installed
        SetActiveDoc(doc.get());
    }
    void TearDown() override {
        SetActiveDoc(nullptr);
        Install<TAskUserServices>(oldAsk_);
        FreeBoardPanes();
        RemoveSeams();
        ForgetPaneMemory(*doc);
        UndoFixture::TearDown();
    }
    void AddBookmarks(const std::vector<std::wstring>& names) {
        std::string text;
        for (const std::wstring& name : names) {
            TField* field = NewField(fkBookmark);
            field->Instruction = name;
            text += "[" + H(field) + "w]" + H(field) + " ";
        }
        Add(text + "{2}");
        doc->MarkFieldsDirty();
    }
    TOptionsScope options_;
    TAskUserServices oldAsk_;
};

}  // namespace

TEST_F(BookmarkSpotlightWiringTest, TheBookmarksPaneAndItsCommandsAreAnsweredAtStartUp) {
    EXPECT_TRUE(BoardPaneAvailable(btBookmarks));
    for (int32_t id : {kCmdGoToBookmark, kCmdRenameBookmark, kCmdDeleteBookmark,
                       kCmdFormatDocumentSelectionAsHyperlinkToTheBookmarkHighlightedAbove})
        EXPECT_NE(CommandHook(id), nullptr) << id;
    ASSERT_NE(Answers<TFileCommandServices>().highlightBookmark, nullptr);
    ASSERT_NE(Answers<TFileCommandServices>().resortBookmarks, nullptr);

    AddBookmarks({L"one", L"two", L"three"});
    // The board places its panes; here a plain window stands in for it.
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 60, 60, 200, 300, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    auto* board = new TCustomControl(nullptr);
    board->SetParentWindow(window);
    board->SetBounds(0, 0, 200, 300);
    TBoardPane* pane = EnsureBoardPane(btBookmarks, board);
    ASSERT_NE(pane, nullptr);
    pane->Control().SetParent(board);
    pane->Control().SetBounds(0, 0, 200, 300);
    pane->Refresh(doc.get());
    TBookmarkPanel* panel = ExistingBookmarkPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(3, panel->Items().Count());

    // New bookmark's highlight selects the row; the states count the highlighted rows.
    Answers<TFileCommandServices>().highlightBookmark("three");
    EXPECT_EQ(std::vector<std::string>{"three"}, panel->SelectedNames());
    TCommandContext c;
    FillBookmarkPanelContext(c);
    EXPECT_EQ(1, c.bookmarksHighlighted);

    // Delete through the installed command, one undo step.
    CommandHook(kCmdDeleteBookmark)(kCmdDeleteBookmark);
    doc->MarkFieldsDirty();
    doc->ReindexFields();
    EXPECT_EQ(2, doc->GetBookmarkList().Count());
    doc->Undo(true);
    doc->MarkFieldsDirty();
    doc->ReindexFields();
    EXPECT_EQ(3, doc->GetBookmarkList().Count());

    // Another document active: the pane's rows are not the states' business.
    SetActiveDoc(nullptr);
    TCommandContext none;
    FillBookmarkPanelContext(none);
    EXPECT_EQ(0, none.bookmarksHighlighted);
    delete board;
    DestroyWindow(window);
}

TEST_F(BookmarkSpotlightWiringTest, SpotlightSettingsHoldTheWindowsPlainAndTheFirstUseAsks) {
    const TCommandHook settings = CommandHook(kCmdSpotlightSettings);
    ASSERT_NE(settings, nullptr);
    const auto confirm = Answers<TViewModeServices>().confirmSpotlightSettings;
    ASSERT_NE(confirm, nullptr);
    const auto suspended = Answers<TDocPaintServices>().spotlightSuspended;
    ASSERT_NE(suspended, nullptr);

    Options().spotlightFlags = 0x80 | 0x40 | 0x08 | 0x01;
    bool heldWhileOpen = false;
    {
        D driver("Spotlight Settings", {[&](HWND) { heldWhileOpen = suspended(); }, D::ClickOn("Cancel")});
        EXPECT_FALSE(confirm());
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_TRUE(heldWhileOpen) << "document windows paint without the spotlight while the dialog is open";
    EXPECT_FALSE(suspended());
    EXPECT_EQ(0x40u | 0x08 | 0x01, Options().spotlightFlags) << "the first-use mark went with Cancel";

    // Spotlight Settings: OK stores the paragraph choice, and the line option follows it.
    {
        D driver("Spotlight Settings", {D::ClickOn("current &paragraph"), D::ClickOn("OK")});
        settings(kCmdSpotlightSettings);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(0x40u | 0x20 | 0x08 | 0x01, Options().spotlightFlags);
    EXPECT_FALSE(Options().spotlightCurrentLine);
    EXPECT_EQ(1u, gBoxes.size()) << "only the first showing explained itself";
}

}  // namespace bookmarkspotlightwiringtest
