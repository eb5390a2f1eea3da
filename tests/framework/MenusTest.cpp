// Menus on real Windows menus: the handles read back with GetMenuItemInfo, context menus shown with
// TrackPopupMenu and picked or closed by a timer set before they open, and menus built from the
// "_MENU" resources, each read back against the text it was compiled from.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "FormTestSupport.h"
#include "foundation/program/Resources.h"
#include "foundation/Seam.h"
#include "foundation/interaction/SoundEvents.h"
#include "foundation/streams/Stream.h"
#include "foundation/numbers/Units.h"
#include "framework/application/App.h"
#include "framework/components/ClassRegistry.h"
#include "framework/base/ControlServices.h"
#include "framework/forms/CurrentScreen.h"
#include "framework/forms/Form.h"
#include "framework/components/FormReader.h"
#include "framework/application/StartupClasses.h"
#include "framework/themes/ToolbarLook.h"
#include "framework/controls/Buttons.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuResources.h"
#include "framework/menus/MenuServices.h"

namespace {

// The item belongs to owner, which frees it. Putting it into a menu is a separate Add, so an item
// made here can also be measured while it sits in no menu.
TMenuItem* NewItem(TComponent* owner, const std::string& caption, int32_t tag = 0) {
    auto* item = new TMenuItem(owner);
    item->SetCaption(caption);
    item->SetTag(tag);
    return item;
}

// Reads an entry by position, so separators and entries with unknown ids can be inspected too. A
// failed read is reported but does not stop the test: the zeroed structure comes back and the
// caller's own checks then run on zeros.
MENUITEMINFOA EntryAt(HMENU menu, int position) {
    MENUITEMINFOA info = {};
    // GetMenuItemInfo requires the structure's size before the call, and fills just the fields
    // that the mask names.
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_SUBMENU | MIIM_DATA;
    EXPECT_TRUE(GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info));
    return info;
}

// What the timer does once the menu shows: keys to post (then Enter), or nothing but closing it.
struct TMenuScript {
    // How many times Down is posted before Enter; it has no effect unless pick is set.
    int downs = 0;
    bool pick = false;
    // Timer ticks that passed without a visible menu, so that a menu that does not come up cannot
    // leave the timer running for good.
    int ticks = 0;
    // Screen coordinates of the menu window, taken just before it is picked from or closed. It
    // stays empty when no menu was seen.
    RECT menuRect = {};
    bool sawMenu = false;
};
// A global, because a timer procedure is handed no pointer of the caller's. ArmMenuTimer writes
// the script, MenuTimer acts on it, and the test reads the outcome after the menu has closed.
TMenuScript gScript;

