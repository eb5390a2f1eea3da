// List boxes, check list boxes, scroll bars, combo boxes and the key-combination edit on a real form,
// driven by messages through the message loop. Keys held down are set in the thread's keyboard state,
// which is what the controls read, and the key messages are posted as the system would post them.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FormBytes.h"
#include "FormTestSupport.h"
#include "foundation/streams/BlockStream.h"
#include "foundation/strings/StringList.h"
#include "framework/application/App.h"
#include "framework/components/ClassRegistry.h"
#include "framework/base/ControlServices.h"
#include "framework/components/FormReader.h"
#include "framework/components/PropInfo.h"
#include "framework/application/StartupClasses.h"
#include "framework/interaction/KeyShortcut.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Edit.h"
#include "framework/controls/HotKey.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/ScrollBar.h"
#include "framework/controls/Utf16Controls.h"

namespace {

// Gives each test a fresh form. A test adds its controls with Add, calls Show to bring up the
// windows and drain the queue, then uses Press and Release, which pump messages themselves, or
// posts mouse messages and calls ProcessMessages before checking. Checks made before pumping would
// see the state from before the posted messages. Controls get the form as their owner, so the
// tests leave freeing them to it, except where deletion itself is under test.
class ListControlsTest : public AppSuiteTest {
protected:
    void SetUp() override {
        form.reset(NewQuietForm());
        form->SetBounds(20, 20, 500, 400);
    }
    void TearDown() override {
        // The keyboard state belongs to the thread, not to the form, so a key left held by a test
        // that stopped at an ASSERT would still be down in the next test.
        ReleaseAllKeys();
        form.reset();
        // Pumped after the form is gone, so that messages posted during its destruction are used
        // up here and do not reach the following test.
        app->ProcessMessages();
    }
    // Creates a control with the form as both owner and parent, 10 pixels from the left edge. The
    // result is a plain pointer that stays valid until the form is freed in TearDown. Tests set
    // options both before and after Show, depending on whether they want the window to be created
    // with them or changed later.
    template <class T>
    T* Add(int top, int width = 200, int height = 100) {
        auto* c = new T(form.get());
        c->SetParent(form.get());
        c->SetBounds(10, top, width, height);
        return c;
    }
    void Show() {
        form->Show();
        app->ProcessMessages();
    }
    // Changes one key in the thread's 256-byte key table by reading the whole table, altering one
    // entry and writing it back, so other held keys stay held. The high bit, 0x80, is what
    // GetKeyState reports as down. Releasing writes 0, which clears the toggle bit as well.
    static void SetKeyHeld(int key, bool held) {
        BYTE state[256];
        GetKeyboardState(state);
        state[key] = held ? 0x80 : 0;
        SetKeyboardState(state);
    }
    static void ReleaseAllKeys() {
        BYTE state[256] = {};
        SetKeyboardState(state);
    }
    // A key pressed or released on a window: the held state first, as the system sets it before the message.
    void Press(HWND window, int key, bool alt = false) {
        SetKeyHeld(key, true);
        // Alt stays held after the call. Release does not lift it either, so a test that passes
        // alt must clear VK_MENU itself.
        if (alt) SetKeyHeld(VK_MENU, true);
        // The low word is a repeat count of 1 and bit 29 is the context code that says Alt is
        // down. Keys pressed with Alt, and Alt itself, travel as WM_SYSKEYDOWN, which is the route
        // accelerators take.
        const LPARAM data = 1 | (alt ? (1 << 29) : 0);
        PostMessageA(window, alt || key == VK_MENU ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<WPARAM>(key), data);
        app->ProcessMessages();
    }
    // Clears the key before posting the message, so a control that reads the keyboard on key-up
    // finds just the modifiers still down: with Ctrl and Shift held, releasing Shift must leave
    // Ctrl alone in the state.
    void Release(HWND window, int key, bool alt = false) {
        SetKeyHeld(key, false);
        // Bit 30 says the key was down before and bit 31 that it is going up, as in a real key-up
        // message.
        const LPARAM data = 1 | (1u << 30) | (1u << 31) | (alt ? (1 << 29) : 0);
        PostMessageA(window, alt || key == VK_MENU ? WM_SYSKEYUP : WM_KEYUP, static_cast<WPARAM>(key), data);
        app->ProcessMessages();
    }
    // Reads the text from the window itself rather than from the control object. At most 255
    // characters come back; longer text is cut, which is enough for the short captions compared
    // here.
    static std::string WindowText(HWND window) {
        char text[256] = {};
        GetWindowTextA(window, text, sizeof text);
        return text;
    }
    std::unique_ptr<TForm> form;
};

TEST_F(ListControlsTest, LongItemsReadBackWhole) {
    auto* list = Add<TListBox>(10);
    auto* combo = Add<TComboBox>(120);
    Show();
    const std::string longItem(10000, 'x');
    // 10003 characters with a change in the middle and a distinct tail, so a read that is cut
    // short, repeats a chunk or stops at a buffer's edge cannot compare equal. The short item read
    // afterwards shows that no rest of a long one is left behind.
    const std::string longer = std::string(5000, 'a') + std::string(5000, 'b') + "end";
    list->Items().Add("short");
    list->Items().Add(longItem);
    list->Items().Add(longer);
    combo->Items().Add(longItem);
    combo->Items().Add(longer);
    EXPECT_EQ(list->Items().Get(1), longItem);
    EXPECT_EQ(list->Items().Get(2), longer);
    EXPECT_EQ(list->Items().Get(0), "short");
    EXPECT_EQ(combo->Items().Get(0), longItem);
    EXPECT_EQ(combo->Items().Get(1), longer);
    // An index the window does not have reads as empty, not as stale text.
    EXPECT_EQ(list->Items().Get(7), "");
    EXPECT_EQ(combo->Items().Get(-1), "");
}

TEST_F(ListControlsTest, RecreatingAListBoxKeepsItemsTopIndexAndSelection) {
    auto* list = Add<TListBox>(10, 200, 100);
    Show();
    for (int i = 0; i < 50; ++i) list->Items().AddObject("Item " + std::to_string(i), reinterpret_cast<void*>(intptr_t{i + 1}));
    // The top index goes first because selecting an item outside the view scrolls the list. Item
    // 24 lies close below 20, so selecting it leaves the top at 20, and both values can be checked
    // after the window is replaced.
    list->SetTopIndex(20);
    list->SetItemIndex(24);
    const HWND before = list->Handle();
    list->SetStyle(lbOwnerDrawFixed);
    app->ProcessMessages();
    // A style change is expected to make a new window. If the handle stayed the same, the checks
    // below would pass without proving that anything was carried over, so the test stops here.
    ASSERT_NE(list->Handle(), before);
    EXPECT_EQ(GetWindowLongA(list->Handle(), GWL_STYLE) & LBS_OWNERDRAWFIXED, LBS_OWNERDRAWFIXED);
    EXPECT_EQ(list->Items().Count(), 50);
    EXPECT_EQ(list->Items().Get(49), "Item 49");
    EXPECT_EQ(list->GetTopIndex(), 20);
    EXPECT_EQ(list->GetItemIndex(), 24);
    // Recreating keeps the control's own size even with an integral height.
    list->SetIntegralHeight(true);
    EXPECT_EQ(list->Height(), 100);
    EXPECT_EQ(list->Items().Count(), 50);
}

TEST_F(ListControlsTest, ItemIndexMinusOneClearsASingleSelection) {
    auto* list = Add<TListBox>(10);
    Show();
    list->Items().Add("One");
    list->Items().Add("Two");
    list->SetItemIndex(1);
    EXPECT_EQ(list->GetSelectedText(), "Two");
    // A real selection is made first so that -1 has something to clear. With nothing selected the
    // index reads as -1 and the selected text as empty.
    list->SetItemIndex(-1);
    EXPECT_EQ(list->GetItemIndex(), -1);
    EXPECT_EQ(list->GetSelectedText(), "");
}

TEST_F(ListControlsTest, CtrlASelectsAllOnlyWhenAskedAndEnterDoesNotPressTheDefaultButton) {
    auto* ok = Add<TButton>(250, 75, 22);
    // The default button gives Enter a receiver, so okClicks tells whether the form or the list
    // took the key.
    ok->SetDefault(true);
    int okClicks = 0;
    ok->OnClick = [&](TObject*) { ++okClicks; };
    auto* list = Add<TListBox>(10);
    list->SetMultiSelect(true);
    Show();
    for (const char* s : {"a", "b", "c"}) list->Items().Add(s);
    form->SetFocusedControl(list);
    int clicks = 0;
    int doubleClicks = 0;
    list->OnClick = [&](TObject*) { ++clicks; };
    list->OnDblClick = [&](TObject*) { ++doubleClicks; };

    // Ctrl is set in the keyboard state without a message of its own, so the list sees just the
    // letter key arrive while Ctrl reads as down. It stays held over both rounds, with the option
    // off and then on.
    SetKeyHeld(VK_CONTROL, true);
    Press(list->Handle(), 'A');
    Release(list->Handle(), 'A');
    EXPECT_LT(list->GetSelCount(), 3);  // the system's own handling selects nothing of the kind
    list->SelectAllOnCtrlA = true;
    Press(list->Handle(), 'A');
    Release(list->Handle(), 'A');
    SetKeyHeld(VK_CONTROL, false);
    EXPECT_EQ(list->GetSelCount(), 3);
    // One click for both rounds together: selecting all through the option reports itself as a
    // click, and the earlier Ctrl+A without the option reported none.
    EXPECT_EQ(clicks, 1);

    Press(list->Handle(), VK_RETURN);
    EXPECT_EQ(okClicks, 1);  // without the option Enter is the dialog's
    list->EnterAsDblClick = true;
    Press(list->Handle(), VK_RETURN);
    EXPECT_EQ(doubleClicks, 1);
    // Still 1 from the Enter before: once the list takes Enter as a double click, the key no
    // longer reaches the default button.
    EXPECT_EQ(okClicks, 1);
}

// The check states are kept by position and do not move with the items. States checked, unchecked,
// grayed for First, Second, Third stay in that order after First is deleted, so Second shows
// checked, Third shows unchecked, and grayed remains at position 2, now one past the last item.
TEST_F(ListControlsTest, CheckStatesStayWithTheirPositions) {
    auto* list = Add<TCheckListBox>(10);
    Show();
    for (const char* s : {"First", "Second", "Third"}) list->Items().Add(s);
    list->SetChecked(0, cbsChecked);
    list->SetChecked(2, cbsGrayed);
    list->Items().Delete(0);
    EXPECT_EQ(list->Items().Get(0), "Second");
    EXPECT_EQ(list->GetChecked(0), cbsChecked);  // the second item now shows the first one's state
    EXPECT_EQ(list->GetChecked(1), cbsUnchecked);
    EXPECT_EQ(list->GetChecked(2), cbsGrayed);
    EXPECT_EQ(list->GetChecked(40), cbsUnchecked);  // far beyond the end: unchecked

    int checks = 0;
    list->OnClickCheck = [&](TObject*) { ++checks; };
    // Position 2 has a state but no item at this point, and toggling still works on it. Grayed and
    // checked both turn into unchecked, and unchecked turns into checked.
    list->ToggleCheck(2);  // grayed becomes unchecked
    EXPECT_EQ(list->GetChecked(2), cbsUnchecked);
    list->ToggleCheck(1);
    EXPECT_EQ(list->GetChecked(1), cbsChecked);
    // ToggleCheck raises OnClickCheck once per call, even though no user input took part.
    EXPECT_EQ(checks, 2);

    // Space toggles the selected item, a press on its check box the pressed one.
    form->SetFocusedControl(list);
    list->SetItemIndex(0);
    // Item 0 still carries the checked state it took over from the deleted item, so one toggle
    // makes it unchecked.
    PostMessageA(list->Handle(), WM_CHAR, ' ', 1);
    app->ProcessMessages();
    EXPECT_EQ(list->GetChecked(0), cbsUnchecked);
    const TRect r = list->ItemRect(1);
    // Two pixels in from the item's corner falls on the check box, while the press further down at
    // 60 pixels falls on the text. The button-up is posted along with the button-down so that the
    // list's mouse tracking ends before the next press.
    PostMessageA(list->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 2, r.top + 2));
    PostMessageA(list->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(r.left + 2, r.top + 2));
    app->ProcessMessages();
    EXPECT_EQ(list->GetChecked(1), cbsUnchecked);
    PostMessageA(list->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 60, r.top + 2));
    PostMessageA(list->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(r.left + 60, r.top + 2));
    app->ProcessMessages();
    EXPECT_EQ(list->GetChecked(1), cbsUnchecked);  // a press on the text only selects
    EXPECT_EQ(list->GetItemIndex(), 1);
}

