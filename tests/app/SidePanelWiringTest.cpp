// The Control Board and the document bar as the program's start-up wires them: the refresh shows the board with
// the headings map of the active document at the left edge and the bar with a button per open document; the
// Control Board command hides and shows the board; a panel toggle re-lays the board out through the view hook;
// the map's copy command puts the outline on the real clipboard; a lone document's bar stays hidden, opening a
// second document shows the bar with both buttons and a click on a button activates that document.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "StartedProgram.h"

#include "app/DocDispatcher.h"
#include "app/BookmarkPanelSeams.h"
#include "app/DocumentsBridge.h"
#include "app/IdleWork.h"
#include "app/IndexPanelSeams.h"
#include "app/MainForm.h"
#include "app/OptionsHolder.h"
#include "app/SidePanelWiring.h"
#include "app/ShellState.h"
#include "app/Startup.h"
#include "commands/CommandManager.h"
#include "commands/help/HelpManager.h"
#include "commands/executors/ViewCommands.h"
#include "commands/state/CommandContext.h"
#include "dialogs/bars/BarMetrics.h"
#include "dialogs/bars/CommandBar.h"
#include "dialogs/colors/GUIColorPal.h"
#include "dialogs/insert/IndexPanel.h"
#include "dialogs/panes/BookmarkPanel.h"
#include "dialogs/panes/StylePanel.h"
#include "docwindow/panels/BoardPane.h"
#include "docwindow/panels/ControlBoard.h"
#include "docwindow/panels/ControlBoardTabs.h"
#include "docwindow/panels/DocBar.h"
#include "docwindow/panels/DocMap.h"
#include "docwindow/panels/SelPanel.h"
#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/paragraphs/Par.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/settings/Settings.h"
#include "framework/FrameworkSettings.h"
#include "framework/FrameworkMessages.h"
#include "framework/application/App.h"
#include "framework/application/Hints.h"
#include "framework/msgbox/MessageBox.h"
#include "framework/base/WinControl.h"
#include "framework/base/WndProcObject.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "framework/interaction/EdgeSizing.h"
#include "framework/menus/Menu.h"
#include "framework/panels/HyperBox.h"
#include "framework/panels/ScrollBarEx.h"
#include "framework/panels/TreeViewEx.h"
#include "framework/themes/ToolbarLook.h"

