// The pop-up string list's window driven with real messages: keys and type-ahead choose, Esc and losing the
// activation close without a choice, a long list scrolls by its buttons, and the list stays on the screen.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "dialogs/browse/BrowseStrListForm.h"
#include "foundation/strings/StringList.h"
#include "framework/application/HoverTick.h"
#include "framework/forms/CurrentScreen.h"

namespace browsestrlistformtest {

namespace {

std::vector<int32_t> gChosen;

void Pump() {
    MSG msg;
    for (int i = 0; i < 20; ++i) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    }
}

struct TListOf : TStringList {
    TListOf(std::initializer_list<const char*> texts) {
        for (const char* text : texts) Add(text);
    }
};

TBrowseStrListForm* Show(const TStringList& strings, TPoint32 at = {100, 100}) {
    return ShowBrowseList(strings, at, [](int32_t index) { gChosen.push_back(index); });
}

void Key(TBrowseStrListForm* form, WPARAM key) {
    SendMessageA(static_cast<HWND>(form->Handle()), WM_KEYDOWN, key, 0);
}

void Char(TBrowseStrListForm* form, char c) {
    SendMessageA(static_cast<HWND>(form->Handle()), WM_CHAR, static_cast<unsigned char>(c), 0);
}

void Click(TBrowseStrListForm* form, const TRect& r) {
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageA(static_cast<HWND>(form->Handle()), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(static_cast<HWND>(form->Handle()), WM_LBUTTONUP, 0, at);
}

class BrowseStrListForm : public ::testing::Test {
protected:
    void SetUp() override { gChosen.clear(); }
    void TearDown() override {
        if (TBrowseStrListForm* open = OpenBrowseList()) delete open;
        Pump();
    }
};

}  // namespace

TEST_F(BrowseStrListForm, AnEmptyListShowsNothing) {
    EXPECT_EQ(Show(TStringList()), nullptr);
    EXPECT_EQ(OpenBrowseList(), nullptr);
}

TEST_F(BrowseStrListForm, KeysChooseAndEscClosesWithoutAChoice) {
    struct Case {
        std::vector<WPARAM> keys;
        std::vector<int32_t> chosen;
    } cases[] = {
        {{VK_DOWN, VK_DOWN, VK_RETURN}, {2}},
        {{VK_END, VK_UP, VK_RETURN}, {3}},
        {{VK_END, VK_HOME, VK_RETURN}, {0}},
        {{VK_DOWN, VK_ESCAPE}, {}},
    };
    for (const Case& c : cases) {
        gChosen.clear();
        TBrowseStrListForm* form = Show(TListOf({"alpha", "beta", "gamma", "delta", "epsilon"}));
        ASSERT_NE(form, nullptr);
        form->State();  // reopening may start elsewhere: begin at the top
        Key(form, VK_HOME);
        for (WPARAM key : c.keys) Key(form, key);
        Pump();
        EXPECT_EQ(gChosen, c.chosen);
        EXPECT_EQ(OpenBrowseList(), nullptr) << "the list freed itself";
    }
}

TEST_F(BrowseStrListForm, TypeAheadSelectsAndAPrefixMatchingNothingStartsAfresh) {
    TBrowseStrListForm* form = Show(TListOf({"alpha", "beta", "bravo", "charlie"}));
    ASSERT_NE(form, nullptr);
    Key(form, VK_HOME);
    Char(form, 'b');
    EXPECT_EQ(form->State().Selected(), 1);
    Char(form, 'r');
    EXPECT_EQ(form->State().Selected(), 2);
    Char(form, 'x');  // "brx" matches nothing: a beep, and the search starts again
    EXPECT_EQ(form->State().Prefix(), "");
    EXPECT_EQ(form->State().Selected(), 2);
    Char(form, 'c');
    EXPECT_EQ(form->State().Selected(), 3);
    Key(form, VK_RETURN);
    Pump();
    EXPECT_EQ(gChosen, std::vector<int32_t>{3});
}

TEST_F(BrowseStrListForm, ReopeningKeepsTheSelectionOfTheSameStrings) {
    const TListOf strings({"one", "two", "three"});
    TBrowseStrListForm* form = Show(strings);
    Key(form, VK_HOME);
    Key(form, VK_DOWN);
    Key(form, VK_ESCAPE);
    Pump();
    form = Show(strings);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->State().Selected(), 1);
    Key(form, VK_ESCAPE);
    Pump();
    form = Show(TListOf({"one", "deux", "three"}));
    EXPECT_EQ(form->State().Selected(), 0) << "the string there changed: back to the top";
}