// Works through the notification codes with a page of 10, a line of 3 and the range 0 to 100 the
// bar starts with. Steps that would leave the range stop at its ends: 99 + 10 gives 100, not 109,
// and 1 - 3 gives 0, not -2. SB_ENDSCROLL changes nothing.
TEST_F(ListControlsTest, ScrollBarNotificationsMoveThePositionWithinItsRange) {
    auto* bar = Add<TScrollBar>(10, 200, 17);
    Show();
    bar->LargeChange = 10;
    bar->SmallChange = 3;
    int changes = 0;
    bar->OnChange = [&](TObject*) { ++changes; };
    struct TCase {
        int from;
        int code;
        int to;
    };
    const TCase cases[] = {{99, SB_PAGEDOWN, 100}, {50, SB_PAGEUP, 40}, {1, SB_LINEUP, 0},
                           {10, SB_LINEDOWN, 13},  {42, SB_TOP, 0},     {42, SB_BOTTOM, 100}, {42, SB_ENDSCROLL, 42}};
    for (const TCase& c : cases) {
        bar->SetPosition(c.from);
        // Windows sends a scroll bar's notifications to its parent, with the bar's handle in
        // lParam. Sending them to the form therefore also tests that the form passes them on to
        // the right control.
        SendMessageA(form->Handle(), WM_HSCROLL, MAKEWPARAM(c.code, 0), reinterpret_cast<LPARAM>(bar->Handle()));
        EXPECT_EQ(bar->Position(), c.to) << c.code << " from " << c.from;
        // The thumb is kept by the window separately from the control's own position, so both have
        // to agree.
        EXPECT_EQ(GetScrollPos(bar->Handle(), SB_CTL), c.to);
    }
    EXPECT_GT(changes, 0);
    // OnScroll receives the proposed position by reference and may replace it. The bar stands at
    // 42 after the last case, a line down proposes 45, and the handler's 7 is what gets stored.
    bar->OnScroll = [](TObject*, int32_t, int32_t& position) { position = 7; };
    SendMessageA(form->Handle(), WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), reinterpret_cast<LPARAM>(bar->Handle()));
    EXPECT_EQ(bar->Position(), 7);
    bar->SetParams(500, 0, 200);
    // The requested position 500 lies above the new maximum, so SetParams brings it down to 200.
    EXPECT_EQ(bar->Position(), 200);
}