namespace {

int AnswerNo(const std::string&, TMsgKind, uint16_t) {
    return mrNo;
}

std::vector<std::string> gHelpLinks;

const char kHeadings[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 \\pard\\outlinelevel0 Intro\\par \\pard Body one\\par "
    "\\pard\\outlinelevel1 Detail\\par \\pard Body two\\par \\pard\\outlinelevel0 Closing\\par}";

class SidePanelWiring : public apptest::TStartedProgram {
protected:
    SidePanelWiring() : TStartedProgram(AnswerNo) {}

    void SetUp() override {
        TStartedProgram::SetUp();
        form_->SetBounds(0, 0, 1000, 700);
        form_->Show();
    }
    TDoc* Open(const std::string& name, const std::string& rtf) {
        const std::string path = folder_ + name;
        std::ofstream(path, std::ios::binary) << rtf;
        EXPECT_TRUE(OpenDocumentFile(path));
        Refresh();
        return ActiveDocument();
    }
    void Refresh() {
        Application()->ProcessMessages();
        InvalidateCommandContext();
        form_->UpdateUI();
        Application()->ProcessMessages();
    }
    void Run(int32_t id) {
        InvalidateCommandContext();
        CommandManager().ExecuteCommand(id);
        Refresh();
    }
    std::wstring ClipboardWide() {
        std::wstring text;
        if (!OpenClipboard(nullptr)) return L"<closed>";
        if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
            text = static_cast<const wchar_t*>(GlobalLock(h));
            GlobalUnlock(h);
        }
        CloseClipboard();
        return text;
    }
};

TEST_F(SidePanelWiring, TheBoardShowsTheMapAndTheControlBoardCommandHidesAndShowsIt) {
    ASSERT_NE(Answers<TViewCommandHooks>().layoutBoard, nullptr) << "the start-up installs the board's hook";
    ASSERT_NE(Answers<TViewCommandHooks>().rebuildDocBar, nullptr);
    TDoc* doc = Open("map.rtf", kHeadings);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(Options().view.controlBoard);
    TControlBoard* board = ControlBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->Visible());
    EXPECT_EQ(board->Align(), alLeft);
    EXPECT_EQ(board->ShownTab(), btHeadings);
    ASSERT_NE(TheDocMap(), nullptr);
    EXPECT_TRUE(TheDocMap()->Visible());
    ASSERT_NE(TheDocMap()->Items(), nullptr);
    EXPECT_EQ(TheDocMap()->VisibleItems().size(), 3u);
    InvalidateCommandContext();
    EXPECT_TRUE(CommandManager().IsCommandEnabled(kCmdCollapseDocMap)) << "the map lists headings";
    // The document area starts right of the board.
    RECT area{}, side{};
    GetWindowRect(GetWindow(form_->Handle(), GW_CHILD), &area);
    for (HWND child = GetWindow(form_->Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[64] = {};
        GetClassNameA(child, name, sizeof name);
        if (std::string(name) == "MDIClient") GetWindowRect(child, &area);
    }
    GetWindowRect(board->Handle(), &side);
    EXPECT_GE(area.left, side.right);
    // The document window, placed before the board took its room, was made to fit what is left.
    HWND client = nullptr;
    for (HWND child = GetWindow(form_->Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[64] = {};
        GetClassNameA(child, name, sizeof name);
        if (std::string(name) == "MDIClient") client = child;
    }
    ASSERT_NE(client, nullptr);
    HWND docWindow = GetWindow(client, GW_CHILD);
    ASSERT_NE(docWindow, nullptr);
    RECT inside{}, window{};
    GetClientRect(client, &inside);
    MapWindowPoints(client, nullptr, reinterpret_cast<POINT*>(&inside), 2);
    GetWindowRect(docWindow, &window);
    EXPECT_LE(window.right, inside.right);
    EXPECT_LE(window.bottom, inside.bottom);

    Run(kCmdControlBoard);
    EXPECT_FALSE(Options().view.controlBoard);
    EXPECT_FALSE(board->Visible());
    Run(kCmdControlBoard);
    EXPECT_TRUE(board->Visible());

    // The panel toggle of the headings switches the tab off: the header loses its button.
    Run(kCmdFirstBoardPanel + btHeadings);
    for (TControl* item : board->HeaderBar()->Items())
        if (auto* button = dynamic_cast<TCommandBarButton*>(item); button && button->Visible())
            EXPECT_NE(button->Command(), kCmdHeadings + btHeadings);
    EXPECT_EQ(board->ShownTab(), btBookmarks) << "the first tab with a pane";
    Run(kCmdFirstBoardPanel + btHeadings);
    EXPECT_EQ(board->ShownTab(), btHeadings);
}

TEST_F(SidePanelWiring, LeftAndRightPutsTheSecondBoardAtTheRightEdgeWithItsOwnTabs) {
    Open("two-boards.rtf", kHeadings);
    ASSERT_NE(ControlBoard(), nullptr);
    EXPECT_EQ(SecondControlBoard(), nullptr);
    Run(kCmdBoardsLeftAndRight);
    ASSERT_EQ(Options().view.cbAlign, 2);
    TControlBoard* second = SecondControlBoard();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->Visible());
    EXPECT_EQ(second->Align(), alRight);
    EXPECT_NE(Options().view.cbTabs2 & (1u << btSelection), 0u) << "the selection tab moved to the right";
    EXPECT_EQ(second->ShownTab(), btReveal) << "the first moved tab whose pane exists";
    EXPECT_EQ(ControlBoard()->ShownTab(), btHeadings);
    RECT left{}, right{};
    GetWindowRect(ControlBoard()->Handle(), &left);
    GetWindowRect(second->Handle(), &right);
    EXPECT_LT(left.right, right.left);
    // Back to one board: the second goes.
    Run(kCmdBoardsLeft);
    EXPECT_EQ(SecondControlBoard(), nullptr);
    EXPECT_FALSE(second->Visible());
    EXPECT_EQ(Options().view.cbTabs2, 0);
}

TEST_F(SidePanelWiring, TheMapsCopyCommandPutsTheShownOutlineOnTheClipboard) {
    Open("copy.rtf", kHeadings);
    ASSERT_NE(TheDocMap(), nullptr);
    Run(kCmdCopyDocMap);
    EXPECT_EQ(ClipboardWide(), L"Intro\r\n\tDetail\r\nClosing");
    Run(kCmdCollapseDocMap);
    Run(kCmdCopyDocMap);
    EXPECT_EQ(ClipboardWide(), L"Intro\r\nClosing");
    Run(kCmdExpandDocMap);
    EXPECT_EQ(TheDocMap()->VisibleItems().size(), 3u);
}

// On the board the start-up makes, a heading longer than the board is wide shows whole in a hint over its row and
// brings the map's horizontal bar; a click on its scrolled text still goes to it.
TEST_F(SidePanelWiring, ALongHeadingScrollsAcrossTheMapOnTheBoard) {
    TDoc* doc = Open("wide.rtf",
                     "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 \\pard\\outlinelevel0 Intro\\par \\pard "
                     "Body\\par \\pard\\outlinelevel1 A second-level heading that is far too long for the side panel "
                     "to show it whole\\par}");
    ASSERT_NE(doc, nullptr);
    TDocMap* map = TheDocMap();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->Visible());
    TScrollBarEx* bar = map->HorzBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->Visible());
    EXPECT_GT(bar->Max + 1, map->Width());
    static const UINT rowPoint = RegisterWindowMessageA(kDocMapRowPointMessage);
    const auto textX = [map](int32_t row) {
        return static_cast<int16_t>(LOWORD(SendMessageA(map->Handle(), rowPoint, static_cast<WPARAM>(row), 0)));
    };
    // Its whole text shows in the hint over its row.
    const LPARAM on = SendMessageA(map->Handle(), rowPoint, 1, 0);
    THintInfo hint;
    hint.CursorPos = {static_cast<int16_t>(LOWORD(on)), static_cast<int16_t>(HIWORD(on))};
    ASSERT_EQ(map->Perform(FM_HINTSHOW, 0, reinterpret_cast<intptr_t>(&hint)), 0);
    EXPECT_EQ(hint.HintStr, L"A second-level heading that is far too long for the side panel to show it whole");
    hint = THintInfo{};
    const LPARAM shortRow = SendMessageA(map->Handle(), rowPoint, 0, 0);
    hint.CursorPos = {static_cast<int16_t>(LOWORD(shortRow)), static_cast<int16_t>(HIWORD(shortRow))};
    EXPECT_NE(map->Perform(FM_HINTSHOW, 0, reinterpret_cast<intptr_t>(&hint)), 0) << "a heading shown whole";
    const int16_t before = textX(1);
    bar->SetPosition(bar->Position + bar->SmallChange);
    EXPECT_EQ(map->Items()->HorzPos, 22);
    EXPECT_EQ(textX(1), before - 22);
    bar->SetPosition(bar->Position + 2 * bar->SmallChange);
    EXPECT_EQ(map->Items()->HorzPos, 66);
    const LPARAM at = SendMessageA(map->Handle(), rowPoint, 1, 0);
    SendMessageA(map->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(map->Handle(), WM_LBUTTONUP, 0, at);
    Refresh();
    EXPECT_EQ(doc->CaretPos.ParIndex, 2);
}

