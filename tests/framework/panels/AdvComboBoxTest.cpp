// The advanced combo box and its preview hint on a real form: the arrow keys open the list, changes
// inside the open list or undone by Esc raise no change event, and the hint borrows the idle handler
// only while the list is open, giving it back however it goes away.
#include <windows.h>

#include <string>

#include "PanelTestFixture.h"
#include "foundation/interaction/SoundEvents.h"
#include "framework/application/App.h"
#include "framework/forms/CurrentScreen.h"
#include "framework/panels/AdvComboBox.h"
#include "framework/themes/ToolbarLook.h"

namespace {

// Drives a real combo box with posted key messages and checks its list, selection, text, change
// count and sounds, then does the same for the preview window that hangs on it. The fixture swaps
// in a counting sound service and remembers the application's idle handler; both are put back
// after each test. Most tests build their box through one helper that starts with item 2 chosen,
// so the expected indexes count from there. The preview tests put their own idle handler in place
// before the preview shows, because that is the one it saves and must return.
int gComboSounds = 0;
int gLastSound = 0;

class AdvComboBoxTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // Install hands back the services it replaces, and TearDown needs them to undo this. The
        // lambda captures nothing, so it counts in the globals above instead of in fixture
        // members.
        previous_ = Install<TSoundServices>({[](int32_t id) {
            ++gComboSounds;
            gLastSound = id;
        }});
        // The counters outlive each fixture, so a count left by an earlier test would spoil the
        // exact comparisons.
        gComboSounds = 0;
        gLastSound = 0;
        savedIdle_ = app->OnIdle;
        // Keys only: the pointer rests away from the form, where an open list cannot follow it.
        SetCursorPos(700, 600);
    }
    void TearDown() override {
        ReleaseKeys();
        // Tests leave lambdas here that refer to their own local counters. Those locals are gone
        // by now, so the handler must be replaced before anything can run it again.
        app->OnIdle = savedIdle_;
        Install<TSoundServices>(previous_);
        PanelTest::TearDown();
    }
    // Fills the box with "Choice 0" to "Choice 9" and selects index 2. OnChange is attached only
    // after that, so the setup itself can never be counted as a change.
    TAdvComboBox* Combo(TComboBoxStyle style, int left = 10) {
        auto* combo = Add<TAdvComboBox>(left, 10, 150, 25);
        combo->SetStyle(style);
        Show();
        for (int i = 0; i < 10; ++i) combo->Items().Add("Choice " + std::to_string(i));
        combo->SetItemIndex(2);
        combo->OnChange = [this](TObject*) { ++changes; };
        form->SetFocusedControl(combo);
        return combo;
    }
    // A box with an edit part takes its keys in that child window; one without has no edit handle
    // and takes them itself.
    static HWND KeyWindow(TAdvComboBox* combo) {
        return combo->EditHandle() ? combo->EditHandle() : combo->Handle();
    }
    // Plays one full key stroke. The key state table is set before each message, so code that asks
    // for the key's state agrees with the message, and the queue is pumped after each half so that
    // the press is handled before the release. Bits 30 and 31 in the second message mark a key
    // that was down and is now going up.
    void Key(HWND window, int key) {
        BYTE state[256];
        GetKeyboardState(state);
        state[key] = 0x80;
        SetKeyboardState(state);
        PostMessageA(window, WM_KEYDOWN, static_cast<WPARAM>(key), 1);
        app->ProcessMessages();
        state[key] = 0;
        SetKeyboardState(state);
        PostMessageA(window, WM_KEYUP, static_cast<WPARAM>(key), 1 | (1u << 30) | (1u << 31));
        app->ProcessMessages();
    }
    static void ReleaseKeys() {
        BYTE state[256] = {};
        SetKeyboardState(state);
    }
    int changes = 0;

private:
    TSoundServices previous_;
    TNotifyEvent savedIdle_;
};

TEST_F(AdvComboBoxTest, DownOnAClosedListOpensItKeepingTheSelectionAndSoundsOnce) {
    for (TComboBoxStyle style : {csDropDownList, csDropDown}) {
        TAdvComboBox* combo = Combo(style);
        ASSERT_FALSE(combo->GetDroppedDown());
        Key(KeyWindow(combo), VK_DOWN);
        EXPECT_TRUE(combo->GetDroppedDown()) << int(style);
        EXPECT_EQ(combo->GetItemIndex(), 2);
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(gComboSounds, 1);
        EXPECT_EQ(gLastSound, 410);
        // Closed from code so that the Up key below also meets a closed list.
        combo->SetDroppedDown(false);
        app->ProcessMessages();
        // Up opens it too.
        Key(KeyWindow(combo), VK_UP);
        EXPECT_TRUE(combo->GetDroppedDown());
        EXPECT_EQ(combo->GetItemIndex(), 2);
        combo->SetDroppedDown(false);
        app->ProcessMessages();
        delete combo;
        // The box is rebuilt for the next style, which again expects exactly one sound, so sounds
        // made by the Up key must not carry over.
        gComboSounds = 0;
        changes = 0;
    }
}