// The width of the open list is worked out when it drops down, from the items it then holds. The
// control's own width, 80, is the lower limit. Up to DropDownCount items need no scroll bar; one
// more adds its width.
TEST_F(ListControlsTest, TheDropDownIsAsWideAsItsWidestItemPlusAScrollBarPastDropDownCount) {
    auto* combo = Add<TComboBox>(10, 80, 25);
    Show();
    EXPECT_EQ(combo->DropDownCount(), 30);
    // Narrow items: the control's own width.
    combo->Items().Add("a");
    combo->SetDroppedDown(true);
    app->ProcessMessages();
    EXPECT_EQ(combo->DroppedWidth(), 80);
    combo->SetDroppedDown(false);

    combo->Items().Clear();
    for (int i = 0; i < 30; ++i) combo->Items().Add("A rather long item that is wider than the box " + std::to_string(i));
    combo->SetDroppedDown(true);
    app->ProcessMessages();
    const int32_t thirty = combo->DroppedWidth();
    EXPECT_GT(thirty, 80);
    EXPECT_EQ(SendMessageA(combo->Handle(), CB_GETDROPPEDWIDTH, 0, 0), thirty);
    combo->SetDroppedDown(false);
    // The 31st item passes the count of 30. Its text is no wider than the existing ones ending in
    // two digits, so the growth checked below can come from the scroll bar alone.
    combo->Items().Add("A rather long item that is wider than the box 9");  // as wide as the widest
    // Taken while closed, because a combo box sized for a tall list must still report the height
    // of its box and not that of the list.
    const int32_t closedHeight = combo->Height();
    combo->SetDroppedDown(true);
    app->ProcessMessages();
    EXPECT_EQ(combo->DroppedWidth(), thirty + GetSystemMetrics(SM_CXVSCROLL));
    // The open list shows DropDownCount items, and the box keeps its own height.
    COMBOBOXINFO info{};
    // GetComboBoxInfo fails unless cbSize is filled in first. The list is a separate window, and
    // this call is how its handle is found.
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo->Handle(), &info));
    RECT client{};
    GetClientRect(info.hwndList, &client);
    const auto itemHeight = static_cast<int>(SendMessageA(info.hwndList, LB_GETITEMHEIGHT, 0, 0));
    // A lower bound, so it holds whatever item height the font gives: room for 30 whole rows is
    // what matters.
    EXPECT_GE(client.bottom - client.top, 30 * itemHeight);
    EXPECT_EQ(combo->Height(), closedHeight);
    combo->SetDroppedDown(false);
}

TEST_F(ListControlsTest, AnItemReachedWithTheArrowsStaysChosenWhenAClickElsewhereClosesTheList) {
    auto* combo = Add<TComboBox>(10, 150, 25);
    combo->SetStyle(csDropDownList);
    Show();
    for (int i = 0; i < 10; ++i) combo->Items().Add("Choice " + std::to_string(i));
    // Starting from 2, the two Down presses below lead to 4, an index that neither the old
    // selection nor an empty one could be mistaken for.
    combo->SetItemIndex(2);
    form->SetFocusedControl(combo);
    int clicks = 0;
    int changes = 0;
    combo->OnClick = [&](TObject*) { ++clicks; };
    combo->OnChange = [&](TObject*) { ++changes; };
    combo->SetDroppedDown(true);
    app->ProcessMessages();
    ASSERT_TRUE(combo->GetDroppedDown());
    Press(combo->Handle(), VK_DOWN);
    Press(combo->Handle(), VK_DOWN);
    SetKeyHeld(VK_DOWN, false);
    EXPECT_EQ(combo->GetItemIndex(), 4);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo->Handle(), &info));
    // A press far outside the list and the box: the list, which holds the capture, sees it outside.
    PostMessageA(info.hwndList, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-300, -300));
    PostMessageA(info.hwndList, WM_LBUTTONUP, 0, MAKELPARAM(-300, -300));
    app->ProcessMessages();
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_EQ(combo->GetItemIndex(), 4);
    EXPECT_EQ(combo->GetSelectedText(), "Choice 4");
    // The whole sequence of two arrow moves and a close gives one click, so a handler acting on
    // the choice runs once.
    EXPECT_EQ(clicks, 1);
    EXPECT_GE(changes, 1);
}

TEST_F(ListControlsTest, RecreatingAComboBoxKeepsItsItems) {
    auto* combo = Add<TComboBox>(10, 150, 25);
    Show();
    for (const char* s : {"b", "a", "c"}) combo->Items().Add(s);
    const HWND before = combo->Handle();
    // Sorting is a style of the window, so turning it on needs a new one. The items were added as
    // b, a, c; finding "a" first shows that they were put back through the sorting window and not
    // just kept in their old order.
    combo->SetSorted(true);
    app->ProcessMessages();
    ASSERT_NE(combo->Handle(), before);
    ASSERT_EQ(combo->Items().Count(), 3);
    EXPECT_EQ(combo->Items().Get(0), "a");
    // A second change on the same control, this time of the kind of combo box, must carry the
    // items over as well.
    combo->SetStyle(csDropDownList);
    app->ProcessMessages();
    EXPECT_EQ(combo->Items().Count(), 3);
    // A combo box with no items opens one item high.
    combo->Items().Clear();
    combo->SetDroppedDown(true);
    app->ProcessMessages();
    EXPECT_TRUE(combo->GetDroppedDown());
    combo->SetDroppedDown(false);
}