// Runs from inside the menu's own modal loop, which dispatches timer messages while the test is
// blocked in the popup call. It looks for a window of the system's menu class "#32768", then
// either picks or closes, once for each arming.
void CALLBACK MenuTimer(HWND, UINT, UINT_PTR id, DWORD) {
    const HWND menu = FindWindowA("#32768", nullptr);
    if (!menu || !IsWindowVisible(menu)) {
        // Gives up on tick 101, about two seconds at 20 ms a tick. EndMenu is called even though
        // no menu window was found, so that a menu loop that may be running hidden still ends and
        // the test goes on to fail instead of hanging.
        if (++gScript.ticks > 100) {
            KillTimer(nullptr, id);
            EndMenu();
        }
        return;
    }
    // Stopped before anything else is done: a second tick while the menu is closing would post the
    // keys again.
    KillTimer(nullptr, id);
    gScript.sawMenu = true;
    // The rectangle has to be taken now, since the window is gone by the time the popup call
    // returns to the test.
    GetWindowRect(menu, &gScript.menuRect);
    if (!gScript.pick) {
        EndMenu();
        return;
    }
    // Posted, not sent, because the menu loop takes its keys from the thread's message queue. The
    // first Down highlights the first entry, so downs = 2 reaches the second entry that can be
    // highlighted, and the Enter posted last picks it.
    for (int i = 0; i < gScript.downs; ++i) PostMessageA(PopupListWindow(), WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(PopupListWindow(), WM_KEYDOWN, VK_RETURN, 0);
}

// Must be called before the menu opens, as the popup call does not return until the menu closes.
// With no window given, SetTimer makes up a new id and returns it; a test that expects no menu
// needs that id to stop the timer itself.
UINT_PTR ArmMenuTimer(int downs, bool pick) {
    // Replaces the whole script, so ticks, menuRect and sawMenu fall back to their defaults and
    // nothing seen in an earlier popup can satisfy this one's checks.
    gScript = TMenuScript{downs, pick};
    return SetTimer(nullptr, 0, 20, MenuTimer);
}

// Adds nothing to the shared fixture; it gives these tests a suite name and the application object
// they pump messages with.
class MenusTest : public AppSuiteTest {};

// Each item takes a number at construction and returns it at destruction. The menus' WM_COMMAND
// and WM_DRAWITEM messages identify items by that number, so two living items must not share one.
TEST_F(MenusTest, CommandNumbersComeFromTheEndAndAreGivenBack) {
    auto a = std::make_unique<TMenuItem>(nullptr);
    auto b = std::make_unique<TMenuItem>(nullptr);
    auto c = std::make_unique<TMenuItem>(nullptr);
    EXPECT_NE(a->Command(), b->Command());
    EXPECT_NE(b->Command(), c->Command());
    // The number and the table length are noted while b is alive, because b is destroyed before
    // they are compared.
    const uint16_t freed = b->Command();
    const int length = MenuCommandTableLength();
    b.reset();
    auto d = std::make_unique<TMenuItem>(nullptr);
    EXPECT_EQ(d->Command(), freed);
    EXPECT_EQ(MenuCommandTableLength(), length);  // a free slot is reused before the table grows

    // Taking every free number and then some: number 0, the first ever handed out, never comes back.
    std::vector<std::unique_ptr<TMenuItem>> many;
    // Growing the table by two proves that its free slots ran out first. With a length of 10,
    // items are made until it is 12, and the last one must then hold number 11, the top slot.
    const int before = MenuCommandTableLength();
    while (MenuCommandTableLength() < before + 2) many.push_back(std::make_unique<TMenuItem>(nullptr));
    for (const auto& item : many) EXPECT_NE(item->Command(), 0);
    EXPECT_EQ(many.back()->Command(), MenuCommandTableLength() - 1);
}

// Follows one native menu through its changes. The same handle h is used to the end, so updates
// and rebuilds have to refill that menu and not replace it with another.
TEST_F(MenusTest, HandleHoldsOwnerDrawnVisibleItemsAndFollowsChanges) {
    TPopupMenu menu(nullptr);
    TMenuItem* a = NewItem(&menu, "&Alpha");
    TMenuItem* separator = NewItem(&menu, "-");
    TMenuItem* hidden = NewItem(&menu, "&Hidden");
    TMenuItem* sub = NewItem(&menu, "&More");
    TMenuItem* leaf = NewItem(&menu, "&Leaf");
    hidden->SetVisible(false);
    // The order of this list fixes the positions checked below: with the hidden item left out,
    // Alpha is 0, the separator 1 and the sub-menu 2.
    for (TMenuItem* item : {a, separator, hidden, sub}) menu.Items()->Add(item);
    sub->Add(leaf);

    const HMENU h = menu.Items()->GetHandle();
    ASSERT_EQ(GetMenuItemCount(h), 3);  // the invisible item is absent
    const MENUITEMINFOA first = EntryAt(h, 0);
    EXPECT_TRUE(first.fType & MFT_OWNERDRAW);
    EXPECT_EQ(first.wID, a->Command());
    // The entry carries the item's address as its data, which leads from the native entry back to
    // the object.
    EXPECT_EQ(first.dwItemData, reinterpret_cast<ULONG_PTR>(a));
    EXPECT_TRUE(EntryAt(h, 1).fType & MFT_SEPARATOR);
    const MENUITEMINFOA more = EntryAt(h, 2);
    EXPECT_EQ(more.wID, sub->Command());
    ASSERT_NE(more.hSubMenu, nullptr);
    // HandleIfMade does not ask for a handle to be built, so this shows that building the parent
    // had already built the sub-menu.
    EXPECT_EQ(more.hSubMenu, sub->HandleIfMade());
    EXPECT_EQ(GetMenuItemCount(more.hSubMenu), 1);

    // Checking and enabling change the entry in place; showing the hidden item rebuilds.
    a->SetChecked(true);
    // Checked and grayed are independent state bits, so graying the entry must leave the check
    // mark set; both are tested after the two changes.
    a->SetEnabled(false);
    EXPECT_TRUE(GetMenuState(h, a->Command(), MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(h, a->Command(), MF_BYCOMMAND) & MF_GRAYED);
    hidden->SetVisible(true);
    ASSERT_EQ(GetMenuItemCount(h), 4);
    // The hidden item returns to its place among its siblings, position 2, which moves the
    // sub-menu from position 2 to 3 for the checks that follow.
    EXPECT_EQ(EntryAt(h, 2).wID, hidden->Command());

    // Deleting the last sub-item takes the sub-menu (and its arrow) off the parent's entry.
    delete leaf;
    // Deleting an item is enough to take it out of its parent; no separate removal is called.
    EXPECT_EQ(sub->GetCount(), 0);
    EXPECT_EQ(EntryAt(h, 3).hSubMenu, nullptr);
    // The first sub-item brings it back.
    sub->Add(NewItem(&menu, "&Again"));
    EXPECT_NE(EntryAt(h, 3).hSubMenu, nullptr);
    // FindItem takes either key: a sub-menu's handle gives the item that owns the sub-menu, a
    // command number gives the item that holds the number.
    EXPECT_EQ(menu.FindItem(reinterpret_cast<uintptr_t>(sub->HandleIfMade()), TMenu::fkHandle), sub);
    EXPECT_EQ(menu.FindItem(hidden->Command(), TMenu::fkCommand), hidden);
}

// Setting a second default clears the first, so the flag moves between siblings and does not add
// up. Both the objects and the native entry are checked.
TEST_F(MenusTest, DefaultIsOnlyOneAmongSiblings) {
    TPopupMenu menu(nullptr);
    TMenuItem* a = NewItem(&menu, "A");
    TMenuItem* b = NewItem(&menu, "B");
    menu.Items()->Add(a);
    menu.Items()->Add(b);
    a->SetDefault(true);
    b->SetDefault(true);
    EXPECT_FALSE(a->Default());
    EXPECT_TRUE(b->Default());
    EXPECT_TRUE(GetMenuState(menu.Items()->GetHandle(), b->Command(), MF_BYCOMMAND) & MFS_DEFAULT);
}

// Drives a whole popup: OnPopup runs once, the owner-drawn entries are measured, the posted keys
// pick one, and its click handler runs.
TEST_F(MenusTest, PopupIsMeasuredAndATimerPicksAnItem) {
    TPopupMenu menu(nullptr);
    std::vector<std::string> clicks;
    int measured = 0;
    int popups = 0;
    menu.OnPopup = [&](TObject*) { ++popups; };
    for (const char* caption : {"&One", "-", "&Two\tCtrl+T", "T&hree"}) {
        TMenuItem* item = NewItem(&menu, caption);
        // The item is captured by value, since the loop variable is gone by the time the click
        // comes; clicks outlives the menu loop and can be taken by reference.
        item->OnClick = [&clicks, item](TObject*) { clicks.push_back(item->Caption()); };
        item->OnMeasureItem = [&measured](TMenuItem*, TCanvas&, int&, int&) { ++measured; };
        menu.Items()->Add(item);
    }
    ArmMenuTimer(2, true);  // the separator is skipped: One, Two
    menu.Popup(100, 100);
    // Popup has returned by now, and this delivers whatever the menu loop left in the queue, so
    // that the click is counted before the checks.
    app->ProcessMessages();
    EXPECT_TRUE(gScript.sawMenu);
    EXPECT_EQ(popups, 1);
    // At least 4, not exactly 4: the separator is measured as well, and an item may be measured
    // more than once.
    EXPECT_GE(measured, 4);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], "&Two\tCtrl+T");
    EXPECT_FALSE(PopupMenuLoopActive());
}

// Closing without a choice must not run a handler. sawMenu is checked too, because the click count
// would also be 0 if no menu had opened at all.
TEST_F(MenusTest, ATimerEndsTheMenuWithoutAClick) {
    TPopupMenu menu(nullptr);
    int clicks = 0;
    TMenuItem* item = NewItem(&menu, "&Only");
    item->OnClick = [&](TObject*) { ++clicks; };
    menu.Items()->Add(item);
    ArmMenuTimer(0, false);
    menu.Popup(50, 50);
    app->ProcessMessages();
    EXPECT_TRUE(gScript.sawMenu);
    EXPECT_EQ(clicks, 0);
}

// Controls reach context menus through this service, which takes a general component. It answers
// true for a popup menu that it showed and false for a component of another kind.
TEST_F(MenusTest, ControlServicesShowTheContextMenu) {
    TPopupMenu menu(nullptr);
    menu.Items()->Add(NewItem(&menu, "&Item"));
    ASSERT_NE(Answers<TControlServices>().showPopupMenu, nullptr);
    ArmMenuTimer(0, false);
    EXPECT_TRUE(Answers<TControlServices>().showPopupMenu(&menu, nullptr, TPoint32{60, 60}));
    EXPECT_TRUE(gScript.sawMenu);
    TForm other(nullptr);
    // No timer is armed here: a form is not a context menu, so the call has to return without
    // opening anything.
    EXPECT_FALSE(Answers<TControlServices>().showPopupMenu(&other, nullptr, TPoint32{60, 60}));
}

