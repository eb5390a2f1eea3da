// The document window's context menu as the program's start-up wires it: the groups come from the main window's
// menu cache and show as one real pop-up menu; opened from the keyboard it leaves the caret's line visible.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>

#include "StartedProgram.h"

#include "app/DocDispatcher.h"
#include "app/DocumentsBridge.h"
#include "app/MainForm.h"
#include "app/OptionsHolder.h"
#include "app/Startup.h"
#include "commands/state/CommandContext.h"
#include "document/Doc.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormMouse.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"
#include "foundation/settings/Settings.h"
#include "framework/FrameworkSettings.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "framework/application/App.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuResources.h"
#include "framework/msgbox/MessageBox.h"
#include "layout/view/DocView.h"

namespace {

// Handed to the started program as its answer to questions: each one gets Cancel at once, so
// nothing waits for a user.
int CancelEveryQuestion(const std::string&, TMsgKind, uint16_t) {
    return mrCancel;
}

struct TMenuSeen {
    bool shown = false;
    RECT rect{};
    int ticks = 0;
};
// A timer procedure gets no pointer to data of the test, so what it saw goes through this global.
TMenuSeen gMenu;

// Closes the menu once it shows, noting where it showed.
void CALLBACK CloseMenuTimer(HWND, UINT, UINT_PTR id, DWORD) {
    // #32768 is the window class Windows itself gives to pop-up menus.
    const HWND menu = FindWindowA("#32768", nullptr);
    // Only ticks without a visible menu are counted. At the test's 20 ms interval the hundredth
    // comes after about two seconds and falls through, so a menu that never shows leaves shown
    // false instead of keeping the timer running.
    if ((!menu || !IsWindowVisible(menu)) && ++gMenu.ticks < 100) return;
    KillTimer(nullptr, id);
    if (menu && IsWindowVisible(menu)) {
        gMenu.shown = true;
        GetWindowRect(menu, &gMenu.rect);
    }
    // The timer fires inside the menu's own message loop, on the same thread; ending the menu lets
    // the call that opened it return.
    EndMenu();
}

bool HasCommand(TMenuItem* item, int32_t id) {
    // The item passed in is not compared itself, only what lies below it; an item without children
    // gives false.
    for (int i = 0; i < item->GetCount(); ++i)
        if (item->GetItem(i)->Tag() == id || HasCommand(item->GetItem(i), id)) return true;
    return false;
}

class ContextMenuWiring : public apptest::TStartedProgram {
protected:
    ContextMenuWiring() : TStartedProgram(CancelEveryQuestion) {}

    void SetUp() override {
        TStartedProgram::SetUp();
        // The text's menu groups, not the spelling menu a word gets where no spellchecker holds its language.
        Options().spellViewFlags &= ~svShowMarks;
        InvalidateCommandContext();
        form_->Show();
    }
    TDoc* OpenRtf(const std::string& rtf) {
        const std::string path = folder_ + "menu.rtf";
        // The unnamed stream is destroyed at the end of this statement, which writes out and
        // closes the file before it is opened below.
        std::ofstream(path, std::ios::binary) << rtf;
        EXPECT_TRUE(OpenDocumentFile(path));
        Application()->ProcessMessages();
        return ActiveDocument();
    }
};

TEST_F(ContextMenuWiring, KeyboardMenuInATableShowsTheGroupsOffTheCaretLine) {
    TDoc* doc = OpenRtf(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Before.\\par"
        "\\trowd\\cellx2000\\cellx4000\\pard\\intbl One\\cell Two\\cell\\row\\pard After.\\par}");
    ASSERT_NE(doc, nullptr);
    TDocForm* window = FormOf(*doc);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(Answers<TDocMouseServices>().showContextMenu, nullptr) << "the start-up installs the context menu";
    SetFocus(window->Handle());
    // Paragraphs count from 0: "Before." is 0 and the cell "One" is 1. The 4 used further down is
    // "After.", past the second cell and the row's end.
    doc->MoveCaretTo(1, 1, 0, 0);
    doc->UpdateCaretPoint();
    const TDocView& view = doc->View();
    int32_t x = view.CaretX, top = view.CaretY;
    // Converts x and top in place; the menu's rectangle is in screen coordinates, so both points
    // are converted once more below.
    window->DocToClient(x, top);
    POINT lineTop{x, top}, lineBottom{x, top + view.CaretSize.Height};
    ClientToScreen(window->Handle(), &lineTop);
    ClientToScreen(window->Handle(), &lineBottom);

    gMenu = {};
    // Set before the menu opens, because the call that opens it returns only after the menu has
    // closed.
    SetTimer(nullptr, 0, 20, CloseMenuTimer);
    // A position of -1 is how Windows marks a context menu asked for from the keyboard.
    window->Perform(WM_CONTEXTMENU, reinterpret_cast<intptr_t>(window->Handle()), -1);
    ASSERT_TRUE(gMenu.shown) << "no menu showed";
    ASSERT_NE(CombinedPopupMenu(), nullptr);
    TMenuItem* items = CombinedPopupMenu()->Items();
    EXPECT_TRUE(HasCommand(items, kCmdCopy)) << "the clipboard group: Copy";
    EXPECT_TRUE(HasCommand(items, kCmdSelectRow)) << "the table group: Select Row";
    // Touching is allowed: with a caret line from 300 to 318, a menu from 318 down or one ending
    // at 300 passes, one starting at 310 fails.
    EXPECT_TRUE(gMenu.rect.top >= lineBottom.y || gMenu.rect.bottom <= lineTop.y)
        << "the menu " << gMenu.rect.top << "-" << gMenu.rect.bottom << " covers the caret line " << lineTop.y << "-"
        << lineBottom.y;
    // The groups are the main window's own menus, kept for the next time.
    TMenu* table = form_->GetMenuFromResource(msFirstContextGroup + 12, "TABLE");
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(HasCommand(table->Items(), kCmdSelectRow));

    // Outside the table the table's items are gone.
    doc->MoveCaretTo(4, 1, 0, 0);
    // Without this reset, shown would still be true from the first menu and hide a second one that
    // never opened.
    gMenu = {};
    SetTimer(nullptr, 0, 20, CloseMenuTimer);
    window->Perform(WM_CONTEXTMENU, reinterpret_cast<intptr_t>(window->Handle()), -1);
    ASSERT_TRUE(gMenu.shown);
    // Finding Copy proves the menu was filled, so the missing Select Row below is not just an
    // empty menu.
    EXPECT_TRUE(HasCommand(CombinedPopupMenu()->Items(), kCmdCopy));
    EXPECT_FALSE(HasCommand(CombinedPopupMenu()->Items(), kCmdSelectRow));
}

}  // namespace