// The text follows the held modifiers on key-down and on key-up. Ctrl, then Shift, shows "Ctrl+"
// and "Ctrl+Shift+", and letting go runs back through the same steps.
TEST_F(ListControlsTest, TheKeyCombinationEditShowsModifiersAsTheyArePressedAndReleased) {
    auto* hotKey = Add<THotKey>(10, 150, 21);
    Show();
    form->SetFocusedControl(hotKey);
    const HWND w = hotKey->Handle();
    EXPECT_EQ(WindowText(w), "(None)");
    Press(w, VK_CONTROL);
    EXPECT_EQ(WindowText(w), "Ctrl+");
    Press(w, VK_SHIFT);
    EXPECT_EQ(WindowText(w), "Ctrl+Shift+");
    Release(w, VK_SHIFT);
    EXPECT_EQ(WindowText(w), "Ctrl+");
    Release(w, VK_CONTROL);
    EXPECT_EQ(WindowText(w), "(None)");
    // Modifiers alone are shown while held but are not stored as a combination.
    EXPECT_EQ(hotKey->HotKey(), 0);
}

// It is a read-only edit: the framework sees it as one, the window takes no typing, and its text is
// not selected on entering.
TEST_F(ListControlsTest, TheKeyCombinationEditIsAReadOnlyEdit) {
    auto* hotKey = Add<THotKey>(10, 150, 21);
    auto* before = Add<TButton>(60, 75, 22);
    Show();
    ASSERT_NE(dynamic_cast<TEdit*>(hotKey), nullptr);
    // Checks the framework's own class information beside the C++ type above, since the two
    // inheritance chains are declared separately.
    EXPECT_TRUE(THotKey::StaticClass().InheritsFrom(TEdit::StaticClass()));
    EXPECT_TRUE(hotKey->ReadOnly());
    char className[64] = {};
    GetClassNameA(hotKey->Handle(), className, sizeof className);
    EXPECT_STREQ(className, "THotKey");
    EXPECT_TRUE(GetWindowLongA(hotKey->Handle(), GWL_STYLE) & ES_READONLY);
    // The key code sits in the second byte and the modifiers in the lowest: 0x74 is VK_F5 and 4 is
    // Ctrl.
    hotKey->SetHotKey(0x7404);
    // Focus goes to the button first so that the edit is entered afresh with text in it. An
    // ordinary edit would select that text on entry, here the caret goes to the end: 7 characters
    // in "Ctrl+F5".
    form->SetFocusedControl(before);
    form->SetFocusedControl(hotKey);
    app->ProcessMessages();
    EXPECT_EQ(hotKey->GetSelLength(), 0);
    EXPECT_EQ(hotKey->GetSelStart(), 7);  // the caret after "Ctrl+F5"
    // Sent as a finished character, without a key-down, to show that the window itself refuses
    // typing.
    PostMessageA(hotKey->Handle(), WM_CHAR, 'x', 1);
    app->ProcessMessages();
    EXPECT_EQ(WindowText(hotKey->Handle()), "Ctrl+F5");
}

TEST_F(ListControlsTest, TheKeyCombinationEditTakesOnlyKeysThatTypeNothing) {
    auto* hotKey = Add<THotKey>(10, 150, 21);
    auto* keep = Add<TButton>(60, 75, 22);
    // The ampersand makes Alt+K this button's accelerator, so the key edit and the button compete
    // for the same keys.
    keep->SetCaption("&Keep");
    int keeps = 0;
    keep->OnClick = [&](TObject*) { ++keeps; };
    Show();
    form->SetFocusedControl(hotKey);
    const HWND w = hotKey->Handle();
    Press(w, 'K');
    Release(w, 'K');
    EXPECT_EQ(hotKey->HotKey(), 0);  // a plain letter types
    Press(w, VK_SHIFT);
    Press(w, 'K');
    Release(w, 'K');
    Release(w, VK_SHIFT);
    EXPECT_EQ(hotKey->HotKey(), 0);  // so does Shift+letter
    EXPECT_EQ(WindowText(w), "(None)");
    Press(w, 'K', true);
    Release(w, 'K', true);
    SetKeyHeld(VK_MENU, false);
    // 0x4B is 'K' and 2 stands for Alt.
    EXPECT_EQ(hotKey->HotKey(), 0x4B02);
    EXPECT_EQ(WindowText(w), "Alt+K");
    EXPECT_EQ(keeps, 0);  // the button's accelerator is not pressed
    SetKeyHeld(VK_CONTROL, true);
    Press(w, VK_F5);
    SetKeyHeld(VK_CONTROL, false);
    EXPECT_EQ(hotKey->HotKey(), 0x7404);
    EXPECT_EQ(WindowText(w), "Ctrl+F5");
    // Keypad 5 without Num Lock arrives as Clear and is taken as keypad 5.
    Press(w, VK_CLEAR);
    Release(w, VK_CLEAR);
    EXPECT_EQ(hotKey->HotKey(), VK_NUMPAD5 << 8);
    EXPECT_EQ(WindowText(w), "5 (NumPad)");
    // Ctrl+Space is taken; Space alone types.
    hotKey->SetHotKey(0);
    Press(w, VK_SPACE);
    EXPECT_EQ(hotKey->HotKey(), 0);
    SetKeyHeld(VK_CONTROL, true);
    Press(w, VK_SPACE);
    SetKeyHeld(VK_CONTROL, false);
    EXPECT_EQ(WindowText(w), "Ctrl+Space");
    // Escape and the lock keys give no combination.
    for (int key : {VK_ESCAPE, VK_CAPITAL, VK_NUMLOCK, VK_SCROLL}) {
        // A valid combination is set before each refused key, so reading 0 afterwards shows that
        // the refused key cleared it and not that the edit was empty anyway.
        hotKey->SetHotKey(0x7404);
        hotKey->SetHotKey(key << 8);
        EXPECT_EQ(hotKey->HotKey(), 0) << key;
        EXPECT_EQ(WindowText(w), "(None)");
    }
}

TEST_F(ListControlsTest, EscapeInTheKeyCombinationEditPressesNoCancelButton) {
    auto* cancel = Add<TButton>(60, 75, 22);
    cancel->SetCancel(true);
    int cancels = 0;
    cancel->OnClick = [&](TObject*) { ++cancels; };
    auto* hotKey = Add<THotKey>(10, 150, 21);
    Show();
    form->SetFocusedControl(hotKey);
    // Escape gives no combination, yet the edit still keeps it from the form, where it would press
    // the Cancel button.
    Press(hotKey->Handle(), VK_ESCAPE);
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(hotKey->HotKey(), 0);
}