// A menu that belongs to a button must not cover it when there is too little room below; it moves
// up until its bottom edge meets the button's top edge.
TEST_F(MenusTest, MenuFromAButtonNearTheScreenBottomOpensAboveIt) {
    std::unique_ptr<TForm> form(NewQuietForm());
    const int screenBottom = ScreenOrigin().y + ScreenHeight();
    // The form starts 120 pixels above the screen's bottom, and the button's lower edge is at
    // least 40 + 24 = 64 below the form's top. That leaves at most 56 pixels under the button.
    form->SetBounds(100, screenBottom - 120, 300, 100);
    auto* button = new TButton(form.get());
    button->SetParent(form.get());
    button->SetBounds(10, 40, 80, 24);
    form->Show();
    app->ProcessMessages();

    TPopupMenu menu(nullptr);
    for (int i = 0; i < 8; ++i) menu.Items()->Add(NewItem(&menu, "Item " + std::to_string(i)));
    // Tells the menu which control to keep clear of; the coordinates given to Popup do not say how
    // tall the button is.
    menu.PopupControl = button;
    const TPoint32 top = button->ClientToScreen(TPoint32{0, 0});
    const int height = menu.PopupSize().y;
    // Eight entries taller than 80 pixels together cannot fit in the 56 or fewer below the button.
    // Without this check the test could run on a menu that has no need to move.
    ASSERT_GT(height, 8 * 10);
    ArmMenuTimer(0, false);
    // Asks for the menu at the button's bottom edge, 24 pixels being the button's height.
    menu.Popup(top.x, top.y + 24);
    ASSERT_TRUE(gScript.sawMenu);
    EXPECT_EQ(gScript.menuRect.top, top.y - height);
    EXPECT_LT(gScript.menuRect.top, top.y);
    EXPECT_EQ(menu.PopupControl, nullptr);  // forgotten when the menu loop ended
}

// The size of the whole menu has to account for column breaks. Four entries of similar width split
// into two and two must come out wider and lower than in one column.
TEST_F(MenusTest, TwoColumnsAreMeasuredTogether) {
    TPopupMenu menu(nullptr);
    for (int i = 0; i < 4; ++i) menu.Items()->Add(NewItem(&menu, "Entry " + std::to_string(i)));
    const TPoint32 one = menu.PopupSize();
    // The item at index 2 starts the second column, so entries 0 and 1 stay in the first.
    menu.Items()->GetItem(2)->SetBreak(1);
    const TPoint32 two = menu.PopupSize();
    // More than one and a half times the single column: a width of 80 must grow beyond 120.
    EXPECT_GT(two.x, one.x * 3 / 2);
    EXPECT_LT(two.y, one.y);
}

// Owner-drawn entries hold no text for Windows to search, so the menu resolves typed characters
// itself. Marked accelerators are tried first, and first letters only if no accelerator matches.
TEST_F(MenusTest, MenuCharacters) {
    TPopupMenu menu(nullptr);
    for (const char* caption : {"&Alpha", "&Beta", "E&xtra", "Ne&xt", "&Quiet", "Quote", "Zed"}) {
        menu.Items()->Add(NewItem(&menu, caption));
    }
    // Positions 4 and 6 are "&Quiet" and "Zed": one disabled entry for the accelerator rule and
    // one for the first-letter rule.
    menu.Items()->GetItem(4)->SetEnabled(false);
    menu.Items()->GetItem(6)->SetEnabled(false);
    const HMENU h = menu.Items()->GetHandle();
    struct TCase {
        wchar_t typed;
        // In the form WM_MENUCHAR expects: the entry's position in the low word, what to do with
        // it in the high word. Zero means that nothing is chosen.
        intptr_t answer;
    };
    // Letter case is ignored, as 'X' finds "E&xtra" and "Ne&xt"; with two matches the first is
    // highlighted but not run. 'q' stops at the disabled "&Quiet" and does not go on to "Quote",
    // although that one is enabled and starts with the same letter.
    const TCase cases[] = {
        {L'b', MAKELONG(1, MNC_EXECUTE)},  // one enabled accelerator
        {L'X', MAKELONG(2, MNC_SELECT)},   // two: the first after the highlighted (none) entry
        {L'q', 0},                         // the only accelerator match is disabled: nothing more tried
        {L'z', MAKELONG(0, MNC_CLOSE)},    // first-character match on a disabled item
        {L'k', 0},
    };
    for (const TCase& c : cases) {
        // Starts at a value that no case expects, so an answer left unwritten shows up as a
        // failure.
        intptr_t answer = -1;
        // True means that the handle belongs to this menu, even when no entry matched and the
        // answer is 0. The unrelated menu below returns false for the same handle.
        EXPECT_TRUE(menu.MenuChar(h, c.typed, MF_POPUP, answer));
        EXPECT_EQ(answer, c.answer) << static_cast<char>(c.typed);
    }
    TPopupMenu other(nullptr);
    intptr_t answer = 0;
    EXPECT_FALSE(other.MenuChar(h, 'b', MF_POPUP, answer));
}

// The menu belongs to the form and is freed with it. SetMenu makes its handle the window's menu
// bar, and the form passes commands on to the items.
TEST_F(MenusTest, MainMenuIsTheFormsMenuBar) {
    std::unique_ptr<TForm> form(NewQuietForm());
    auto* menu = new TMainMenu(form.get());
    TMenuItem* file = NewItem(menu, "&File");
    TMenuItem* open = NewItem(menu, "&Open");
    int opened = 0;
    open->OnClick = [&](TObject*) { ++opened; };
    menu->Items()->Add(file);
    file->Add(open);
    form->SetMenu(menu);
    form->Show();
    app->ProcessMessages();
    ASSERT_EQ(GetMenu(form->Handle()), menu->MenuHandle());
    EXPECT_EQ(GetMenuItemCount(menu->MenuHandle()), 1);
    EXPECT_TRUE(file->IsTopLevel());
    EXPECT_FALSE(open->IsTopLevel());
    // This is the message a pick from the menu sends: the command number in the low word, zero in
    // the high word and no control handle. Sending it tests the dispatch without opening a menu.
    SendMessageA(form->Handle(), WM_COMMAND, open->Command(), 0);
    EXPECT_EQ(opened, 1);
    file->Add(NewItem(menu, "&Close"));
    // No handle is asked for again after the Add, so the new entry must have reached the sub-menu
    // that already exists.
    EXPECT_EQ(GetMenuItemCount(file->HandleIfMade()), 2);
}

// Form resources name classes as text, so the reader can build menus only after these names are
// registered. The addresses are compared to show that the name leads to the very class record in
// use.
TEST_F(MenusTest, MenuClassesAreRegisteredAtStartUp) {
    RegisterStartupClasses();
    EXPECT_EQ(FindRegisteredClass("TMenuItem"), &TMenuItem::StaticClass());
    EXPECT_EQ(FindRegisteredClass("TPopupMenu"), &TPopupMenu::StaticClass());
}