TEST_F(SidePanelWiring, OpeningADocumentAddsItsButtonAndAClickActivatesIt) {
    TDoc* first = Open("one.rtf", kHeadings);
    TDocBar* bar = DocBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(Options().viewFlags & 0x100u, 0u) << "a first run hides a lone document's bar";
    EXPECT_FALSE(bar->Visible());
    TDoc* second = Open("two.rtf", "{\\rtf1\\ansi Two\\par}");
    ASSERT_NE(second, first);
    EXPECT_TRUE(bar->Visible());
    ASSERT_EQ(bar->Entries().size(), 2u) << "no other action than opening";
    EXPECT_EQ(bar->Entries()[1].caption, "two");
    EXPECT_EQ(bar->SelectedIndex(), 1);
    const TDocBarPlace& place = bar->Arrangement().buttons[0];
    const LPARAM at = MAKELPARAM(place.x + place.width / 2, place.y + place.height / 2);
    SendMessageA(bar->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(bar->Handle(), WM_LBUTTONUP, 0, at);
    Refresh();
    EXPECT_EQ(ActiveDocument(), first);
    EXPECT_EQ(bar->SelectedIndex(), 0);
    // The map follows the active document.
    ASSERT_NE(TheDocMap()->Items(), nullptr);
    EXPECT_EQ(TheDocMap()->VisibleItems().size(), 3u);
}

TEST_F(SidePanelWiring, TheSectionsStylesListsAndRevealTabsShowTheirPanesFilledToTheBoard) {
    TDoc* doc = Open("panes.rtf", "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 One\\par\\sect Two\\par}");
    ASSERT_NE(doc, nullptr);
    TControlBoard* board = ControlBoard();
    ASSERT_NE(board, nullptr);
    for (const int tab : {btSections, btStyles, btLists, btReveal}) {
        SCOPED_TRACE(tab);
        EXPECT_TRUE(BoardPaneAvailable(tab));
        board->ActivateTab(tab);
        Refresh();
        EXPECT_EQ(board->ShownTab(), tab);
        TBoardPane* pane = ExistingBoardPane(tab);
        ASSERT_NE(pane, nullptr);
        TWinControl& host = pane->Control();
        EXPECT_TRUE(host.Visible());
        // The host takes the board's content area for the tab.
        const TRect content = board->ContentRect(tab);
        EXPECT_EQ(host.Width(), content.right - content.left);
        EXPECT_EQ(host.Height(), content.bottom - content.top);
        // The dialog's pane fills its host.
        HWND inner = GetWindow(host.Handle(), GW_CHILD);
        ASSERT_NE(inner, nullptr);
        RECT r{};
        GetWindowRect(inner, &r);
        EXPECT_EQ(r.right - r.left, host.Width());
        EXPECT_EQ(r.bottom - r.top, host.Height());
    }
    // Back to the sections tab: the same pane, moved back, not a second one.
    TBoardPane* sections = ExistingBoardPane(btSections);
    board->ActivateTab(btSections);
    Refresh();
    EXPECT_EQ(ExistingBoardPane(btSections), sections);
}

// A new interface colour reaches the Styles pane through the board: the pane, its label and its check box take
// the bars' colour and the look's text colour, dark and back to light.
TEST_F(SidePanelWiring, AnInterfaceColourChangeRecoloursTheStylesPane) {
    ASSERT_NE(Open("styles.rtf", kHeadings), nullptr);
    TControlBoard* board = ControlBoard();
    ASSERT_NE(board, nullptr);
    board->ActivateTab(btStyles);
    Refresh();
    TBoardPane* pane = ExistingBoardPane(btStyles);
    ASSERT_NE(pane, nullptr);
    auto* styles = dynamic_cast<TStylePanel*>(FindControl(GetWindow(pane->Control().Handle(), GW_CHILD)));
    ASSERT_NE(styles, nullptr);
    const TGUIColorServices& colors = Answers<TGUIColorServices>();
    ASSERT_NE(colors.color, nullptr);
    ASSERT_NE(colors.rebuildToolbars, nullptr);
    const uint32_t before = *colors.color();
    for (const uint32_t color : {static_cast<uint32_t>(RGB(40, 40, 48)), static_cast<uint32_t>(RGB(236, 233, 216))}) {
        SCOPED_TRACE(color);
        *colors.color() = color;
        colors.rebuildToolbars();
        Refresh();
        const TToolbarLook look = CurrentToolbarLook();
        EXPECT_EQ(look.dark, GetRValue(color) < 80);
        EXPECT_EQ(board->Color(), look.barColor);
        EXPECT_EQ(styles->Color(), look.barColor);
        EXPECT_EQ(styles->StylesLbl->Font().GetColor(), look.text);
        EXPECT_EQ(styles->PopupChk->Font().GetColor(), look.text);
        EXPECT_EQ(styles->Tree->Box->TextColor, look.text);
    }
    *colors.color() = before;
    colors.rebuildToolbars();
}

// The board menus' panel toggles, in menu order.
void CollectPanelToggles(TMenuItem& item, std::vector<int32_t>& ids) {
    for (int i = 0; i < item.GetCount(); ++i) {
        TMenuItem& sub = *item.GetItem(i);
        if (sub.Tag() >= kCmdFirstBoardPanelItem && sub.Tag() <= kCmdLastBoardPanelItem) ids.push_back(sub.Tag());
        CollectPanelToggles(sub, ids);
    }
}

void CALLBACK EndShownMenu(HWND, UINT, UINT_PTR, DWORD) {
    EndMenu();
}

// A right click on either board shows its menu; the second board's toggles are the first's 30 higher. A second
// main window of the same run (the next start-up here) loads its own menus and shifts its own.
TEST_F(SidePanelWiring, TheSecondBoardsMenuTogglesItsOwnPanelsInEveryMainWindow) {
    for (int window = 0; window < 2; ++window) {
        SCOPED_TRACE(window);
        if (window == 1) {
            TearDown();
            SetUp();
        }
        ASSERT_NE(Open("menus.rtf", kHeadings), nullptr);
        Run(kCmdBoardsLeftAndRight);
        TControlBoard* boards[2] = {ControlBoard(), SecondControlBoard()};
        std::vector<int32_t> ids[2];
        for (int board = 0; board < 2; ++board) {
            ASSERT_NE(boards[board], nullptr);
            const UINT_PTR timer = SetTimer(nullptr, 0, 100, EndShownMenu);
            const LPARAM at = MAKELPARAM(boards[board]->Width() / 2, boards[board]->Height() / 2);
            SendMessageA(boards[board]->Handle(), WM_RBUTTONDOWN, MK_RBUTTON, at);
            SendMessageA(boards[board]->Handle(), WM_RBUTTONUP, 0, at);
            KillTimer(nullptr, timer);
            TPopupMenu* menu = BoardMenu(board);
            ASSERT_NE(menu, nullptr);
            CollectPanelToggles(*menu->Items(), ids[board]);
        }
        ASSERT_EQ(ids[0].size(), 11u) << "a toggle per tab";
        ASSERT_EQ(ids[1].size(), ids[0].size());
        for (size_t i = 0; i < ids[0].size(); ++i) {
            EXPECT_EQ(ids[0][i], kCmdFirstBoardPanel + static_cast<int32_t>(i));
            EXPECT_EQ(ids[1][i], ids[0][i] + 30);
        }
        // Showing it again leaves it as it is.
        std::vector<int32_t> again;
        CollectPanelToggles(*BoardMenu(1)->Items(), again);
        EXPECT_EQ(again, ids[1]);
    }
}

// The Selection tab with locked fragments: a click on a row asks for a refresh (the locking commands follow the
// chosen rows); a double click while a header is edited in place leaves the header, puts the caret at the piece
// and keeps the fragments locked.
TEST_F(SidePanelWiring, ADoubleClickOnALockedPieceLeavesTheEditedHeaderAndKeepsTheLock) {
    TDoc* doc = Open("locked.rtf", "{\\rtf1\\ansi Alpha beta gamma\\par Second paragraph\\par}");
    ASSERT_NE(doc, nullptr);
    doc->Selection->SetSingleRange(0, 0, 0, 5);
    TDocRangeRec second{};
    SetDocPos(1, 7, second.StartPos);
    SetDocPos(1, 16, second.EndPos);
    doc->Selection->Add(second);
    Run(kCmdLockSelection);
    ASSERT_NE(doc->LockedRanges, nullptr);
    ASSERT_EQ(doc->LockedRanges->GetCount(), 2);
    ShowControlBoardTab(btSelection);
    Refresh();
    auto* pane = dynamic_cast<TSelPanel*>(ExistingBoardPane(btSelection));
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->Visible());
    ASSERT_EQ(pane->Content().caption, "Locked fragments (2):");
    static const UINT rowPoint = RegisterWindowMessageA(kSelPanelRowPointMessage);
    const auto rowAt = [pane](int32_t row) {
        return static_cast<LPARAM>(SendMessageA(pane->Handle(), rowPoint, static_cast<WPARAM>(row), 0));
    };
    ASSERT_NE(rowAt(1), -1);

    ASSERT_FALSE(form_->UIUpdatePending());
    SendMessageA(pane->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, rowAt(1));
    SendMessageA(pane->Handle(), WM_LBUTTONUP, 0, rowAt(1));
    EXPECT_TRUE(form_->UIUpdatePending()) << "a click asks for a refresh";
    EXPECT_EQ(pane->SelectedRows(), (std::vector<int32_t>{1}));
    Refresh();

    Run(kCmdHeaderAndFooter);
    ASSERT_NE(doc->EditedHeaderFooter, nullptr);
    ASSERT_EQ(doc->LockedRanges->GetCount(), 2);
    SendMessageA(pane->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, rowAt(1));
    SendMessageA(pane->Handle(), WM_LBUTTONUP, 0, rowAt(1));
    Refresh();
    EXPECT_EQ(doc->EditedHeaderFooter, nullptr) << "the header is left first";
    EXPECT_EQ(doc->GetStoryOfPar(doc->CaretPos.ParIndex), stMain) << "the caret is in the body";
    EXPECT_EQ(doc->CaretPos.ParIndex, 1);
    EXPECT_EQ(doc->CaretPos.CharIndex, 7);
    EXPECT_EQ(doc->LockedRanges->GetCount(), 2) << "the fragments stay locked";
    EXPECT_EQ(pane->Content().caption, "Locked fragments (2):");
}

