// Page controls, track bars and progress bars on a real form: hiding the active sheet's tab moves to
// the newly selected tab, Ctrl+Tab cycles through the sheets with visible tabs (driven through the
// message loop with the key state set), and ranges clamp positions without raising events.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>

#include "FormTestSupport.h"
#include "framework/application/App.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/RangeControls.h"
#include "framework/controls/TabControls.h"

namespace {

// Holds Ctrl (and Shift) down for the thread as far as GetKeyState sees it.
class TKeysDown {
public:
    // Saves the whole key table first, then changes two entries in a copy. The table belongs to
    // the calling thread, so the object has to live until the messages that read it have been
    // handled.
    TKeysDown(bool ctrl, bool shift) {
        GetKeyboardState(saved_);
        BYTE state[256];
        memcpy(state, saved_, sizeof state);
        // The high bit of an entry marks the key as down. A key not asked for is cleared, not left
        // as it was, so a Shift really held during the run cannot reverse the direction.
        state[VK_CONTROL] = ctrl ? 0x80 : 0;
        state[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(state);
    }
    ~TKeysDown() { SetKeyboardState(saved_); }

private:
    BYTE saved_[256];
};

// Only the form is deleted here. The page control, sheets and buttons are created with it as their
// owner, so the raw pointers are good until TearDown resets it.
class TabControlsTest : public AppSuiteTest {
protected:
    void SetUp() override {
        form.reset(NewQuietForm());
        form->SetBounds(20, 20, 400, 300);
        pages = new TPageControl(form.get());
        pages->SetParent(form.get());
        pages->SetBounds(5, 5, 380, 250);
        // One index ties a sheet, its caption and its button together: i = 2 gives "Sheet C" and
        // buttons[2]. The cast to char is needed because 'A' + i is an int, which cannot be
        // appended to a string.
        for (int i = 0; i < 4; ++i) {
            sheets[i] = new TTabSheet(form.get());
            sheets[i]->SetCaption(std::string("Sheet ") + char('A' + i));
            sheets[i]->SetPageControl(pages);
            buttons[i] = new TButton(form.get());
            buttons[i]->SetParent(sheets[i]);
            buttons[i]->SetCaption("Button");
        }
        form->Show();
        pages->SetActivePage(sheets[0]);
        app->ProcessMessages();
    }
    void TearDown() override {
        form.reset();
        // Handles whatever the form's destruction left in the queue, so that the next test starts
        // without it.
        app->ProcessMessages();
    }
    // Tab pressed in the active sheet's button, with the modifiers held.
    void CtrlTab(bool shift) {
        // Uses the page index, not the tab index: buttons has an entry for each sheet, also for
        // one whose tab is hidden.
        TButton* focus = buttons[pages->ActivePage()->GetPageIndex()];
        form->SetFocusedControl(focus);
        // Must stay in scope across ProcessMessages. The key message is only posted here, and the
        // modifiers are looked up when the loop handles it.
        TKeysDown keys(true, shift);
        PostMessageA(focus->Handle(), WM_KEYDOWN, VK_TAB, 0);
        app->ProcessMessages();
    }
    std::unique_ptr<TForm> form;
    TPageControl* pages = nullptr;
    TTabSheet* sheets[4] = {};
    TButton* buttons[4] = {};
};

}  // namespace

TEST_F(TabControlsTest, SheetsGetTabsInPageOrderAndShowOnlyTheActiveOne) {
    ASSERT_EQ(pages->GetTabs()->Count(), 4);
    EXPECT_EQ(pages->GetTabs()->Get(2), "Sheet C");
    // The object stored with a tab is its sheet, which is how a tab leads back to its page.
    EXPECT_EQ(pages->GetTabs()->GetObject(3), sheets[3]);
    EXPECT_TRUE(sheets[0]->Visible());
    EXPECT_FALSE(sheets[1]->Visible());
    pages->SetActivePage(sheets[2]);
    EXPECT_EQ(pages->GetTabIndex(), 2);
    EXPECT_TRUE(sheets[2]->Visible());
    EXPECT_FALSE(sheets[0]->Visible());
    // A caption change renames the tab.
    sheets[2]->SetCaption("Renamed");
    EXPECT_EQ(pages->GetTabs()->Get(2), "Renamed");
}

TEST_F(TabControlsTest, HidingTheActiveSheetsTabActivatesTheNewlySelectedOne) {
    pages->SetActivePage(sheets[1]);
    sheets[1]->SetTabVisible(false);
    EXPECT_EQ(sheets[1]->GetTabIndex(), -1);
    EXPECT_EQ(pages->GetTabs()->Count(), 3);
    // A null page would also differ from sheets[1] and pass the next check, so it is ruled out
    // first.
    ASSERT_NE(pages->ActivePage(), nullptr);
    EXPECT_NE(pages->ActivePage(), sheets[1]);
    // Ties the active page to the selected tab without fixing which neighbour takes over.
    EXPECT_EQ(pages->ActivePage(), pages->SheetOfTab(pages->GetTabIndex()));
    EXPECT_FALSE(sheets[1]->Visible());
    // Showing the tab again puts it back in its place.
    sheets[1]->SetTabVisible(true);
    // The place comes from the page order: the tab returns at index 1, not at the end as index 3.
    EXPECT_EQ(sheets[1]->GetTabIndex(), 1);
    EXPECT_EQ(pages->GetTabs()->GetObject(1), sheets[1]);
}

TEST_F(TabControlsTest, CtrlTabCyclesThroughTheSheetsWithVisibleTabs) {
    // With the last tab hidden, both wraps are covered: back from sheet 0 skips 3 and lands on 2,
    // forward from 2 goes to 0 and then to 1.
    sheets[3]->SetTabVisible(false);
    pages->SetActivePage(sheets[0]);
    int changes = 0;
    pages->OnChange = [&](TObject*) { ++changes; };
    // Ctrl+Shift+Tab on the first sheet: the last sheet whose tab is visible.
    CtrlTab(true);
    EXPECT_EQ(pages->ActivePage(), sheets[2]);
    EXPECT_EQ(pages->GetTabIndex(), 2);
    EXPECT_EQ(changes, 1);
    CtrlTab(false);
    EXPECT_EQ(pages->ActivePage(), sheets[0]);
    CtrlTab(false);
    EXPECT_EQ(pages->ActivePage(), sheets[1]);
}

TEST_F(TabControlsTest, CtrlTabWithOneVisibleTabIsSwallowedWithoutChange) {
    for (int i = 1; i < 4; ++i) sheets[i]->SetTabVisible(false);
    pages->SetActivePage(sheets[0]);
    int changes = 0;
    pages->OnChange = [&](TObject*) { ++changes; };
    TKeysDown keys(true, false);
    // Performed directly instead of posted because the result is needed: nonzero says the key was
    // taken, though there is no other tab to go to.
    EXPECT_NE(form->Perform(FM_DIALOGKEY, VK_TAB, 0), 0);
    EXPECT_EQ(pages->ActivePage(), sheets[0]);
    EXPECT_EQ(changes, 0);
}

TEST_F(TabControlsTest, TabsSurviveRecreationOfTheWindow) {
    pages->SetActivePage(sheets[2]);
    pages->RecreateWnd();
    app->ProcessMessages();
    ASSERT_EQ(pages->GetTabs()->Count(), 4);
    EXPECT_EQ(pages->GetTabs()->Get(3), "Sheet D");
    EXPECT_EQ(pages->GetTabs()->GetObject(0), sheets[0]);
    EXPECT_EQ(pages->GetTabIndex(), 2);
}

TEST_F(TabControlsTest, LongTabTextsAreReadBackWhole) {
    // TCM_GETITEM copies no more than the caller's buffer holds, so reading through one short
    // buffer would return a cut text.
    const std::string caption(6000, 'x');
    pages->GetTabs()->Put(0, caption);
    EXPECT_EQ(pages->GetTabs()->Get(0), caption);
}

TEST_F(TabControlsTest, TrackBarRangeBelowThePositionMovesItWithoutAnEvent) {
    auto* track = new TTrackBar(form.get());
    track->SetParent(form.get());
    track->SetParams(8, 0, 10);
    app->ProcessMessages();
    int changes = 0;
    track->OnChange = [&](TObject*) { ++changes; };
    // The position 8 lies above the new maximum 5 and is pulled down to it. The bar's own value
    // and the native window must agree on that.
    track->SetRange(0, 5);
    EXPECT_EQ(track->Position(), 5);
    EXPECT_EQ(SendMessageA(track->Handle(), TBM_GETPOS, 0, 0), 5);
    EXPECT_EQ(SendMessageA(track->Handle(), TBM_GETRANGEMAX, 0, 0), 5);
    EXPECT_EQ(changes, 0);
    // A scroll notification reads the position back and raises the event.
    SendMessageA(track->Handle(), TBM_SETPOS, TRUE, 3);
    // A track bar notifies its parent, so the message goes to the form, which finds the control by
    // the handle in lParam. The high word of wParam is 0 here, so the 3 can only come from asking
    // the window.
    SendMessageA(form->Handle(), WM_HSCROLL, TB_THUMBPOSITION, reinterpret_cast<LPARAM>(track->Handle()));
    EXPECT_EQ(track->Position(), 3);
    EXPECT_EQ(changes, 1);
}

TEST_F(TabControlsTest, ProgressBarPositionBeforeItsWindowIsTheStoredOne) {
    auto* bar = new TProgressBar(form.get());
    bar->SetRange(10, 50);
    bar->SetPosition(30);
    EXPECT_FALSE(bar->HandleAllocated());
    EXPECT_EQ(bar->GetPosition(), 30);
    // The window is created once there is a parent, and the stored range and position have to be
    // carried into it.
    bar->SetParent(form.get());
    app->ProcessMessages();
    ASSERT_TRUE(bar->HandleAllocated());
    EXPECT_EQ(SendMessageA(bar->Handle(), PBM_GETPOS, 0, 0), 30);
    // A lower minimum moves the position to it.
    bar->SetRange(0, 50);
    // 30 still lies between 0 and 50, so this is no clamping: lowering the minimum from 10 to 0
    // puts the position at 0.
    EXPECT_EQ(bar->GetPosition(), 0);
}

TEST_F(TabControlsTest, UpDownReportsTheDirectionOfAThumbPosition) {
    auto* arrows = new TUpDown(form.get());
    arrows->SetParent(form.get());
    app->ProcessMessages();
    std::vector<int> directions;
    arrows->OnClick = [&](TObject*, int direction) { directions.push_back(direction); };
    SendMessageA(form->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 2), reinterpret_cast<LPARAM>(arrows->Handle()));
    // The position travels in the high word as 16 bits, so -1 arrives as 0xFFFF and must be read
    // as signed. Going from 2 down to -1 gives direction 1, the move up to 2 before it gave 0.
    SendMessageA(form->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(-1)),
                 reinterpret_cast<LPARAM>(arrows->Handle()));
    EXPECT_EQ(directions, (std::vector<int>{0, 1}));
    EXPECT_EQ(arrows->Position(), -1);
}