// A 24-bit bitmap selected into a memory context, for reading painted pixels back.
class TPaintTarget {
public:
    // The bitmap's format is given outright. A new memory context holds a one-pixel monochrome
    // bitmap, and a bitmap made compatible with it would be monochrome too and lose the colours
    // the tests read.
    TPaintTarget(int width, int height) : dc_(CreateCompatibleDC(nullptr)) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
    }
    ~TPaintTarget() {
        // The order matters: a bitmap cannot be deleted while it is selected, so the original goes
        // back first, and the context is deleted last.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC Dc() const { return dc_; }
    // Coordinates must lie inside the bitmap. GetPixel returns CLR_INVALID outside it, which
    // AnyOtherThan would count as a painted pixel.
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
    // True when some pixel of the rectangle differs from colour.
    bool AnyOtherThan(COLORREF colour, int left, int top, int right, int bottom) const {
        // Right and bottom are exclusive, as in a Windows RECT, so the width and height of the
        // target can be passed as they are.
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (At(x, y) != colour) return true;
        return false;
    }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

// Hands the menu the message Windows would send to have an entry drawn. The item's address is left
// out of the structure, so the item has to be found through its command number in the given menu.
// True requires both that the message was handled and that its result is 1.
bool Paint(TMenu& menu, TMenuItem* item, HDC dc, RECT rect, UINT state) {
    DRAWITEMSTRUCT draw = {};
    draw.CtlType = ODT_MENU;
    draw.itemID = item->Command();
    draw.itemState = state;
    draw.hDC = dc;
    draw.rcItem = rect;
    TMessage m{WM_DRAWITEM, 0, reinterpret_cast<intptr_t>(&draw), 0};
    return MenuOwnerDrawMessage(menu, m, nullptr) && m.result == 1;
}

// Checks sizes first, then paints each kind of item on a fresh target and looks for its parts by
// place: the check mark in the left 16 pixels, the sub-menu arrow in the square at the right end.
TEST_F(MenusTest, ItemsAreMeasuredAndPaintedByTheirParts) {
    TPopupMenu menu(nullptr);
    TMenuItem* separator = NewItem(&menu, "-");
    TMenuItem* sub = NewItem(&menu, "&Sub");
    TMenuItem* checked = NewItem(&menu, "&Checked");
    TMenuItem* plain = NewItem(&menu, "&Plain");
    TMenuItem* amp = NewItem(&menu, "&");
    for (TMenuItem* item : {separator, sub, checked, plain, amp}) menu.Items()->Add(item);
    sub->Add(NewItem(&menu, "Inner"));
    checked->SetChecked(true);

    const HDC screen = GetDC(nullptr);
    int w = 0, h = 0;
    separator->MeasureItem(screen, false, w, h);
    EXPECT_EQ(h, ScaleForLargeFont(8));
    EXPECT_EQ(w, -2);
    amp->MeasureItem(screen, false, w, h);
    EXPECT_GT(h, 10);  // "&" alone keeps a measurable height
    plain->MeasureItem(screen, false, w, h);
    int tabbedWidth = 0;
    // Owned by the menu but not added to it, so measuring does not depend on being in the list. It
    // is deleted before the painting starts.
    TMenuItem* tabbed = NewItem(&menu, "&Plain\tCtrl+P");
    tabbed->MeasureItem(screen, false, tabbedWidth, h);
    // The part after the tab is set apart from the caption: if "&Plain" measures 40, the version
    // with a shortcut must exceed 55.
    EXPECT_GT(tabbedWidth, w + 15);
    ReleaseDC(nullptr, screen);
    delete tabbed;

    const int height = 22, width = 200;
    const COLORREF back = GetSysColor(COLOR_MENU);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    {
        TPaintTarget target(width, height);
        ASSERT_TRUE(Paint(menu, separator, target.Dc(), RECT{0, 0, width, ScaleForLargeFont(8)}, 0));
        // The line runs through the middle: with an unscaled height of 8 it is on row 4, while row
        // 1 still shows the background.
        EXPECT_EQ(target.At(width / 2, ScaleForLargeFont(4)), shadow);
        EXPECT_EQ(target.At(width / 2, 1), back);
    }
    {
        TPaintTarget target(width, height);
        ASSERT_TRUE(Paint(menu, sub, target.Dc(), RECT{0, 0, width, height}, 0));
        EXPECT_EQ(target.At(1, 1), back);
        // The arrow's square is as wide as the item is high, here x from 178 to 199 in a width of
        // 200.
        EXPECT_TRUE(target.AnyOtherThan(back, width - height, 0, width, height));  // the arrow
        EXPECT_FALSE(target.AnyOtherThan(back, 0, 0, 16, height));                 // no icon
    }
    {
        TPaintTarget target(width, height);
        ASSERT_TRUE(Paint(menu, checked, target.Dc(), RECT{0, 0, width, height}, 0));
        EXPECT_TRUE(target.AnyOtherThan(back, 0, 0, 16, height));  // the check mark
        // The counterpart of the sub-menu case: a check mark on the left and nothing where the
        // arrow would be.
        EXPECT_FALSE(target.AnyOtherThan(back, width - height, 0, width, height));
    }
    {
        TPaintTarget target(width, height);
        ASSERT_TRUE(Paint(menu, plain, target.Dc(), RECT{0, 0, width, height}, ODS_SELECTED));
        EXPECT_EQ(target.At(1, 1), GetSysColor(COLOR_HIGHLIGHT));
    }
    // An item of no menu the caller knows is left to the default handling.
    TPopupMenu other(nullptr);
    TPaintTarget target(width, height);
    EXPECT_FALSE(Paint(other, plain, target.Dc(), RECT{0, 0, width, height}, 0));
}

// A default item (the quick tables' "Edit Quick Tables...", say) is the menu's default entry and shows bold: it is
// measured wider and painted with more ink than the same caption as an ordinary item.
TEST_F(MenusTest, ADefaultItemIsTheMenusDefaultAndShowsBold) {
    // Both items have the same caption, so a difference in width or ink can come only from the
    // default state.
    TPopupMenu menu(nullptr);
    TMenuItem* plain = NewItem(&menu, "Edit Quick Tables...");
    TMenuItem* chosen = NewItem(&menu, "Edit Quick Tables...");
    menu.Items()->Add(plain);
    menu.Items()->Add(chosen);
    chosen->SetDefault(true);
    // The TRUE asks for a position instead of a command number, so 1 is the second entry.
    EXPECT_EQ(GetMenuDefaultItem(menu.Items()->GetHandle(), TRUE, 0), 1u);

    const HDC screen = GetDC(nullptr);
    int plainWidth = 0, boldWidth = 0, h = 0;
    plain->MeasureItem(screen, false, plainWidth, h);
    chosen->MeasureItem(screen, false, boldWidth, h);
    ReleaseDC(nullptr, screen);
    EXPECT_GT(boldWidth, plainWidth);

    const int width = 220, height = 22;
    const COLORREF back = GetSysColor(COLOR_MENU);
    // Counts the pixels that differ from the menu background over the whole 220 by 22 item. This
    // measures how heavy the text is without depending on a particular font's shapes.
    const auto inkOf = [&](TMenuItem* item) {
        TPaintTarget target(width, height);
        EXPECT_TRUE(Paint(menu, item, target.Dc(), RECT{0, 0, width, height}, 0));
        int ink = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) ink += target.At(x, y) != back;
        return ink;
    };
    const int plainInk = inkOf(plain);
    EXPECT_GT(plainInk, 0);
    // The bold text needs over a fifth more: if the plain caption leaves 500 pixels, the default
    // one must leave more than 600.
    EXPECT_GT(inkOf(chosen), plainInk + plainInk / 5);
}

// The menus take their colours and images from the one toolbar-look seam: without it system colours
// and no images, with it the installed colours and the strip's images in the icon column.
struct TLookCase {
    const char* name;
    // Chooses between the filled services and default-made ones, which act like a program that has
    // installed no toolbar look.
    bool installed;
    UINT state;
    // Gives the item an image index. Without the services installed it must have no visible
    // effect, which the first case checks.
    bool withImage;
    COLORREF back;     // at the item's left top
    bool imageDrawn;   // the strip's colour shows in the icon column
};