TEST_F(ListControlsTest, TwoStrokeCombinationsWaitForTheSecondKeyAndDropItOnLeaving) {
    THotKeyEditServices services;
    // Makes Ctrl+K the one prefix: 'K' in the second byte and 4 for Ctrl in the lowest, 0x4B04.
    // Other keys complete a combination at once.
    services.isPrefixKey = [](int32_t code) { return code == ((int32_t{'K'} << 8) | 4); };
    // Install hands back the services that were in place. They are put back at the end, because
    // they are shared with whatever runs after this test.
    const THotKeyEditServices saved = Install<THotKeyEditServices>(services);
    auto* hotKey = Add<THotKey>(10, 150, 21);
    auto* other = Add<TListBox>(60);
    Show();
    ::SetFocus(hotKey->Handle());
    app->ProcessMessages();
    ASSERT_EQ(GetFocus(), hotKey->Handle());
    const HWND w = hotKey->Handle();
    SetKeyHeld(VK_CONTROL, true);
    Press(w, 'K');
    SetKeyHeld(VK_CONTROL, false);
    EXPECT_TRUE(hotKey->WaitingSecondKey());
    // The trailing comma and space tell the user that a second key is awaited.
    EXPECT_EQ(WindowText(w), "Ctrl+K, ");
    Press(w, 'C');
    EXPECT_FALSE(hotKey->WaitingSecondKey());
    // The second key goes into the third byte, above the first stroke: 0x43 for 'C' over 0x4B04
    // for Ctrl+K.
    EXPECT_EQ(hotKey->HotKey(), 0x434B04);
    EXPECT_EQ(WindowText(w), "Ctrl+K, C");
    // Ctrl+K again starts a new combination in place of the finished one. Moving the focus away
    // then leaves nothing: the half-entered stroke is dropped and the earlier "Ctrl+K, C" does not
    // come back.
    SetKeyHeld(VK_CONTROL, true);
    Press(w, 'K');
    SetKeyHeld(VK_CONTROL, false);
    ::SetFocus(other->Handle());
    app->ProcessMessages();
    EXPECT_EQ(hotKey->HotKey(), 0);
    EXPECT_EQ(WindowText(w), "(None)");
    Install<THotKeyEditServices>(saved);
}

TEST_F(ListControlsTest, ItemsAndSettingsComeFromAFormResource) {
    using namespace form_bytes;
    // The class names in the resource are looked up among the registered classes, so registration
    // has to come before reading.
    RegisterStartupClasses();
    // Builds a binary form in memory with three controls inside the root record. Small numbers are
    // written as Int8, while 150 needs Int16 because a signed byte ends at 127. The dotted name
    // Items.Strings leads through the Items object to its list of strings.
    const std::string bytes = Form(Record(
        "TForm", "Root", {},
        Record("TListBox", "Fruit",
               Prop("Left", Int8(10)) + Prop("Top", Int8(10)) + Prop("Width", Int16(150)) + Prop("Height", Int8(90)) +
                   Prop("MultiSelect", True()) + Prop("Items.Strings", List({Str("Apple"), Str("Pear"), Str("Plum")}))) +
            Record("TComboBox", "Sizes",
                   Prop("Left", Int8(10)) + Prop("Top", Int8(110)) + Prop("DropDownCount", Int8(8)) +
                       Prop("Style", Ident("csDropDownList")) + Prop("Items.Strings", List({Str("Small"), Str("Large")}))) +
            Record("TCheckListBox", "Options", Prop("Top", Int16(150)) + Prop("Items.Strings", List({Str("One")})))));
    TBlockStream stream(bytes.data(), static_cast<int64_t>(bytes.size()));
    ReadFormResource(stream, form.get());
    auto* fruit = dynamic_cast<TListBox*>(form->FindOwnedByName("Fruit"));
    auto* sizes = dynamic_cast<TComboBox*>(form->FindOwnedByName("Sizes"));
    auto* options = dynamic_cast<TCheckListBox*>(form->FindOwnedByName("Options"));
    // The casts give null for a control that is absent or of another class, and the checks below
    // use the pointers directly.
    ASSERT_TRUE(fruit && sizes && options);
    Show();
    ASSERT_EQ(fruit->Items().Count(), 3);
    EXPECT_EQ(fruit->Items().Get(2), "Plum");
    EXPECT_TRUE(fruit->MultiSelect());
    // MultiSelect alone must give the extended kind of selection, where Shift and Ctrl extend it,
    // so the window's style is checked and not just the property.
    EXPECT_TRUE(GetWindowLongA(fruit->Handle(), GWL_STYLE) & LBS_EXTENDEDSEL);
    EXPECT_EQ(sizes->DropDownCount(), 8);
    EXPECT_EQ(sizes->Style(), csDropDownList);
    ASSERT_EQ(sizes->Items().Count(), 2);
    EXPECT_EQ(sizes->Items().Get(1), "Large");
    EXPECT_EQ(options->Items().Get(0), "One");
}

// Needs no window, just the registry. The pairs cover properties and events, for the 8-bit classes
// and for some of the UTF-16 ones.
TEST(StartupClasses, RegisterTheListControlsWithTheirPublishedProperties) {
    RegisterStartupClasses();
    struct TCase {
        const char* cls;
        const char* prop;
    };
    const TCase cases[] = {{"TListBox", "Items"},       {"TListBox", "Columns"},     {"TListBox", "MultiSelect"},
                           {"TListBox", "ItemHeight"},  {"TListBox", "OnDrawItem"},  {"TCheckListBox", "OnClickCheck"},
                           {"TCheckListBox", "Style"},  {"TListBoxW", "Items"},      {"TScrollBar", "Kind"},
                           {"TScrollBar", "Max"},       {"TScrollBar", "OnScroll"},  {"TComboBox", "DropDownCount"},
                           {"TComboBox", "Items"},      {"TComboBox", "OnChange"},   {"THotKey", "Left"},
                           {"THotKey", "ReadOnly"},     {"TEdit", "MaxLength"},      {"TComboBoxW", "Items"},
                           {"TComboBoxW", "Style"}};
    for (const TCase& c : cases) {
        const TClassInfo* info = FindRegisteredClass(c.cls);
        // Stops at a class that is not registered, since the next line dereferences the result.
        ASSERT_NE(info, nullptr) << c.cls;
        EXPECT_NE(FindPublishedProperty(*info, c.prop), nullptr) << c.cls << "." << c.prop;
    }
}

// The drag starts through the dragging seam; a press on a selection of a multi-select list keeps it.
TEST_F(ListControlsTest, AutomaticDraggingKeepsTheSelectionItPressesOn) {
    // Static so that the replacement service can count without capturing anything. A static keeps
    // its value between runs in one process, which is why it is set to 0 again on entry.
    static int drags = 0;
    drags = 0;
    // Starts from a full set of answers and replaces one entry, so the other control services keep
    // working during the test.
    TControlServices services = Answers<TControlServices>();
    services.beginAutoDrag = [](TControl*, TMessage&) {
        ++drags;
        return true;
    };
    const TControlServices saved = Install<TControlServices>(services);
    auto* list = Add<TListBox>(10);
    list->SetMultiSelect(true);
    list->SetDragMode(dmAutomatic);
    Show();
    for (const char* s : {"a", "b", "c", "d"}) list->Items().Add(s);
    list->SetSelected(1, true);
    list->SetSelected(2, true);
    const TRect r = list->ItemRect(2);
    // Items 1 and 2 are selected and the press lands on item 2. A list box would normally reduce
    // an extended selection to the pressed item; here both must stay selected so that they can be
    // dragged together.
    PostMessageA(list->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 5, r.top + 2));
    app->ProcessMessages();
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(list->GetSelCount(), 2);
    // Not pumped on its own: posted messages keep their order, so it is handled before the second
    // press when the queue is drained below.
    PostMessageA(list->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(r.left + 5, r.top + 2));
    // A press on an item not selected selects it first and drags too.
    const TRect other = list->ItemRect(3);
    PostMessageA(list->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(other.left + 5, other.top + 2));
    PostMessageA(list->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(other.left + 5, other.top + 2));
    app->ProcessMessages();
    EXPECT_EQ(drags, 2);
    EXPECT_TRUE(list->GetSelected(3));
    // Puts the former services back, so that later tests do not count drags here.
    Install<TControlServices>(saved);
}