// The bookmark and index lists: a selection count changed without a click (here all rows chosen by the list
// message alone, as Ctrl+A does) makes the idle pass ask for a refresh once, so the tab toolbar follows; an
// unchanged count asks nothing, and a list whose tab does not show is not watched.
TEST_F(SidePanelWiring, TheIdlePassRefreshesWhenTheBookmarkOrIndexListsChosenRowsChange) {
    ASSERT_NE(Open("lists.rtf", "{\\rtf1\\ansi {\\*\\bkmkstart apple}one{\\*\\bkmkend apple} "
                                "{\\*\\bkmkstart banana}two{\\*\\bkmkend banana} {\\xe {\\v Alpha}}{\\xe {\\v Beta}}"
                                "{\\xe {\\v Gamma}}three\\par}"),
              nullptr);
    ResetIdleState();
    struct TStarted {
        bool was = ShellState().startingUp;
        TStarted() { ShellState().startingUp = false; }
        ~TStarted() { ShellState().startingUp = was; }
    } started;
    const struct {
        int tab;
        TListBox* (*list)();
        int rows;  // the document's bookmarks, or its index entries
    } cases[] = {{btBookmarks, [] { return static_cast<TListBox*>(ExistingBookmarkPanel()); }, 2},
                 {btIndex, [] { return static_cast<TListBox*>(ExistingIndexPanel()); }, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        ShowControlBoardTab(c.tab);
        Refresh();
        TListBox* list = c.list();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->Items().Count(), c.rows) << "one row per bookmark or entry";
        const auto settled = [this] {
            form_->UpdateUI();
            AppIdle();
            return !form_->UIUpdatePending();
        };
        ASSERT_TRUE(settled()) << "nothing changed";
        SendMessageA(list->Handle(), LB_SETSEL, TRUE, -1);
        AppIdle();
        EXPECT_TRUE(form_->UIUpdatePending()) << "every row chosen";
        EXPECT_TRUE(settled()) << "asked once";
    }
    // The headings tab shows: the bookmark list, out of sight, is not watched.
    ShowControlBoardTab(btHeadings);
    Refresh();
    form_->UpdateUI();
    AppIdle();
    ASSERT_FALSE(form_->UIUpdatePending());
    SendMessageA(ExistingBookmarkPanel()->Handle(), LB_SETSEL, FALSE, -1);
    AppIdle();
    EXPECT_FALSE(form_->UIUpdatePending());
}

}  // namespace