TEST_F(BrowseStrListForm, ALongListScrollsByItsButtonsAndAClickChooses) {
    TStringList strings;
    for (int i = 0; i < 300; ++i) strings.Add("bookmark " + std::to_string(i));
    TBrowseStrListForm* form = Show(strings, {0, 0});
    ASSERT_NE(form, nullptr);
    Key(form, VK_HOME);
    const TBrowseListState& state = form->State();
    ASSERT_TRUE(state.Scrolling());
    EXPECT_LE(form->Height(), ScreenHeight() * 3 / 4);
    EXPECT_EQ(form->ButtonRect(bbFirst).Height(), form->ItemHeight());
    EXPECT_EQ(form->ButtonRect(bbLast).right, form->Width() - 3);
    Click(form, form->ButtonRect(bbLast));
    EXPECT_EQ(state.Top(), 300 - state.Rows());
    Click(form, form->ButtonRect(bbPageUp));
    EXPECT_EQ(state.Top(), 300 - state.Rows() - (state.Rows() - 1));
    Click(form, form->ButtonRect(bbFirst));
    EXPECT_EQ(state.Top(), 0);
    Click(form, form->ItemRect(4));
    Pump();
    EXPECT_EQ(gChosen, std::vector<int32_t>{4});
}

TEST_F(BrowseStrListForm, NearTheScreensEdgesTheListOpensInward) {
    const TPoint32 origin = ScreenOrigin();
    const int32_t right = origin.x + ScreenWidth(), bottom = origin.y + ScreenHeight();
    TBrowseStrListForm* form = Show(TListOf({"one", "two", "three"}), {right - 5, bottom - 5});
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Left() + form->Width(), right);
    EXPECT_EQ(form->Top() + form->Height(), bottom - 5) << "it opens upward with its bottom at the point";
}

TEST_F(BrowseStrListForm, LosingTheActivationClosesWithoutAChoice) {
    TBrowseStrListForm* form = Show(TListOf({"one", "two"}));
    ASSERT_NE(form, nullptr);
    SendMessageA(static_cast<HWND>(form->Handle()), WM_CANCELMODE, 0, 0);
    Pump();
    EXPECT_EQ(OpenBrowseList(), nullptr);
    EXPECT_TRUE(gChosen.empty());
}

// A held scroll button repeats on the main window's hover tick: the first tick only counts, each later one scrolls
// while the pointer stays on the button; a line button that repeated does not step again on release, one released
// before its second tick steps once then. Off the button the ticks do nothing, and a closed list has no tick.
TEST_F(BrowseStrListForm, AHeldScrollButtonRepeatsOnTheHoverTick) {
    TStringList strings;
    for (int i = 0; i < 300; ++i) strings.Add("bookmark " + std::to_string(i));
    struct Case {
        TBrowseButton button;
        bool onButton;
        int ticks;
        int32_t top;  // after the release
    } cases[] = {
        {bbLineDown, true, 1, 1}, {bbLineDown, true, 4, 3}, {bbPageDown, true, 3, 0}, {bbLineDown, false, 4, 1},
    };
    for (const Case& c : cases) {
        TBrowseStrListForm* form = Show(strings, {0, 0});
        ASSERT_NE(form, nullptr);
        Key(form, VK_END);  // the list reopens where the last one was: to the top from elsewhere
        Key(form, VK_HOME);
        const TBrowseListState& state = form->State();
        ASSERT_TRUE(state.Scrolling());
        ASSERT_EQ(state.Top(), 0);
        const int32_t rows = state.Rows();
        HWND window = static_cast<HWND>(form->Handle());
        const TRect r = form->ButtonRect(c.button);
        POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        const LPARAM client = MAKELPARAM(at.x, at.y);
        ClientToScreen(window, &at);
        SetCursorPos(at.x, c.onButton ? at.y : at.y - 5 * form->ItemHeight());
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, client);
        for (int i = 0; i < c.ticks; ++i) RunHoverTick();
        SendMessageA(window, WM_LBUTTONUP, 0, client);
        // A page button scrolls rows - 1 a step: twice on ticks 2 and 3, once more on its release.
        const int32_t expected = c.button == bbPageDown ? 3 * (rows - 1) : c.top;
        EXPECT_EQ(state.Top(), expected) << c.button << " " << c.ticks << (c.onButton ? " on" : " off");
        Key(form, VK_ESCAPE);
        Pump();
        ASSERT_EQ(OpenBrowseList(), nullptr);
    }
    RunHoverTick();  // nothing is left to call
}

}  // namespace browsestrlistformtest