TEST_F(ListControlsTest, TheEditPartOfADropDownComboSpeaksForTheComboBox) {
    auto* combo = Add<TComboBox>(10, 150, 25);
    Show();
    for (int i = 0; i < 5; ++i) combo->Items().Add("Entry " + std::to_string(i));
    ASSERT_NE(combo->EditHandle(), nullptr);
    ::SetFocus(combo->EditHandle());
    app->ProcessMessages();
    // The focus is in a child window the framework has no control for, so the form has to name the
    // combo box that contains it.
    EXPECT_EQ(form->ActiveControl(), combo);
    int changes = 0;
    int keys = 0;
    combo->OnChange = [&](TObject*) { ++changes; };
    combo->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
        // Counts F2 alone, because the handler is also called for other keys sent to the edit part
        // later on.
        if (key == VK_F2) ++keys;
    };
    Press(combo->EditHandle(), VK_F2);
    Release(combo->EditHandle(), VK_F2);
    EXPECT_EQ(keys, 1);
    PostMessageA(combo->EditHandle(), WM_CHAR, 'z', 1);
    app->ProcessMessages();
    EXPECT_EQ(combo->GetCaption(), "z");
    EXPECT_GE(changes, 1);
    // The edit part takes its colours from the combo box.
    combo->SetColor(0x00C0FFEE);
    // An edit asks its parent for colours with WM_CTLCOLOREDIT, and the parent here is the combo
    // box. The answer has two parts that must agree: the background colour set in the device
    // context, used behind the text, and the returned brush, used for the rest of the area.
    HDC dc = GetDC(combo->EditHandle());
    const auto brush = SendMessageA(combo->Handle(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                                    reinterpret_cast<LPARAM>(combo->EditHandle()));
    EXPECT_EQ(GetBkColor(dc), 0x00C0FFEEu);
    ReleaseDC(combo->EditHandle(), dc);
    LOGBRUSH logBrush{};
    GetObjectA(reinterpret_cast<HBRUSH>(brush), sizeof logBrush, &logBrush);
    EXPECT_EQ(logBrush.lbColor, 0x00C0FFEEu);
    // Arrows in the open list, then a click elsewhere: the arrows' item stays, in the edit part too.
    combo->SetItemIndex(0);
    combo->SetDroppedDown(true);
    app->ProcessMessages();
    Press(combo->EditHandle(), VK_DOWN);
    Press(combo->EditHandle(), VK_DOWN);
    SetKeyHeld(VK_DOWN, false);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(combo->Handle(), &info));
    PostMessageA(info.hwndList, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-300, -300));
    PostMessageA(info.hwndList, WM_LBUTTONUP, 0, MAKELPARAM(-300, -300));
    app->ProcessMessages();
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_EQ(combo->GetItemIndex(), 2);
    EXPECT_EQ(combo->GetCaption(), "Entry 2");
}

namespace {

// A global, because a vectored handler is given no context of its own through which a test could
// pass a counter.
LONG gRaised = 0;
// Counts an exception and lets the search go on, so the usual handling is unchanged. It sees
// exceptions that a handler further up would swallow without a trace.
LONG CALLBACK CountRaised(EXCEPTION_POINTERS*) {
    ++gRaised;
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

// A drop-down combo box freed with its window: the window goes only after the combo box's own part of the
// object, and the edit part's last messages must not reach that part. (Under Wine such a fault is swallowed by
// the message dispatch, and enough of them leave the thread unable to create windows.)
TEST_F(ListControlsTest, FreeingADropDownComboLeavesItsEditPartNothingToCallBack) {
    Show();
    for (bool wide : {false, true}) {
        TComboBox* combo = wide ? Add<TComboBoxW>(10, 150, 25) : Add<TComboBox>(10, 150, 25);
        combo->Items().Add("Entry");
        // Kept in a local because the combo box can no longer be asked after it is deleted, and
        // the handle is needed to check that the window went too.
        HWND edit = combo->EditHandle();
        ASSERT_NE(edit, nullptr) << wide;
        ::SetFocus(edit);
        app->ProcessMessages();
        gRaised = 0;
        // The first argument puts the handler at the front of the chain. It is installed just
        // around the deletion and the pumping after it, so exceptions from other steps are not
        // counted.
        PVOID handler = AddVectoredExceptionHandler(1, CountRaised);
        delete combo;
        // Messages that the destruction left in the queue are delivered while exceptions are still
        // being counted.
        app->ProcessMessages();
        RemoveVectoredExceptionHandler(handler);
        EXPECT_EQ(gRaised, 0) << (wide ? "UTF-16" : "8-bit") << " combo box";
        EXPECT_FALSE(IsWindow(edit));
    }
}

TEST_F(ListControlsTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheirEvents) {
    auto* list = Add<TListBox>(10, 200, 120);
    // Set before the items are added, because a list box with variable heights asks for an item's
    // height when the item is inserted. That gives the three measurements expected below, one per
    // item.
    list->SetStyle(lbOwnerDrawVariable);
    int measured = 0;
    list->OnMeasureItem = [&](TObject*, int32_t index, int32_t& height) {
        ++measured;
        // The height is returned through the reference: 30 for the first item and 12 for the
        // others, so the items fill 0 to 30, 30 to 42 and 42 to 54.
        height = index == 0 ? 30 : 12;
    };
    std::vector<int32_t> drawn;
    list->OnDrawItem = [&](TObject*, int32_t index, const TRect&, TOwnerDrawState) { drawn.push_back(index); };
    Show();
    for (const char* s : {"tall", "short", "short"}) list->Items().Add(s);
    list->Repaint();
    app->ProcessMessages();
    EXPECT_EQ(measured, 3);
    EXPECT_EQ(list->ItemRect(0).bottom - list->ItemRect(0).top, 30);
    EXPECT_EQ(list->ItemRect(1).bottom - list->ItemRect(1).top, 12);
    // Looks for the last item among those drawn and not for an exact list, since Windows may ask
    // for an item to be drawn more than once.
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), 2), drawn.end());
    // Positions map to items, and past the last item to none.
    EXPECT_EQ(list->ItemAtPos({5, 35}), 1);
    EXPECT_EQ(list->ItemAtPos({5, 100}), -1);
    EXPECT_EQ(list->ItemAtPos({-5, 5}), -1);
    // The rectangle one past the end lies below the last item.
    EXPECT_EQ(list->ItemRect(3).top, list->ItemRect(2).bottom);
}