// The board's three small buttons are painted, not controls: each names itself in the hint under the pointer,
// Help opens the Control Board's help page and Close hides the board.
TEST_F(SidePanelWiring, TheSmallButtonsNameThemselvesHelpOpensTheBoardsPageAndCloseHidesIt) {
    ASSERT_NE(Open("buttons.rtf", kHeadings), nullptr);
    TControlBoard* board = ControlBoard();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->Visible());
    const struct {
        int which;
        const wchar_t* hint;
    } cases[] = {{0, L"Control Board settings"}, {1, L"Help"}, {2, L"Close"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.which);
        const TRect r = board->SmallButtonRect(c.which);
        THintInfo info;
        info.CursorPos = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        EXPECT_EQ(board->Perform(FM_HINTSHOW, 0, reinterpret_cast<intptr_t>(&info)), 0);
        EXPECT_EQ(info.HintStr, c.hint);
        EXPECT_GT(info.ReshowTimeout, 0) << "moving to the next button renews the hint";
    }
    THintInfo outside;
    outside.CursorPos = {2, board->Height() / 2};
    EXPECT_NE(board->Perform(FM_HINTSHOW, 0, reinterpret_cast<intptr_t>(&outside)), 0);
    EXPECT_TRUE(outside.HintStr.empty());

    gHelpLinks.clear();
    TSeamScope<THelpServices> help{{[](const std::string& address) { gHelpLinks.push_back(address); }}};
    const auto click = [board](int which) {
        const TRect r = board->SmallButtonRect(which);
        const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        SendMessageA(board->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(board->Handle(), WM_LBUTTONUP, 0, at);
    };
    click(1);
    ASSERT_EQ(gHelpLinks.size(), 1u);
    EXPECT_NE(gHelpLinks[0].find("control_board.htm"), std::string::npos) << gHelpLinks[0];
    EXPECT_TRUE(board->Visible()) << "help leaves the board shown";
    click(2);
    Refresh();
    EXPECT_FALSE(Options().view.controlBoard);
    EXPECT_FALSE(board->Visible());
}