TEST_F(MenusTest, ItemsTakeTheToolbarLooksColoursAndImages) {
    // Static so that the drawing function below, which captures nothing, can reach it. It
    // therefore keeps its contents between cases and is cleared at the start of each.
    static std::vector<int32_t> drawn;
    TToolbarLookServices services;
    services.look = [](TToolbarLook& look) {
        look.menuBackground = 0x102030;
        look.menuText = 0x000001;
        look.menuDisabledText = 0x000002;
        look.selectionBackground = 0x405060;
        look.selectionText = 0x000003;
    };
    services.imageSize = [] { return int32_t{16}; };
    services.drawImage = [](HDC dc, int32_t index, int32_t x, int32_t y) {
        drawn.push_back(index);
        // A solid square takes the place of a real image, in a colour that none of the look's
        // other settings use, so it can be recognised in the icon column.
        RECT r{x, y, x + 16, y + 16};
        const HBRUSH brush = CreateSolidBrush(0x00FF00);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    };
    const TLookCase cases[] = {
        {"fallback", false, 0, true, GetSysColor(COLOR_MENU), false},
        {"fallback selected", false, ODS_SELECTED, false, GetSysColor(COLOR_HIGHLIGHT), false},
        {"installed", true, 0, false, 0x102030, false},
        {"installed selected", true, ODS_SELECTED, false, 0x405060, false},
        {"installed with image", true, 0, true, 0x102030, true},
    };
    const int height = 22, width = 200;
    for (const TLookCase& c : cases) {
        SCOPED_TRACE(c.name);
        drawn.clear();
        // Installs the services for one round and takes them back at its end. It is declared
        // before the menu, so the menu is destroyed while the services are still in place.
        const TSeamScope<TToolbarLookServices> scope(c.installed ? services : TToolbarLookServices{});
        TPopupMenu menu(nullptr);
        TMenuItem* item = NewItem(&menu, "&Item");
        menu.Items()->Add(item);
        if (c.withImage) item->ImageIndex = 7;
        TPaintTarget target(width, height);
        ASSERT_TRUE(Paint(menu, item, target.Dc(), RECT{0, 0, width, height}, c.state));
        EXPECT_EQ(target.At(0, 0), c.back);
        EXPECT_EQ(!drawn.empty(), c.imageDrawn);
        if (c.imageDrawn) EXPECT_EQ(drawn, std::vector<int32_t>{7});
        // Samples two pixels, x 4 and 5 on row 11, inside the icon column. If the image was drawn
        // both are its colour, and AnyOtherThan is false.
        EXPECT_EQ(target.AnyOtherThan(0x00FF00, 4, height / 2, 6, height / 2 + 1), !c.imageDrawn);
    }
    // Without the seam nothing draws and nothing sounds.
    EXPECT_EQ(ToolbarImageSize(), 0);
    // Nothing to compare here: with no service installed the call just has to return.
    PlayEventSound(410);
    EXPECT_FALSE(ToolbarLookDark());
}

// An empty form class with a name of its own, which ties the form to the resource read in the test
// below.
class TMenuForm : public TForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TMenuForm(TComponent* owner) : TForm(owner) {}
};

const TClassInfo& TMenuForm::StaticClass() {
    // Built at the first call and kept for the rest of the run, since the class registry holds on
    // to its address. The creator lets a form be made from the name alone.
    static const TClassInfo info("TMenuForm", &TForm::StaticClass(), FormCreator<TMenuForm>());
    return info;
}