TEST_F(ListControlsTest, ReplacingAnItemKeepsItsObjectAndTheSelection) {
    auto* list = Add<TListBox>(10, 200, 100);
    Show();
    for (int i = 0; i < 30; ++i) list->Items().AddObject("Row " + std::to_string(i), reinterpret_cast<void*>(intptr_t{i + 100}));
    list->SetItemIndex(4);
    // A list box window has no message for changing an item's text, so the item is removed and
    // inserted again. Its object, 104 for row 4, and the selection would be lost if they were not
    // put back.
    list->Items().Put(4, "Changed");
    EXPECT_EQ(list->Items().Get(4), "Changed");
    EXPECT_EQ(list->Items().GetObject(4), reinterpret_cast<void*>(intptr_t{104}));
    EXPECT_EQ(list->GetItemIndex(), 4);
    // Keeping an item in view: above the top it becomes the top, below the view the last visible one.
    list->SetTopIndex(10);
    // Counts whole rows, so the result fits whatever height the font gives an item.
    const int32_t visible = list->GetClientHeight() / list->GetItemHeight();
    // TopIndexFor just calculates: after the answer 3 for the first call, the second still reckons
    // from top index 10. With 7 visible rows, item 25 would give 25 - 7 + 1 = 19, so that rows 19
    // to 25 show.
    EXPECT_EQ(list->TopIndexFor(3), 3);
    EXPECT_EQ(list->TopIndexFor(12), 10);
    EXPECT_EQ(list->TopIndexFor(25), 25 - visible + 1);
}

// The modifiers are named in the fixed order Ctrl, Shift, Alt, whatever order the flags are
// combined in. VK_CLEAR is named like keypad 5. A value without a key has an empty text, even when
// it carries a modifier.
TEST(KeyShortcutText, NamesKeysAsMenusShowThem) {
    struct TCase {
        uint16_t shortcut;
        const char* text;
    };
    const TCase cases[] = {
        {static_cast<uint16_t>(VK_F5 | kShortcutCtrl | kShortcutShift), "Ctrl+Shift+F5"},
        {static_cast<uint16_t>(VK_NUMPAD5 | kShortcutAlt), "Alt+5 (NumPad)"},
        {VK_CLEAR, "5 (NumPad)"},
        {static_cast<uint16_t>('A' | kShortcutCtrl | kShortcutShift | kShortcutAlt), "Ctrl+Shift+Alt+A"},
        {VK_BACK, "BkSp"},
        {VK_PRIOR, "PgUp"},
        {VK_DELETE, "Del"},
        {VK_MULTIPLY, "* (NumPad)"},
        {static_cast<uint16_t>(VK_F24 | kShortcutCtrl), "Ctrl+F24"},
        {static_cast<uint16_t>('7' | kShortcutCtrl), "Ctrl+7"},
        {0, ""},
        {kShortcutCtrl, ""},
    };
    for (const TCase& c : cases) EXPECT_EQ(KeyShortcutText(c.shortcut), c.text) << std::hex << c.shortcut;
    // In the second argument 1 stands for Shift and 4 for Ctrl, and they are turned into the
    // shortcut's own flags.
    EXPECT_EQ(MakeKeyShortcut(VK_F5, 1 | 4), VK_F5 | kShortcutShift | kShortcutCtrl);
    // 0x100 does not fit in the one byte a shortcut has for its key, so the result is 0 and not a
    // different key.
    EXPECT_EQ(MakeKeyShortcut(0x100, 4), 0);
}

TEST_F(ListControlsTest, TheUtf16ListBoxKeepsItemsOutsideTheAnsiCodePage) {
    auto* list = Add<TListBoxW>(10);
    Show();
    ASSERT_TRUE(IsWindowUnicode(list->Handle()));
    TWideStringList items;
    // Greek and Chinese text together, so a round trip through a single-byte code page could not
    // keep both.
    const std::wstring greek = L"\u0391\u03BB\u03C6\u03B1";
    const std::wstring cjk = L"\u6F22\u5B57 text";
    items.AddObject(greek, reinterpret_cast<void*>(intptr_t{7}));
    items.AddObject(cjk, nullptr);
    items.AddObject(std::wstring(10000, L'\u0416'), nullptr);
    list->SetItemsW(items);
    ASSERT_EQ(list->Items().Count(), 3);
    EXPECT_EQ(list->GetItemW(0), greek);
    EXPECT_EQ(list->GetItemW(1), cjk);
    EXPECT_EQ(list->GetItemW(2), std::wstring(10000, L'\u0416'));
    EXPECT_EQ(list->Items().GetObject(0), reinterpret_cast<void*>(intptr_t{7}));
    // The framework's 8-bit items still work, and a click still reaches the framework.
    list->Items().Add("plain");
    // The item is added as 8-bit text and read back both ways, which shows that the two kinds of
    // access work on the same list and count positions alike.
    EXPECT_EQ(list->Items().Get(3), "plain");
    EXPECT_EQ(list->GetItemW(3), L"plain");
    int clicks = 0;
    list->OnClick = [&](TObject*) { ++clicks; };
    const TRect r = list->ItemRect(1);
    PostMessageA(list->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.left + 5, r.top + 2));
    PostMessageA(list->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(r.left + 5, r.top + 2));
    app->ProcessMessages();
    EXPECT_EQ(list->GetItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
}