// The board's inner edge sizes it: the width follows the pointer and is kept as the extra width beyond one toolbar
// row, it stops at one row and at half the screen, and a double click on the edge closes the board.
TEST_F(SidePanelWiring, TheBoardsInnerEdgeSizesItBetweenOneToolbarRowAndHalfTheScreen) {
    Open("map.rtf", kHeadings);
    TControlBoard* board = ControlBoard();
    ASSERT_TRUE(board && board->Visible());
    const int32_t row = ToolbarRowWidth(BarMetrics());
    const int32_t half = GetSystemMetrics(SM_CXSCREEN) / 2;
    const auto drag = [&](int32_t dx) {
        const int32_t edge = board->Width() - 1, y = board->Height() / 2;
        SendMessageA(board->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(edge, y));
        SendMessageA(board->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(edge, y));
        const LPARAM to = MAKELPARAM(static_cast<int16_t>(edge + dx), y);
        SendMessageA(board->Handle(), WM_MOUSEMOVE, MK_LBUTTON, to);
        SendMessageA(board->Handle(), WM_LBUTTONUP, 0, to);
        Refresh();
    };
    const int32_t before = board->Width();
    struct TCase {
        const char* name;
        int32_t dx;
        int32_t width;
    };
    const TCase cases[] = {
        {"60 pixels wider", 60, before + 60},
        {"back", -60, before},
        {"past half the screen", 2 * half, half},
        {"narrower than one row", -2 * half, row},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        drag(c.dx);
        EXPECT_EQ(board->Width(), c.width);
        EXPECT_EQ(static_cast<int32_t>(Options().view.cbCx & 0xFFFF), c.width - row);
        EXPECT_EQ(GetCapture(), nullptr);
    }
    const LPARAM edge = MAKELPARAM(board->Width() - 1, board->Height() / 2);
    SendMessageA(board->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, edge);
    SendMessageA(board->Handle(), WM_LBUTTONUP, 0, edge);
    Refresh();
    EXPECT_FALSE(Options().view.controlBoard);
    EXPECT_FALSE(board->Visible());
}