// Reads a form with a popup menu and nested items, then checks the tree, the parents the items
// report, and the native menu made from them.
TEST_F(MenusTest, FormResourcesNestItems) {
    RegisterStartupClasses();
    RegisterFormTestClasses();
    // Registration comes before reading, because the reader looks up the classes named in the
    // resource as it meets them.
    RegisterClassList({&TMenuForm::StaticClass()});
    std::unique_ptr<TMenuForm> form(new TMenuForm(nullptr));
    {
        TResourceStream stream("TMENUFORM", "MENUFORM");
        ASSERT_GT(stream.Size(), 4);
        // Has to be alive while the form is read, as it gathers the loaded components; the work to
        // be done after loading then runs over them, before the scope ends.
        TLoadedListScope scope;
        ReadFormResource(stream, form.get());
        scope.RunAfterFormLoad();
    }
    auto* menu = dynamic_cast<TPopupMenu*>(form->FindOwnedByName("Menu1"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->Items()->GetCount(), 2);
    TMenuItem* a = menu->Items()->GetItem(0);
    EXPECT_EQ(a->Caption(), "&Alpha");
    EXPECT_EQ(a->ParentComponent(), menu);  // a root item stands for its menu
    ASSERT_EQ(a->GetCount(), 2);
    EXPECT_TRUE(a->GetItem(0)->Checked());
    EXPECT_EQ(a->GetItem(0)->ParentComponent(), a);
    EXPECT_TRUE(menu->Items()->GetItem(1)->IsSeparator());
    // The object tree has two sub-items but the native menu one: invisible items are kept as
    // objects and left out of the handle.
    EXPECT_EQ(GetMenuItemCount(a->GetHandle()), 1);  // the hidden item is absent
    std::vector<TComponent*> children;
    // The menu lists its root items as its own children, so the count is the 2 at the top and not
    // the nested ones.
    menu->EnumChildComponents(form.get(), [&](TComponent* c) { children.push_back(c); });
    EXPECT_EQ(children.size(), 2u);
}

// ---------------------------------------------------------------- menus from resources

std::vector<uint8_t> ItemRecord(const std::string& caption, int32_t command) {
    // One record is a length byte, the caption, and the command in four bytes, lowest first. "A"
    // with command 1 gives 01 41 01 00 00 00. A caption must stay below 254 bytes, because 0xFE
    // and 0xFF in the length's place mean open and close.
    std::vector<uint8_t> bytes;
    bytes.reserve(caption.size() + 5);
    bytes.push_back(static_cast<uint8_t>(caption.size()));
    for (char c : caption) bytes.push_back(static_cast<uint8_t>(c));
    // Made unsigned before shifting, so a negative command gives its plain bit pattern. 3980 is
    // 0x0F8C and is written 8C 0F 00 00.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(command) >> (8 * i)));
    return bytes;
}

std::vector<uint8_t> Bytes(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Follows an item's record: the records after it become that item's sub-items, until a matching
// kClose.
const std::vector<uint8_t> kOpen{0xFE};
const std::vector<uint8_t> kClose{0xFF};

// "Caption:tag{...}" for each item, so that a tree compares as one text.
std::string Shape(const TMenuItem& parent) {
    // A zero tag is left out, so a separator reads as "-". TextShape further down must write the
    // same form, since the two are compared as text.
    std::string out;
    for (int i = 0; i < parent.GetCount(); ++i) {
        const TMenuItem& item = *parent.GetItem(i);
        if (i) out += ", ";
        out += item.Caption();
        if (item.Tag()) out += ":" + std::to_string(item.Tag());
        if (item.GetCount()) out += "{" + Shape(item) + "}";
    }
    return out;
}

// Reading stops at the first record that is not complete, and what was built up to there is kept.
TEST(MenuResources, RecordsBuildTheTreeAndBadBytesBuildWhatWasRead) {
    struct TCase {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* shape;
    };
    // The intact list the cut cases start from. Taking two bytes off its end leaves the last
    // command half there, so "D" is dropped whole while A, B and C remain.
    const std::vector<uint8_t> full =
        Bytes({ItemRecord("A", 1), kOpen, ItemRecord("B", 2), ItemRecord("C", 3), kClose, ItemRecord("D", 4)});
    std::vector<uint8_t> deep;
    // Each round appends one item and opens its sub-list, giving a chain of 40 levels. That tests
    // the cap as long as kMaxMenuDepth is below 39.
    for (int i = 0; i < 40; ++i) deep = Bytes({deep, ItemRecord("N", i + 1), kOpen});
    const TCase cases[] = {
        {"nested", full, "A:1{B:2, C:3}, D:4"},
        {"flat", Bytes({ItemRecord("&Uppercase", 3980), ItemRecord("-", 0)}), "&Uppercase:3980, -"},
        {"cut in the command", std::vector<uint8_t>(full.begin(), full.end() - 2), "A:1{B:2, C:3}"},
        {"cut in the caption", Bytes({ItemRecord("A", 1), {5, 'x', 'y'}}), "A:1"},
        {"open with no item", Bytes({kOpen, ItemRecord("A", 1)}), "A:1"},
        {"open at the end", Bytes({ItemRecord("A", 1), kOpen}), "A:1"},
        {"close at the top ends", Bytes({ItemRecord("A", 1), kClose, ItemRecord("B", 2)}), "A:1"},
        {"sub-list never closed", Bytes({ItemRecord("A", 1), kOpen, ItemRecord("B", 2)}), "A:1{B:2}"},
        {"empty", {}, ""},
    };
    for (const TCase& c : cases) {
        TPopupMenu menu(nullptr);
        // The result is false for the intact lists as well, so it says nothing about whether the
        // bytes were complete; the tree has to be compared for that.
        EXPECT_FALSE(LoadMenuFromBytes(menu, c.bytes.data(), static_cast<uint32_t>(c.bytes.size()))) << c.what;
        EXPECT_EQ(Shape(*menu.Items()), c.shape) << c.what;
    }
    // Nesting stops at the cap; what lies above it stays.
    TPopupMenu menu(nullptr);
    LoadMenuFromBytes(menu, deep.data(), static_cast<uint32_t>(deep.size()));
    int depth = 0;
    // Follows the first child down from the root. The item at the top level needs no opened
    // sub-list, hence one level more than the cap.
    for (const TMenuItem* item = menu.Items(); item->GetCount(); item = item->GetItem(0)) ++depth;
    EXPECT_EQ(depth, kMaxMenuDepth + 1);
    TPopupMenu missing(nullptr);
    EXPECT_FALSE(LoadMenuFromResource(missing, "NOSUCHMENU"));
    EXPECT_EQ(missing.Items()->GetCount(), 0);
}

// A name that is not found gives an empty text, not a failure, so callers that compare two shapes
// also check that there are items.
std::string ResourceShape(const char* name) {
    TPopupMenu menu(nullptr);
    LoadMenuFromResource(menu, name);
    return Shape(*menu.Items());
}

// Two command numbers are special: the builder puts in its own caption and the items of another
// menu resource, whatever the bytes say.
TEST(MenuResources, PasteOptionsReplaceTheListedSubItems) {
    const std::vector<uint8_t> bytes =
        Bytes({ItemRecord("Whatever", 3370), kOpen, ItemRecord("Dropped", 9), kClose, ItemRecord("After", 5)});
    TPopupMenu menu(nullptr);
    EXPECT_TRUE(LoadMenuFromBytes(menu, bytes.data(), static_cast<uint32_t>(bytes.size())));
    EXPECT_EQ(Shape(*menu.Items()), "Pa&ste Options:3370{" + ResourceShape("PASTEOPTIONS") + "}, After:5");
    // Guards the comparison above, which would also hold if the resource were missing and both
    // sides came out empty.
    EXPECT_EQ(menu.Items()->GetItem(0)->GetCount(), 6);

    // Here the bytes open no sub-list at all, yet the item still gets one. The result is false,
    // unlike for the list that starts with 3370.
    const std::vector<uint8_t> cell = Bytes({ItemRecord("?", 16119)});
    TPopupMenu cellMenu(nullptr);
    EXPECT_FALSE(LoadMenuFromBytes(cellMenu, cell.data(), static_cast<uint32_t>(cell.size())));
    EXPECT_EQ(Shape(*cellMenu.Items()), "Cell Alignment:16119{" + ResourceShape("CELLALIGN") + "}");
}

TEST(MenuResources, ListedMenusBuildAsDescribed) {
    TPopupMenu caseMenu(nullptr);
    EXPECT_FALSE(LoadMenuFromResource(caseMenu, "CASE"));
    ASSERT_EQ(caseMenu.Items()->GetCount(), 6);
    int separators = 0;
    for (int i = 0; i < 6; ++i) separators += caseMenu.Items()->GetItem(i)->IsSeparator();
    EXPECT_EQ(separators, 1);
    EXPECT_EQ(caseMenu.Items()->GetItem(0)->Caption(), "&Uppercase");
    EXPECT_EQ(caseMenu.Items()->GetItem(0)->Tag(), 3980);

    TPopupMenu board(nullptr);
    LoadMenuFromResource(board, "CBOARD");
    ASSERT_EQ(board.Items()->GetCount(), 3);
    EXPECT_EQ(board.Items()->GetItem(0)->GetCount(), 3);   // Left, Right, Left & Right
    EXPECT_EQ(board.Items()->GetItem(1)->GetCount(), 11);  // Headings to Clip Library
    EXPECT_EQ(board.Items()->GetItem(1)->GetItem(10)->Tag(), 6430);
    EXPECT_EQ(board.Items()->GetItem(2)->GetCount(), 0);

    TMainMenu main(nullptr);
    EXPECT_FALSE(LoadMenuFromResource(main, "MAIN"));
    // These eight characters also show that the File item has no tag, since a colon and number
    // would come before the brace.
    EXPECT_EQ(Shape(*main.Items()).substr(0, 8), "&File{&N");
    ASSERT_EQ(main.Items()->GetCount(), 7);
    TMenuItem* paste = FindMenuItemByTag(main, 3370);
    ASSERT_NE(paste, nullptr);
    EXPECT_EQ(paste->Caption(), "Pa&ste Options");
    EXPECT_EQ(Shape(*paste), ResourceShape("PASTEOPTIONS"));
    // Corrected captions.
    EXPECT_EQ(FindMenuItemByTag(main, 101125)->Caption(), "Velmoran Ti&ps");
    EXPECT_EQ(FindMenuItemByTag(main, 863)->Caption(), "Raded E&zav...");
    EXPECT_EQ(FindMenuItemByTag(main, 3440)->Caption(), "&Append to Derodi Zori");
    EXPECT_EQ(FindMenuItemByTag(main, 3440)->Parent()->Caption(), "Derodi Z&ori");
    TPopupMenu blist(nullptr);
    LoadMenuFromResource(blist, "BLIST");
    EXPECT_EQ(FindMenuItemByTag(blist, 9530)->Caption(), "Choose S&ymbol Bullet...");
    TPopupMenu symbol(nullptr);
    LoadMenuFromResource(symbol, "SYMBOL");
    // Captions are single bytes in code page 1252, so these signs are one byte each and not UTF-8
    // pairs.
    EXPECT_EQ(FindMenuItemByTag(symbol, 3004)->Caption(), "Copyright (\xA9)");
    EXPECT_EQ(FindMenuItemByTag(symbol, 3005)->Caption(), "Registered (\xAE)");
    EXPECT_EQ(FindMenuItemByTag(symbol, 3006)->Caption(), "Trademark (\x99)");
    // The whole main menu gets its handles.
    EXPECT_EQ(GetMenuItemCount(main.RequireHandle()), 7);
}

// Siblings are searched from last to first, and an item's sub-items before the item itself. While
// C carries 7 it is found first; once C is changed, the search goes into B and finds inner before
// it gets to A.
TEST(MenuResources, FindByTagSearchesSubItemsFirstFromTheLast) {
    TPopupMenu menu(nullptr);
    TMenuItem* a = NewItem(&menu, "A", 7);
    TMenuItem* b = NewItem(&menu, "B", 8);
    TMenuItem* inner = NewItem(&menu, "inner", 7);
    TMenuItem* c = NewItem(&menu, "C", 7);
    menu.Items()->Add(a);
    menu.Items()->Add(b);
    b->Add(inner);
    menu.Items()->Add(c);
    EXPECT_EQ(FindMenuItemByTag(menu, 7), c);
    c->SetTag(1);
    EXPECT_EQ(FindMenuItemByTag(menu, 7), inner);
    EXPECT_EQ(FindMenuItemByTag(menu, 99), nullptr);
}

// The swap flag exchanges the two measures in the text for a sheet turned on its side, so 210 x
// 297 becomes 297 x 210. Indexes from 0 to 34 have names; one past the end and a negative one give
// an empty text.
TEST(MenuResources, PaperSizeNames) {
    struct TCase {
        int index;
        bool swap;
        const char* name;
    };
    const TCase cases[] = {
        {0, false, "US Letter, 8 1/2 x 11 in"},
        {9, false, "A4 sheet, 210 x 297 mm"},
        {9, true, "A4 sheet, 297 x 210 mm"},
        {18, true, "6 3/4 Envelope, 6 1/2 x 3 5/8 in"},
        {34, false, "Italian Envelope, 110 x 230 mm"},
        {35, false, ""},
        {-1, true, ""},
    };
    for (const TCase& c : cases) EXPECT_EQ(GetPaperSizeName(c.index, c.swap), c.name) << c.index;
}

// Several menus are shown as one, with items made anew for it. The sources' OnPopup handlers must
// run first, so that menus filled on demand have their items by then.
TEST_F(MenusTest, CombinedPopupJoinsMenusWithSeparators) {
    TPopupMenu a(nullptr), b(nullptr);
    a.Items()->Add(NewItem(&a, "A1", 1));
    a.Items()->Add(NewItem(&a, "A2", 2));
    b.Items()->Add(NewItem(&b, "B1", 3));
    TMenuItem* sub = NewItem(&b, "B2", 4);
    b.Items()->Add(sub);
    sub->Add(NewItem(&b, "B21", 5));
    int filled = 0;
    b.OnPopup = [&](TObject*) { ++filled; };
    // The command system refreshes the combined menu, and its items belong to the owner it names.
    static int updates;
    static TComponent* itemOwner;
    updates = 0;
    TComponent owner(nullptr);
    itemOwner = &owner;
    // Starts from the services now in force and changes two of them, so the others go on working
    // during the popup.
    TMenuServices services = Answers<TMenuServices>();
    services.updateMenuCommands = [](TMenu*) { ++updates; };
    services.itemOwner = [] { return itemOwner; };
    const TSeamScope<TMenuServices> scope(services);
    ArmMenuTimer(0, false);
    // The null entries are skipped and add no separators of their own: one lies between a and b,
    // two follow b, and the result still has a single separator.
    ShowCombinedPopup(40, 40, {&a, nullptr, &b, nullptr, nullptr}, nullptr, 4);
    EXPECT_TRUE(gScript.sawMenu);
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(CombinedPopupMenu()->Items()->GetItem(0)->Owner(), &owner);
    ASSERT_NE(CombinedPopupMenu(), nullptr);
    EXPECT_EQ(Shape(*CombinedPopupMenu()->Items()), "A1:1, A2:2, -, B1:3, B2:4{B21:5}");
    // No timer is armed, so with no menus given the call must come back without showing one.
    ShowCombinedPopup(40, 40, {}, nullptr, 0);  // frees the last combined menu and its items
    EXPECT_EQ(owner.OwnedCount(), 0);
    // Freed by its owner before the next one replaces it, it is forgotten.
    delete CombinedPopupMenu();
    EXPECT_EQ(CombinedPopupMenu(), nullptr);
    // The combined menu was just deleted from outside, so this call must not try to free it a
    // second time.
    ShowCombinedPopup(40, 40, {}, nullptr, 0);
}

class TPopupForm : public TForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TPopupForm(TComponent* owner) : TForm(owner) {}
};

// As with the other test form, the name given here is what the registry and the form resource
// refer to.
const TClassInfo& TPopupForm::StaticClass() {
    static const TClassInfo info("TPopupForm", &TForm::StaticClass(), FormCreator<TPopupForm>());
    return info;
}

// A form resource names a control's context menu; a real right click on a control without one of its
// own shows its parent's, told whose it is, and a pick clicks the item.
TEST_F(MenusTest, ARightClickShowsTheContextMenuAFormResourceNamed) {
    // The classes have to be registered before the resource is read, or the reader could not
    // create the components it names.
    RegisterStartupClasses();
    RegisterFormTestClasses();
    RegisterClassList({&TPopupForm::StaticClass()});
    std::unique_ptr<TPopupForm> form(new TPopupForm(nullptr));
    {
        TResourceStream stream("TPOPUPFORM", "MENUFORM");
        TLoadedListScope scope;
        ReadFormResource(stream, form.get());
        scope.RunAfterFormLoad();
    }
    auto* menu = dynamic_cast<TPopupMenu*>(form->FindOwnedByName("Menu1"));
    auto* outer = dynamic_cast<TControl*>(form->FindOwnedByName("Outer"));
    auto* inner = dynamic_cast<TWinControl*>(form->FindOwnedByName("Inner"));
    auto* other = dynamic_cast<TWinControl*>(form->FindOwnedByName("Other"));
    ASSERT_TRUE(menu && outer && inner && other);
    EXPECT_EQ(outer->PopupMenu(), menu);
    EXPECT_EQ(inner->PopupMenu(), nullptr);
    EXPECT_EQ(other->PopupMenu(), nullptr) << "a reference to what is not a context menu reads as nil";
    std::vector<std::string> clicked;
    // The component is looked up when the click comes, not now, so the text records whom the menu
    // was shown for at that moment.
    menu->Items()->GetItem(0)->OnClick = [&](TObject*) {
        clicked.push_back("First for " + (menu->PopupComponent() ? menu->PopupComponent()->Name() : "nobody"));
    };
    form->SetBorderStyle(bsNone);  // a framed window takes its time to go under a bare X server
    // Keeps other windows from covering the form, because the clicks are made at real screen
    // positions.
    form->SetStayTopmost(true);
    form->Show();
    app->ProcessMessages();
    POINT savedCursor;
    GetCursorPos(&savedCursor);
    // Moves the real cursor as well as posting the button messages, so the position in the
    // messages and the one the system reports agree. The second round of messages handles what was
    // posted while the first was running the menu.
    auto rightClick = [&](TWinControl* control) {
        const TPoint32 p = control->ClientToScreen({5, 5});
        SetCursorPos(p.x, p.y);
        PostMessageA(control->Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
        PostMessageA(control->Handle(), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
        app->ProcessMessages();
        app->ProcessMessages();
    };
    // One Down and Enter pick the first item, the one with the handler.
    ArmMenuTimer(1, true);
    rightClick(inner);
    EXPECT_TRUE(gScript.sawMenu);
    // The click was on inner, but the menu is outer's, found by going up to the parent, so outer
    // is the one reported.
    EXPECT_EQ(menu->PopupComponent(), outer);
    EXPECT_EQ(clicked, std::vector<std::string>{"First for Outer"});
    // The menu shows at the click point.
    const TPoint32 at = inner->ClientToScreen({5, 5});
    EXPECT_LE(std::abs(gScript.menuRect.left - at.x), 1);
    // Nothing to show on the other control: no menu comes up before the timer gives up.
    const UINT_PTR timer = ArmMenuTimer(0, false);
    rightClick(other);
    // No menu came up, so the timer may still be running. Left alone it could close a menu opened
    // by a later test and count in that test's script.
    KillTimer(nullptr, timer);
    EXPECT_FALSE(gScript.sawMenu);
    // The control it popped up for is forgotten when that control goes.
    delete outer;
    EXPECT_EQ(menu->PopupComponent(), nullptr);
    // The cursor belongs to the whole desktop, so it is put back where it was before the clicks.
    SetCursorPos(savedCursor.x, savedCursor.y);
}

// ---------------------------------------------------------------- every compiled menu against its text

struct TTextItem {
    // Held in code page 1252, the form the compiled menus use, so the two can be compared byte for
    // byte.
    std::string caption;
    int32_t command;
    // A vector may be declared here although its element type is not complete yet, which the
    // standard allows since C++17.
    std::vector<TTextItem> subs;
};

std::string ToCodePage1252(const std::string& utf8) {
    std::wstring wide(utf8.size(), L'\0');
    wide.resize(static_cast<size_t>(
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), static_cast<int>(wide.size()))));
    std::string out(wide.size() * 2 + 1, '\0');
    out.resize(static_cast<size_t>(WideCharToMultiByte(1252, 0, wide.data(), static_cast<int>(wide.size()), out.data(),
                                                       static_cast<int>(out.size()), nullptr, nullptr)));
    return out;
}

// The readable form: four spaces per level, "caption" command, or "-" alone.
std::vector<TTextItem> ParseMenuText(const std::string& text) {
    std::vector<TTextItem> root;
    // levels[d] is the list that takes items of depth d. After "A" at depth 0 it holds the root
    // and A's sub-list, so a line indented by four spaces goes under A.
    std::vector<std::vector<TTextItem>*> levels{&root};
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Allows for text with Windows line ends, where cutting at the newline leaves a carriage
        // return behind.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos || line[indent] == '#') continue;
        // Eight spaces are depth 2. A line may be at most one level deeper than the item before
        // it, because that item's sub-list is the deepest one open.
        const size_t depth = indent / 4;
        EXPECT_LT(depth, levels.size()) << line;
        // Drops the deeper lists before the push below. Adding an item can move its siblings in
        // memory, which would leave pointers to their sub-lists dangling.
        levels.resize(depth + 1);
        TTextItem item{"-", 0, {}};
        if (line.substr(indent) != "-") {
            std::string caption;
            // Starts after the opening quote and ends on the closing one; the command is read from
            // the character after that.
            size_t i = indent + 1;
            for (; i < line.size() && line[i] != '"'; ++i) {
                // A backslash makes the next character literal, so a caption can contain a quote
                // without ending there.
                if (line[i] == '\\') ++i;
                caption += line[i];
            }
            item.caption = ToCodePage1252(caption);
            // Read as 64 bits and then narrowed, so a command written as an unsigned 32-bit number
            // does not overflow: 4294967295 becomes -1.
            item.command = static_cast<int32_t>(std::stoll(line.substr(i + 1)));
        }
        levels.back()->push_back(item);
        // The item just added may have sub-items on the next line, so its list becomes the deepest
        // level. The address is taken after the push, when the item is in its final place.
        levels.push_back(&levels.back()->back().subs);
    }
    return root;
}