// The window is a ".W" one routed by the control's trap: a typed character above 255 reaches the list's
// own type-ahead while the framework's key-press handler sees 255, and a new window keeps the UTF-16
// items, their objects, the top index and the selection.
TEST_F(ListControlsTest, TheUtf16ListBoxTakesTypedCharactersAndKeepsItsItemsOnANewWindow) {
    // A height of 60 is too low for the 14 items added below, so selecting one near the end
    // scrolls the list and gives a top index worth keeping.
    auto* list = Add<TListBoxW>(10, 200, 60);
    std::vector<int> pressed;
    // The cast keeps 255 from turning into -1 where char is signed.
    list->OnKeyPress = [&](TObject*, char& key) { pressed.push_back(static_cast<uint8_t>(key)); };
    Show();
    ASSERT_NE(FindWinControlTrap(list), nullptr);
    wchar_t className[64] = {};
    GetClassNameW(list->Handle(), className, 64);
    EXPECT_STREQ(className, L"TListBoxW.W");
    TWideStringList items;
    for (int i = 0; i < 12; ++i) items.AddObject(L"item " + std::to_wstring(i), reinterpret_cast<void*>(intptr_t{i + 1}));
    const std::wstring zhe = L"\u0416\u0443\u043A";
    items.AddObject(zhe, reinterpret_cast<void*>(intptr_t{99}));
    items.Add(L"\u03A9mega");
    list->SetItemsW(items);
    ::SetFocus(list->Handle());
    app->ProcessMessages();
    // Posted with the W function so that the character arrives whole. U+0416 is the first letter
    // of the item at index 12, so type-ahead selects that one.
    PostMessageW(list->Handle(), WM_CHAR, 0x0416, 1);
    app->ProcessMessages();
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0], 255);
    EXPECT_EQ(list->GetItemIndex(), 12);
    const int32_t top = list->GetTopIndex();
    EXPECT_GT(top, 0);
    // The old window is destroyed here, so the items, objects, top index and selection have to be
    // read out in UTF-16 and put into the new one.
    list->SetMultiSelect(true);  // a new window
    ASSERT_TRUE(IsWindowUnicode(list->Handle()));
    ASSERT_EQ(list->Items().Count(), 14);
    EXPECT_EQ(list->GetItemW(12), zhe);
    EXPECT_EQ(list->GetItemW(13), L"\u03A9mega");
    EXPECT_EQ(list->GetItemW(0), L"item 0");
    EXPECT_EQ(list->Items().GetObject(12), reinterpret_cast<void*>(intptr_t{99}));
    // Item i was added with object i + 1, so item 3 carries 4. Checking it beside item 12 shows
    // that the objects were not shifted.
    EXPECT_EQ(list->Items().GetObject(3), reinterpret_cast<void*>(intptr_t{4}));
    EXPECT_EQ(list->GetTopIndex(), top);
    EXPECT_EQ(list->GetItemIndex(), 12);
    // A text message sent to the control itself reaches the window converted.
    list->Perform(WM_SETTEXT, 0, reinterpret_cast<intptr_t>("caf\xE9"));
    wchar_t text[16] = {};
    GetWindowTextW(list->Handle(), text, 16);
    EXPECT_STREQ(text, L"caf\u00E9");
}

// The check list box in its UTF-16 window: a new window keeps the UTF-16 items, their objects, the ticks, the top
// index and the selection.
TEST_F(ListControlsTest, TheUtf16CheckListBoxKeepsItsItemsAndTicksOnANewWindow) {
    auto* list = Add<TCheckListBoxW>(10, 200, 60);
    Show();
    TWideStringList items;
    for (int i = 0; i < 12; ++i)
        items.AddObject(L"\u0416\u0443\u043A " + std::to_wstring(i), reinterpret_cast<void*>(intptr_t{i + 1}));
    items.Add(L"\u03A9mega");
    list->SetItemsW(items);
    list->SetChecked(3, cbsChecked);
    list->SetChecked(12, cbsGrayed);
    // Selecting the last of 13 items in a low list scrolls it.
    list->SetItemIndex(12);
    const int32_t top = list->GetTopIndex();
    // With a top index of 0 the later comparison would hold even if the position were lost, so the
    // test stops here.
    ASSERT_GT(top, 0);
    list->SetMultiSelect(true);  // a new window
    ASSERT_TRUE(IsWindowUnicode(list->Handle()));
    ASSERT_EQ(list->Items().Count(), items.Count());
    // Compares with the source list item by item. The last one was added without an object, so a
    // null object must come back as null too.
    for (int i = 0; i < items.Count(); ++i) {
        EXPECT_EQ(list->GetItemW(i), items[i]) << i;
        EXPECT_EQ(list->Items().GetObject(i), items.GetObject(i)) << i;
    }
    EXPECT_EQ(list->GetChecked(3), cbsChecked);
    EXPECT_EQ(list->GetChecked(12), cbsGrayed);
    // A neighbour that was not ticked, to show that the states were not spread or shifted by the
    // new window.
    EXPECT_EQ(list->GetChecked(4), cbsUnchecked);
    EXPECT_EQ(list->GetTopIndex(), top);
    EXPECT_EQ(list->GetItemIndex(), 12);
}

// A list box as an edit's companion list: the navigation keys typed in the edit move its selection and
// its click handler copies the item into the edit; its items compare without case unless its strings
// are case-sensitive.
TEST_F(ListControlsTest, AListBoxFollowsTheNavigationKeysOfItsEdit) {
    auto* edit = Add<TEdit>(10, 200, 25);
    auto* list = Add<TListBox>(40, 200, 130);
    edit->SetCompanionList(list);
    Show();
    for (int i = 0; i < 30; ++i) list->Items().Add("Item " + std::to_string(i));
    // Closes the loop between the two controls: a key in the edit moves the list's selection, the
    // list reports a click, and the handler writes the item into the edit. The edit's text seen
    // after a key therefore comes from this handler.
    list->OnClick = [&](TObject*) { edit->SetText(list->GetSelectedText()); };
    edit->SetFocus();
    app->ProcessMessages();
    const HWND w = edit->Handle();
    auto key = [&](int k) {
        Press(w, k);
        Release(w, k);
    };
    list->SetItemIndex(3);
    // The text names an item other than the selected one, so Down goes to the match, 5, and not
    // from 3 to 4. On the next Down the text already agrees with the selection, and the list moves
    // on to 6.
    edit->SetText("Item 5");
    key(VK_DOWN);
    EXPECT_EQ(list->GetItemIndex(), 5);
    EXPECT_EQ(edit->GetCaption(), "Item 5");
    key(VK_DOWN);
    EXPECT_EQ(list->GetItemIndex(), 6);
    EXPECT_EQ(edit->GetCaption(), "Item 6");
    EXPECT_EQ(edit->GetSelLength(), 6);  // the whole text selected after a key the list took
    SetKeyHeld(VK_CONTROL, true);
    // With Ctrl held, End belongs to the list and selects its last item; Home without Ctrl,
    // further down, stays with the edit.
    key(VK_END);
    SetKeyHeld(VK_CONTROL, false);
    EXPECT_EQ(list->GetItemIndex(), 29);
    EXPECT_EQ(edit->GetCaption(), "Item 29");
    // Home alone moves the caret in the edit and leaves the list.
    edit->SetSelStart(4);
    key(VK_HOME);
    EXPECT_EQ(list->GetItemIndex(), 29);
    EXPECT_EQ(edit->GetSelStart(), 0);
    EXPECT_EQ(edit->GetSelLength(), 0);

    struct TCase {
        bool caseSensitive;
        const char* text;
        int selected;  // after Down from item 3
    };
    // Where the text matches item 7, Down selects 7. With case-sensitive strings "item 7" matches
    // nothing, so the key just moves from 3 to 4.
    const TCase cases[] = {{false, "item 7", 7}, {false, "ITEM 7", 7}, {true, "item 7", 4}, {true, "Item 7", 7}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.text);
        list->Items().SetCaseSensitive(c.caseSensitive);
        ASSERT_EQ(list->ItemsCaseSensitive(), c.caseSensitive);
        list->SetTopIndex(0);
        // The earlier round leaves another selection behind, so each case starts again from item
        // 3. The text is set afterwards, so it is what the edit holds when Down arrives.
        list->SetItemIndex(3);
        edit->SetText(c.text);
        key(VK_DOWN);
        EXPECT_EQ(list->GetItemIndex(), c.selected);
    }
}

}  // namespace