namespace {

enum TPanelDrag { pdMapMove, pdMapLevel, pdBarReorder, pdBarRows, pdBoardEdge, pdSideBarEdge };
enum TDragEnding { deCancelMode, deEscape };

std::string OutlineOf(TDoc& doc) {
    std::string levels;
    for (int32_t p = 0; p < doc.GetParCount(); ++p) {
        const TPar& par = *doc.GetPar(p);
        levels += std::to_string(par.Format.OutlineLevel) + ":" +
                  std::string(reinterpret_cast<const char*>(par.Content.Data()), static_cast<size_t>(par.Content.Length())) + "|";
    }
    return levels;
}

bool PointerFree() {
    RECT clip{};
    GetClipCursor(&clip);
    return clip.right - clip.left >= GetSystemMetrics(SM_CXVIRTUALSCREEN) - 1 &&
           clip.bottom - clip.top >= GetSystemMetrics(SM_CYVIRTUALSCREEN) - 1;
}

}  // namespace

// Every drag of the map, the document bar and the board's edge, ended by WM_CANCELMODE (another window taking the
// mouse) or by Esc (the hot key the main window holds during a capture), leaves the document, the bar's order,
// rows and width and the board's width as they were, and gives the capture and the pointer back.
TEST_F(SidePanelWiring, EveryPanelDragEndedByCancelOrEscChangesNothingAndFreesTheMouse) {
    TDoc* other = Open("other.rtf", "{\\rtf1\\ansi Other\\par}");
    TDoc* doc = Open("map.rtf", kHeadings);
    ASSERT_NE(doc, other);
    TDocMap* map = TheDocMap();
    TDocBar* bar = DocBar();
    ASSERT_TRUE(map && bar && map->Items());
    ASSERT_TRUE(bar->Visible());
    ASSERT_EQ(map->VisibleItems().size(), 3u);
    const auto rowPoint = [&](int32_t r) {
        const TDocMapItem& item = map->Items()->items[static_cast<size_t>(map->VisibleItems()[static_cast<size_t>(r)])];
        return POINT{TDocMap::TextLeft(item.Level) + 6, 5 + r * map->RowHeight() + map->RowHeight() / 2};
    };
    const auto send = [](TWinControl* to, UINT msg, WPARAM keys, POINT p) {
        SendMessageA(to->Handle(), msg, keys, MAKELPARAM(static_cast<int16_t>(p.x), static_cast<int16_t>(p.y)));
    };
    TControlBoard* board = ControlBoard();
    ASSERT_TRUE(board && board->Visible());
    const uint8_t barAlign = Options().view.docBarAlign;
    for (const TPanelDrag drag : {pdMapMove, pdMapLevel, pdBarReorder, pdBarRows, pdBoardEdge, pdSideBarEdge})
        for (const TDragEnding ending : {deCancelMode, deEscape}) {
            SCOPED_TRACE(std::to_string(drag) + (ending == deEscape ? " ended by Esc" : " ended by WM_CANCELMODE"));
            // The board stands at the left edge: the bar's side is the right one.
            if (drag == pdSideBarEdge) Run(kCmdFirstDocumentBarPosition + 4);
            Refresh();
            ASSERT_EQ(ActiveDocument(), doc);
            const std::string outline = OutlineOf(*doc);
            const int32_t steps = doc->UndoHistory().Index();
            std::vector<std::string> order;
            for (const auto& entry : bar->Entries()) order.push_back(entry.caption);
            const int32_t rows = Options().view.docBarRows;
            const int32_t barWidth = Options().view.docBarWidth, barPixels = bar->Width();
            const uint32_t boardExtra = Options().view.cbCx;
            const int32_t boardPixels = board->Width();
            TWinControl* control = drag == pdMapMove || drag == pdMapLevel ? static_cast<TWinControl*>(map)
                                   : drag == pdBoardEdge                  ? static_cast<TWinControl*>(board)
                                                                          : bar;
            POINT from{}, to{};
            std::vector<POINT> path;
            if (drag == pdMapMove) {
                from = rowPoint(0);
                to = {from.x, 5 + 3 * map->RowHeight() + 1};  // after the last row
                path = {{from.x, from.y + 3}, {from.x, from.y + 8}, to};
            } else if (drag == pdMapLevel) {
                from = rowPoint(1);  // "Detail", one level in
                to = {from.x - 20, from.y};
                path = {{from.x - 3, from.y}, {from.x - 6, from.y}, to};
            } else if (drag == pdBarReorder) {
                const TDocBarPlace& first = bar->Arrangement().buttons[0];
                const TDocBarPlace& last = bar->Arrangement().buttons[1];
                from = {first.x + first.width / 2, first.y + first.height / 2};
                to = {last.x + last.width - 3, last.y + last.height / 2};
                path = {{from.x + 8, from.y}, to};
            } else if (drag == pdBoardEdge) {
                from = {board->Width() - 1, board->Height() / 2};  // its inner edge
                to = {from.x + 60, from.y};
                path = {{from.x + 10, from.y}, to};
            } else if (drag == pdSideBarEdge) {
                ASSERT_EQ(bar->Align(), alRight);
                from = {0, bar->Height() / 2};  // its inner edge
                to = {-60, from.y};
                path = {{-10, from.y}, to};
            } else {
                ASSERT_TRUE(bar->Align() == alTop || bar->Align() == alBottom);
                const bool top = bar->Align() == alTop;
                from = {100, top ? bar->Height() - 1 : 0};
                to = {100, top ? bar->Height() - 1 + 52 : -52};
                path = {to};
            }
            send(control, WM_MOUSEMOVE, 0, from);
            send(control, WM_LBUTTONDOWN, MK_LBUTTON, from);
            for (const POINT p : path) send(control, WM_MOUSEMOVE, MK_LBUTTON, p);
            EXPECT_EQ(GetCapture(), control->Handle()) << "the drag holds the mouse";
            if (drag == pdMapMove) EXPECT_TRUE(map->Dragging() && !map->LevelDragging());
            if (drag == pdMapLevel) {
                EXPECT_TRUE(map->LevelDragging());
                EXPECT_FALSE(PointerFree()) << "the pointer is held to the reachable levels";
            }
            if (drag == pdBarRows) EXPECT_TRUE(bar->RowDragging());
            if (drag == pdBoardEdge || drag == pdSideBarEdge)
                EXPECT_TRUE(control->EdgeSizingRecord() && control->EdgeSizingRecord()->tracking) << "the edge is sized";
            if (ending == deCancelMode)
                SendMessageA(GetCapture() ? GetCapture() : control->Handle(), WM_CANCELMODE, 0, 0);
            else
                SendMessageA(form_->Handle(), WM_HOTKEY, kEscHotKey, 0);
            send(control, WM_LBUTTONUP, 0, to);
            Refresh();
            EXPECT_EQ(GetCapture(), nullptr);
            EXPECT_TRUE(PointerFree());
            EXPECT_FALSE(map->Dragging());
            EXPECT_EQ(map->LevelTipText(), L"");
            EXPECT_FALSE(bar->RowDragging());
            EXPECT_EQ(ActiveDocument(), doc);
            EXPECT_EQ(OutlineOf(*doc), outline);
            EXPECT_EQ(doc->UndoHistory().Index(), steps);
            std::vector<std::string> now;
            for (const auto& entry : bar->Entries()) now.push_back(entry.caption);
            EXPECT_EQ(now, order);
            EXPECT_EQ(Options().view.docBarRows, rows);
            EXPECT_EQ(Options().view.docBarWidth, barWidth);
            EXPECT_EQ(bar->Width(), barPixels);
            EXPECT_EQ(Options().view.cbCx, boardExtra);
            EXPECT_EQ(board->Width(), boardPixels);
            if (const TEdgeSizing* sizing = control->EdgeSizingRecord()) {
                EXPECT_FALSE(sizing->tracking);
            }
            if (drag == pdSideBarEdge) Run(kCmdFirstDocumentBarPosition + barAlign);
        }
}
