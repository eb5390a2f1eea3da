// Show Bookmarks through the program's own start-up wiring: the active document's bookmarks in the pop-up list,
// and the one chosen by keys takes the caret; the main window's hover timer repeats the list's held buttons.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/BrowseListSeams.h"
#include "app/DocDispatcher.h"
#include "app/IdleWork.h"
#include "app/ShellState.h"
#include "app/StatusBar.h"
#include "commands/CommandManager.h"
#include "app/Seams.h"
#include "commands/procedures/ProceduresHooks.h"
#include "dialogs/browse/BrowseStrListForm.h"
#include "editing/UndoTestSupport.h"
#include "foundation/CommandIds.h"
#include "foundation/OptionsScope.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/StringList.h"

namespace {

class BrowseListWiring : public undotest::UndoFixture {};

void PumpBrowse() {
    MSG msg;
    for (int i = 0; i < 20; ++i) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        Sleep(5);
    }
}

}  // namespace

TEST_F(BrowseListWiring, ShowBookmarksListsThemAndTheChosenOneTakesTheCaret) {
    InstallSeams();
    const TCommandHook hook = CommandHook(kCmdShowBookmarks);
    ASSERT_NE(hook, nullptr);
    std::string text = "start ";
    std::vector<TField*> fields;
    for (const wchar_t* name : {L"first", L"second", L"third"}) {
        TField* field = NewField(fkBookmark);
        field->Instruction = name;
        fields.push_back(field);
        text += "[" + H(field) + "word]" + H(field) + " ";
    }
    Add(text + "{2}");
    doc->MarkFieldsDirty();
    TCurrentDocScope current(doc.get());
    hook(kCmdShowBookmarks);
    TBrowseStrListForm* list = OpenBrowseList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->State().Count(), 3);
    EXPECT_EQ(list->State().Text(0), "first");
    HWND window = static_cast<HWND>(list->Handle());
    SendMessageA(window, WM_KEYDOWN, VK_HOME, 0);
    SendMessageA(window, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageA(window, WM_KEYDOWN, VK_RETURN, 0);
    PumpBrowse();
    EXPECT_EQ(OpenBrowseList(), nullptr);
    TDocRangeRec range{};
    ASSERT_TRUE(doc->GetFieldRange(fields[1], range));
    EXPECT_EQ(0, CompareDocPos(range.StartPos, doc->CaretPos));
    RemoveSeams();
    EXPECT_EQ(CommandHook(kCmdShowBookmarks), nullptr);
}

// A right click on the status bar's position sections asks for the list at the pointer: it opens there for a
// document with bookmarks, and not for one without any or while a header or footer is edited in place (the click
// then goes on to the bar's own menu).
TEST_F(BrowseListWiring, TheStatusBarsRightClickListsTheBookmarksAtThePointer) {
    InstallSeams();
    const auto list = ShowBookmarkListAtPointer;
    TField* mark = NewField(fkBookmark);
    mark->Instruction = L"only";
    Add("start [" + H(mark) + "word]" + H(mark) + " end{2}");
    doc->MarkFieldsDirty();
    TCurrentDocScope current(doc.get());
    TField header;  // stands for a header edited in place
    struct TCase {
        const char* name;
        bool bookmarks, editingHeader, shown;
    };
    for (const TCase& c : {TCase{"bookmarks", true, false, true}, TCase{"header edited", true, true, false},
                           TCase{"no bookmarks", false, false, false}}) {
        SCOPED_TRACE(c.name);
        if (!c.bookmarks) {
            doc->RemoveField(mark);
            doc->MarkFieldsDirty();
        }
        doc->EditedHeaderFooter = c.editingHeader ? &header : nullptr;
        EXPECT_EQ(list(200, 150), c.shown);
        TBrowseStrListForm* shown = OpenBrowseList();
        EXPECT_EQ(shown != nullptr, c.shown);
        if (!shown) continue;
        RECT r{};
        GetWindowRect(static_cast<HWND>(shown->Handle()), &r);
        EXPECT_EQ(r.left, 200);
        EXPECT_EQ(r.top, 150);
        EXPECT_EQ(shown->State().Text(0), "only");
        SendMessageA(static_cast<HWND>(shown->Handle()), WM_KEYDOWN, VK_ESCAPE, 0);
        PumpBrowse();
        EXPECT_EQ(OpenBrowseList(), nullptr);
    }
    doc->EditedHeaderFooter = nullptr;
    RemoveSeams();
}