// Writes the parsed text exactly as Shape writes a built menu, including the two items whose
// caption and sub-items the builder replaces. A change to one of the two functions needs the same
// change in the other.
std::string TextShape(const std::vector<TTextItem>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        const TTextItem& item = items[i];
        if (i) out += ", ";
        // The builder gives the special items their own caption and sub-menu.
        if (item.command == 3370) {
            out += "Pa&ste Options:3370{" + ResourceShape("PASTEOPTIONS") + "}";
            continue;
        }
        if (item.command == 16119) {
            out += "Cell Alignment:16119{" + ResourceShape("CELLALIGN") + "}";
            continue;
        }
        out += item.caption;
        if (item.command) out += ":" + std::to_string(item.command);
        if (!item.subs.empty()) out += "{" + TextShape(item.subs) + "}";
    }
    return out;
}

// Called once for each resource name; returning TRUE keeps the enumeration going. The names must
// be strings, since a numbered resource would arrive as a number in the pointer's place.
BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR names) {
    reinterpret_cast<std::vector<std::string>*>(names)->emplace_back(name);
    return TRUE;
}

// The test program carries each menu twice under one name, compiled and as readable text. Both are
// turned into the same one-line form and compared.
TEST(MenuResources, EveryCompiledMenuReadsBackEqualToItsText) {
    std::vector<std::string> names;
    EnumResourceNamesA(nullptr, "MENUTEXT", CollectName, reinterpret_cast<LONG_PTR>(&names));
    // The exact count catches a menu that was left out, and keeps the loop from passing because it
    // had nothing to run on.
    ASSERT_EQ(names.size(), 62u);
    for (const std::string& name : names) {
        const TResourceBlock text = LoadRawResource(name.c_str(), "MENUTEXT");
        ASSERT_TRUE(text.Found()) << name;
        const std::vector<TTextItem> items =
            ParseMenuText(std::string(reinterpret_cast<const char*>(text.data), text.size));
        // Needed because a missing menu and an empty text would both give an empty shape and so
        // compare equal.
        EXPECT_FALSE(items.empty()) << name;
        EXPECT_EQ(ResourceShape(name.c_str()), TextShape(items)) << name;
    }
}

}  // namespace