TEST_F(AdvComboBoxTest, EscAfterMovingInTheOpenListRestoresTheSelectionWithoutAChange) {
    for (TComboBoxStyle style : {csDropDownList, csDropDown}) {
        TAdvComboBox* combo = Combo(style);
        const std::string text = combo->GetCaption();
        Key(KeyWindow(combo), VK_DOWN);
        ASSERT_TRUE(combo->GetDroppedDown());
        // The first Down only opened the list at 2; these two move it to 3 and then 4, so Esc has
        // a real move to undo.
        Key(KeyWindow(combo), VK_DOWN);
        Key(KeyWindow(combo), VK_DOWN);
        EXPECT_EQ(changes, 0) << "moving inside the open list changes nothing yet";
        Key(KeyWindow(combo), VK_ESCAPE);
        EXPECT_FALSE(combo->GetDroppedDown());
        EXPECT_EQ(combo->GetItemIndex(), 2) << int(style);
        EXPECT_EQ(combo->GetCaption(), text);
        EXPECT_EQ(changes, 0);
        delete combo;
        changes = 0;
    }
}

TEST_F(AdvComboBoxTest, EscKeepsTextTypedIntoTheEditPart) {
    TAdvComboBox* combo = Combo(csDropDown);
    // With no item selected and a text that matches none, there is no index from which Esc could
    // rebuild the text; it has to be kept as such.
    combo->SetItemIndex(-1);
    combo->SetTextW(L"typed");
    Key(combo->EditHandle(), VK_DOWN);
    ASSERT_TRUE(combo->GetDroppedDown());
    Key(combo->EditHandle(), VK_DOWN);
    Key(combo->EditHandle(), VK_ESCAPE);
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_EQ(combo->GetTextW(), L"typed");
    EXPECT_EQ(combo->GetItemIndex(), -1);
    EXPECT_EQ(changes, 0);
    // Once the cancel's own notices are through, the program's text is taken again.
    EXPECT_EQ(combo->CancelPending, 0);
    combo->SetTextW(L"later");
    EXPECT_EQ(combo->GetTextW(), L"later");
}

// The system cancels the selection also when the keyboard leaves a box whose list never opened; the text the
// box holds then (typed, or set by the program as the keyboard left) must stay.
TEST_F(AdvComboBoxTest, LeavingTheBoxWithItsListClosedKeepsItsText) {
    TAdvComboBox* combo = Combo(csDropDown);
    auto* other = Add<TAdvComboBox>(200, 10, 150, 25);
    other->SetStyle(csDropDown);
    app->ProcessMessages();
    SetFocus(combo->EditHandle());
    ASSERT_EQ(GetFocus(), combo->EditHandle());
    combo->SetTextW(L"15");
    SetFocus(other->EditHandle());
    app->ProcessMessages();
    // Without a real change of focus the checks below would pass without testing anything.
    ASSERT_NE(GetFocus(), combo->EditHandle());
    EXPECT_EQ(combo->GetTextW(), L"15");
    EXPECT_EQ(combo->CancelPending, 0);
    combo->SetTextW(L"16");
    EXPECT_EQ(combo->GetTextW(), L"16") << "the program's text is taken after the keyboard left";
    EXPECT_EQ(changes, 0);
}

// From index 2 the first Down opens the list, the second moves to 3, and Enter accepts it. The
// change is counted only at that last step.
TEST_F(AdvComboBoxTest, ChoosingAnItemWithEnterRaisesOneChange) {
    TAdvComboBox* combo = Combo(csDropDownList);
    Key(combo->Handle(), VK_DOWN);
    Key(combo->Handle(), VK_DOWN);
    EXPECT_EQ(changes, 0);
    Key(combo->Handle(), VK_RETURN);
    EXPECT_FALSE(combo->GetDroppedDown());
    EXPECT_EQ(combo->GetItemIndex(), 3);
    EXPECT_EQ(changes, 1);
}