// The hint of the position sections offers the right click's list exactly when it would open: the document has
// bookmarks and no header or footer is edited in place.
TEST_F(BrowseListWiring, ThePositionSectionsHintOffersTheBookmarksWhenTheRightClickWouldListThem) {
    const std::string plain = "Caret position in document.\r\rClick to go to another document location.";
    const std::string offered = plain + "\r\rRight-click to go to a bookmarked location.";
    TField* mark = NewField(fkBookmark);
    mark->Instruction = L"only";
    Add("start [" + H(mark) + "word]" + H(mark) + " end{2}");
    doc->MarkFieldsDirty();
    SetActiveDoc(doc.get());
    TOptionsScope options;
    Options().view.sbarPanels = (1 << kStatusSectionCount) - 1;
    TStatusBar bar(nullptr);
    bar.SetBounds(0, 0, 873, 22);
    bar.UpdateLayout();
    TField header;  // stands for a header edited in place
    struct TCase {
        const char* name;
        bool bookmarks, editingHeader;
        const std::string& hint;
    };
    for (const TCase& c : {TCase{"bookmarks", true, false, offered}, TCase{"header edited", true, true, plain},
                           TCase{"no bookmarks", false, false, plain}}) {
        SCOPED_TRACE(c.name);
        if (!c.bookmarks) {
            doc->RemoveField(mark);
            doc->MarkFieldsDirty();
        }
        doc->EditedHeaderFooter = c.editingHeader ? &header : nullptr;
        for (const int section : {ssPagePosition, ssLinePosition}) {
            const TRect r = bar.SectionRect(section);
            ASSERT_LT(r.left, r.right);
            EXPECT_EQ(bar.HintAt((r.left + r.right) / 2, (r.top + r.bottom) / 2), c.hint) << section;
        }
    }
    doc->EditedHeaderFooter = nullptr;
    SetActiveDoc(nullptr);
}

// The main window's timer 12 is the open list's auto-repeat: a line button held with the pointer on it scrolls from
// the second tick on, and once the list has closed the timer calls nothing.
TEST_F(BrowseListWiring, TheMainWindowsHoverTimerRepeatsAHeldScrollButton) {
    InstallSeams();
    struct TStarted {
        bool was = ShellState().startingUp;
        TStarted() { ShellState().startingUp = false; }
        ~TStarted() { ShellState().startingUp = was; }
    } started;
    TStringList strings;
    for (int i = 0; i < 300; ++i) strings.Add("mark " + std::to_string(i));
    TBrowseStrListForm* list = ShowBrowseList(strings, TPoint32{0, 0}, [](int32_t) {});
    ASSERT_NE(list, nullptr);
    HWND window = static_cast<HWND>(list->Handle());
    SendMessageA(window, WM_KEYDOWN, VK_END, 0);  // the list reopens where the last one was: to the top from there
    SendMessageA(window, WM_KEYDOWN, VK_HOME, 0);
    ASSERT_TRUE(list->State().Scrolling());
    ASSERT_EQ(list->State().Top(), 0);
    const TRect r = list->ButtonRect(bbLineDown);
    POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    const LPARAM client = MAKELPARAM(at.x, at.y);
    ClientToScreen(window, &at);
    SetCursorPos(at.x, at.y);
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, client);
    std::vector<int32_t> tops;
    for (int i = 0; i < 3; ++i) {
        MainWindowTimer(12);
        tops.push_back(list->State().Top());
    }
    EXPECT_EQ(tops, (std::vector<int32_t>{0, 1, 2}));
    SendMessageA(window, WM_LBUTTONUP, 0, client);
    EXPECT_EQ(list->State().Top(), 2) << "a button that repeated does not step again on release";
    SendMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
    PumpBrowse();
    EXPECT_EQ(OpenBrowseList(), nullptr);
    MainWindowTimer(12);
    RemoveSeams();
}