TEST_F(AdvComboBoxTest, ThePreviewStandsBesideTheListAndRepaintsOnlyForANewItem) {
    TAdvComboBox* combo = Combo(csDropDownList);
    int paints = 0;
    auto* hint = new TComboBoxHint(combo, [&](TObject*) { ++paints; }, 50, 230);
    int idles = 0;
    // Must be set before the list opens, since opening is when the hint saves the current handler.
    app->OnIdle = [&](TObject*) { ++idles; };
    combo->SetDroppedDown(true);
    app->ProcessMessages();
    ASSERT_TRUE(hint->BorrowsIdle());
    RECT r{};
    GetWindowRect(hint->Handle(), &r);
    const TPoint32 origin = combo->ClientToScreen(TPoint32{0, 0});
    EXPECT_EQ(r.left, origin.x + combo->DroppedWidth());
    EXPECT_EQ(r.top, origin.y + combo->Height());
    EXPECT_EQ(r.right - r.left, 230);
    EXPECT_EQ(r.bottom - r.top, 50);
    EXPECT_TRUE(IsWindowVisible(hint->Handle()));
    // Opening the list may already have painted the preview, so counting starts afresh here.
    paints = 0;
    hint->IdleCheck();
    EXPECT_EQ(hint->ShownIndex, 2);
    EXPECT_EQ(paints, 1);
    hint->IdleCheck();
    EXPECT_EQ(paints, 1) << "the same item paints no more";
    EXPECT_GE(idles, 1) << "the saved handler still runs";
    // CB_SETCURSEL sends the box's owner no selection notice, so the hint can learn of item 5 only
    // by comparing the selection in its idle check.
    SendMessageA(combo->Handle(), CB_SETCURSEL, 5, 0);
    hint->IdleCheck();
    EXPECT_EQ(hint->ShownIndex, 5);
    EXPECT_EQ(paints, 2);
    combo->SetDroppedDown(false);
    app->ProcessMessages();
    EXPECT_FALSE(hint->BorrowsIdle());
    EXPECT_FALSE(IsWindowVisible(hint->Handle()));
    idles = 0;
    app->OnIdle(app);
    EXPECT_EQ(idles, 1) << "the application's own handler is back";
}

// The form ends 10 pixels before the screen's right edge. The box starts 350 into it and is 150
// wide, which leaves roughly 30 pixels on its right, far less than the preview's 230, so the
// preview's left edge lies 230 before the box's.
TEST_F(AdvComboBoxTest, NearTheRightEdgeThePreviewGoesLeftOfTheBox) {
    TAdvComboBox* combo = Combo(csDropDownList, 350);
    form->SetBounds(ScreenWidth() - 530, 40, 520, 200);
    app->ProcessMessages();
    auto* hint = new TComboBoxHint(combo, nullptr, 50, 230);
    hint->ShowPreview();
    RECT r{};
    GetWindowRect(hint->Handle(), &r);
    EXPECT_EQ(r.left, combo->ClientToScreen(TPoint32{0, 0}).x - 230);
    hint->HidePreview();
}

// Round 0 frees the hint first and then opens and closes the list, which would reach a dead hint
// if the box still called it. Round 1 frees only the box while the hint is still borrowing. Either
// way the test's own handler must be the one left in OnIdle.
TEST_F(AdvComboBoxTest, FreeingTheHintOrItsComboWithTheListOpenGivesTheIdleHandlerBack) {
    int idles = 0;
    for (int round = 0; round < 2; ++round) {
        TAdvComboBox* combo = Combo(csDropDownList);
        auto* hint = new TComboBoxHint(combo, nullptr, 50, 230);
        app->OnIdle = [&](TObject*) { ++idles; };
        hint->ShowPreview();
        ASSERT_TRUE(hint->BorrowsIdle());
        if (round == 0) {
            delete hint;
            // The combo box outlives its hint and no longer calls it.
            combo->SetDroppedDown(true);
            app->ProcessMessages();
            combo->SetDroppedDown(false);
            app->ProcessMessages();
            delete combo;
        } else {
            delete combo;
        }
        idles = 0;
        app->OnIdle(app);
        EXPECT_EQ(idles, 1) << "round " << round;
    }
}

// The hint saved an empty handler, so putting it back blindly would wipe out the one installed
// meanwhile. Hiding may restore only while the hint's own handler is still in place.
TEST_F(AdvComboBoxTest, AHandlerTakenOverByAnotherIsNotReplacedOnHiding) {
    TAdvComboBox* combo = Combo(csDropDownList);
    auto* hint = new TComboBoxHint(combo, nullptr, 50, 230);
    app->OnIdle = nullptr;
    hint->ShowPreview();
    int later = 0;
    app->OnIdle = [&](TObject*) { ++later; };
    hint->HidePreview();
    ASSERT_TRUE(app->OnIdle);
    app->OnIdle(app);
    EXPECT_EQ(later, 1);
    // Showing twice saves the handler only once.
    app->OnIdle = nullptr;
    hint->ShowPreview();
    // A second save would store the hint's own handler as the one to return, and OnIdle would then
    // not be empty after hiding.
    hint->ShowPreview();
    hint->HidePreview();
    EXPECT_FALSE(app->OnIdle);
}

}  // namespace

#include "framework/components/ClassRegistry.h"
#include "framework/application/StartupClasses.h"

namespace {

// Needs no form, only the registry filled by the first call. The lower-case name shows that lookup
// ignores case, and comparing addresses shows that it returns the class's own static record, not a
// copy.
TEST(AdvComboBoxClass, IsAStartUpClassWithItsUtf16Ancestor) {
    RegisterStartupClasses();
    const TClassInfo* adv = FindRegisteredClass("tadvcombobox");
    ASSERT_NE(adv, nullptr);
    EXPECT_EQ(adv, &TAdvComboBox::StaticClass());
    EXPECT_EQ(FindRegisteredClass("TComboBoxW"), &TComboBoxW::StaticClass());
}

}  // namespace
