// Focus, tab order and keyboard routing: the walk of the tab order (wrapping, filters, disabled
// groups), the focus change with its exit and enter notices, a newer focus change taking over, Tab
// and the arrows moving the real focus on a shown form, which special keys a control lets the form
// have, keyboard cues, system keys and keys forwarded to the hot-key manager.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/FormTestSupport.h"
#include "framework/application/App.h"
#include "framework/base/ControlServices.h"
#include "framework/themes/Themes.h"
#include "framework/base/WndProcObject.h"

namespace {

// A panel that answers WM_GETDLGCODE as told and takes one dialog character.
class TDlgCodePanel : public TTestPanel {
public:
    explicit TDlgCodePanel(TComponent* owner) : TTestPanel(owner) {}
    void Dispatch(TMessage& m) override {
        if (m.msg == WM_GETDLGCODE) {
            m.result = static_cast<intptr_t>(code);
            return;
        }
        if (m.msg == FM_DIALOGCHAR && m.wParam == accelerator) {
            m.result = 1;
            return;
        }
        TTestPanel::Dispatch(m);
    }
    uint32_t code = 0;
    uintptr_t accelerator = 0;
};

std::string NameOf(TComponent* c) {
    return c ? c->Name() : std::string("(nil)");
}

// ---------------------------------------------------------------- without real focus

class FocusProtocolTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFormTestClasses();
        app = std::make_unique<TApp>();
        form.reset(NewForm<TTabForm>(nullptr));
        ASSERT_NE(form->GetHandle(), nullptr);
        for (const char* name : {"EditA", "Group", "GroupEdit1", "GroupEdit2", "EditC", "Choices", "Yes"}) {
            TWinControl* c = C(name);
            c->OnEnter = [this](TObject* s) { log.push_back("enter " + NameOf(static_cast<TComponent*>(s))); };
            c->OnExit = [this](TObject* s) { log.push_back("exit " + NameOf(static_cast<TComponent*>(s))); };
        }
        form->OnActivate = [this](TObject*) { log.push_back("activate"); };
    }
    void TearDown() override {
        form.reset();
        app.reset();
    }
    TWinControl* C(const char* name) const { return form->Find(name); }
    std::unique_ptr<TApp> app;
    std::unique_ptr<TTabForm> form;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(FocusProtocolTest, TheTabOrderWalkWrapsAndSkipsWhatCannotTakeTheFocus) {
    struct Case {
        const char* from;
        bool forward;
        bool tabStops;
        bool sameParent;
        bool editLike;
        TWinControl* parent;  // whose tab order is walked; nil: the form
        const char* expected;
    };
    TWinControl* group = C("Group");
    TWinControl* choices = C("Choices");
    const Case cases[] = {
        {"No", true, true, false, false, nullptr, "EditA"},          // the last tab stop wraps to the first
        {"EditA", false, true, false, false, nullptr, "No"},         // and back
        {"GroupEdit2", true, true, false, false, nullptr, "ButtonB"},  // the disabled group is skipped
        {"EditA", true, false, false, false, nullptr, "Group"},      // without the tab-stop filter
        {nullptr, true, true, false, true, nullptr, "EditA"},        // the first edit-like tab stop
        {"ButtonB", true, true, false, true, nullptr, "EditC"},      // read-only edits are not edit-like
        {"GroupEdit2", true, false, true, false, group, "GroupEdit1"},  // arrows stay among the siblings
        {"Yes", false, false, true, false, choices, "No"},
        {nullptr, false, true, false, false, nullptr, "No"},
    };
    for (const Case& c : cases) {
        TWinControl* walker = c.parent ? c.parent : form.get();
        TWinControl* found =
            walker->FindNextControl(c.from ? C(c.from) : nullptr, c.forward, c.tabStops, c.sameParent, c.editLike);
        EXPECT_EQ(NameOf(found), c.expected) << "from " << (c.from ? c.from : "nothing");
    }
    EXPECT_FALSE(C("Unreached")->CanFocus());
    // When nothing else qualifies the start itself is taken; an empty tab order gives nil.
    EXPECT_EQ(C("Choices")->FindNextControl(C("Yes"), true, true, true, true), nullptr);
    EXPECT_EQ(C("Yes")->FindNextControl(nullptr, true, false, false, false), nullptr);
    C("No")->SetEnabled(false);
    EXPECT_EQ(choices->FindNextControl(C("Yes"), true, false, true, false), C("Yes"));
}

TEST_F(FocusProtocolTest, TheFocusChangeExitsUpAndEntersDown) {
    std::vector<intptr_t> changed;
    C("EditC")->SetWindowProc([this, &changed, previous = C("EditC")->WindowProc()](TMessage& m) {
        if (m.msg == FM_FOCUSCHANGED) changed.push_back(m.lParam);
        previous(m);
    });
    EXPECT_TRUE(form->SetFocusedControl(C("EditA")));
    EXPECT_EQ(log, (std::vector<std::string>{"activate", "enter EditA"}));
    log.clear();
    EXPECT_TRUE(form->SetFocusedControl(C("GroupEdit2")));
    EXPECT_EQ(log, (std::vector<std::string>{"exit EditA", "enter Group", "enter GroupEdit2"}));
    EXPECT_EQ(form->ActiveControl(), C("GroupEdit2"));
    EXPECT_EQ(form->FocusedControl(), C("GroupEdit2"));
    EXPECT_EQ(app->ActiveControl(), C("GroupEdit2"));
    EXPECT_EQ(app->ActiveForm(), form.get());
    log.clear();
    EXPECT_TRUE(form->SetFocusedControl(C("GroupEdit1")));
    EXPECT_EQ(log, (std::vector<std::string>{"exit GroupEdit2", "enter GroupEdit1"}));
    log.clear();
    // The form itself: everything is left, and it has no active control.
    EXPECT_TRUE(form->SetFocusedControl(form.get()));
    EXPECT_EQ(log, (std::vector<std::string>{"exit GroupEdit1", "exit Group"}));
    EXPECT_EQ(form->ActiveControl(), nullptr);
    EXPECT_EQ(form->FocusedControl(), form.get());
    // Every control heard of each change that moved the focus, with the new control.
    EXPECT_EQ(changed.size(), 4u);
    EXPECT_EQ(changed.back(), reinterpret_cast<intptr_t>(form.get()));
    // Refocusing the same control notices nobody.
    log.clear();
    EXPECT_TRUE(form->SetFocusedControl(form.get()));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(changed.size(), 4u);
}

TEST_F(FocusProtocolTest, AFocusChangeInsideANoticeTakesOver) {
    TWinControl* target = C("EditC");
    C("Group")->OnEnter = [&](TObject*) {
        log.push_back("enter Group");
        form->SetFocusedControl(target);
    };
    EXPECT_TRUE(form->SetFocusedControl(C("EditA")));
    log.clear();
    EXPECT_FALSE(form->SetFocusedControl(C("GroupEdit1")));
    EXPECT_EQ(form->ActiveControl(), target);
    EXPECT_EQ(form->FocusedControl(), target);
    EXPECT_EQ(log, (std::vector<std::string>{"exit EditA", "enter Group", "exit Group", "enter EditC"}));
    // No control is left marked as changing the focus.
    for (const char* name : {"GroupEdit1", "EditC", "Group"}) EXPECT_FALSE(C(name)->ControlState() & csFocusing);
    // A control whose focus change is under way does not start another.
    C("EditA")->SetControlState(C("EditA")->ControlState() | csFocusing);
    EXPECT_FALSE(form->SetFocusedControl(C("EditA")));
    C("EditA")->SetControlState(C("EditA")->ControlState() & static_cast<uint16_t>(~csFocusing));
}

TEST_F(FocusProtocolTest, AControlLeavingTheFormTakesTheFocusRecordsWithIt) {
    EXPECT_TRUE(form->SetFocusedControl(C("GroupEdit1")));
    delete C("Group");
    EXPECT_EQ(form->ActiveControl(), nullptr);
    EXPECT_EQ(form->FocusedControl(), form.get());
    EXPECT_EQ(app->ActiveControl(), nullptr);
    // A hidden control gives up being the active control, but stays where the focus walk is.
    EXPECT_TRUE(form->SetFocusedControl(C("EditA")));
    C("EditA")->SetVisible(false);
    EXPECT_EQ(form->ActiveControl(), nullptr);
}

TEST_F(FocusProtocolTest, WithKeyPreviewTheFormSeesTheKeysOfItsControlsFirst) {
    std::vector<std::string> seen;
    TWinControl* edit = C("EditA");
    edit->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) { seen.push_back("edit " + std::string(1, char(key))); };
    edit->OnKeyPress = [&](TObject*, char& key) { seen.push_back("edit char " + std::string(1, key)); };
    form->OnKeyDown = [&](TObject*, uint16_t& key, TShiftState) {
        seen.push_back("form " + std::string(1, char(key)));
        if (key == 'X') key = 0;
    };
    form->OnKeyPress = [&](TObject*, char& key) {
        seen.push_back("form char " + std::string(1, key));
        key = 'z';
    };
    edit->Perform(WM_KEYDOWN, 'Y', 0);
    EXPECT_EQ(seen, std::vector<std::string>{"edit Y"});  // without the preview only the control
    seen.clear();
    form->SetKeyPreview(true);
    edit->Perform(WM_KEYDOWN, 'Y', 0);
    edit->Perform(WM_KEYDOWN, 'X', 0);
    edit->Perform(WM_CHAR, 'q', 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"form Y", "edit Y", "form X", "form char q", "edit char z"}));
}

TEST_F(FocusProtocolTest, SelectFirstPrefersAnEditWithATabStop) {
    // A container chooses among its own controls (a page shown in a page control).
    C("Group")->SelectFirst();
    EXPECT_EQ(form->ActiveControl(), C("GroupEdit1"));
    form->SelectFirst();
    EXPECT_EQ(form->ActiveControl(), C("EditA"));
    C("EditA")->SetTabStop(false);
    form->SelectFirst();
    EXPECT_EQ(form->ActiveControl(), C("GroupEdit1"));
    // Without a tab stop anywhere, any edit-like control will do.
    for (const char* name : {"GroupEdit1", "GroupEdit2", "EditC"}) C(name)->SetTabStop(false);
    form->SelectFirst();
    EXPECT_EQ(form->ActiveControl(), C("EditA"));
    // A container without edit-like controls leaves the form without an active control.
    C("Choices")->SelectFirst();
    EXPECT_EQ(form->ActiveControl(), nullptr);
}

TEST_F(FocusProtocolTest, ADialogOfButtonsOnlyGetsNoActiveControl) {
    std::unique_ptr<TForm> buttons(NewQuietForm());
    auto* ok = new TTestButton(buttons.get());
    ok->SetParent(buttons.get());
    ASSERT_NE(buttons->GetHandle(), nullptr);
    buttons->SetActive(true);
    EXPECT_EQ(buttons->ActiveControl(), nullptr);
    buttons->SetActive(false);
}

// ---------------------------------------------------------------- a shown form with real focus

namespace {

// One shown, activated form for the whole suite: under Wine without a window manager, hiding an
// activated window waits two seconds, so it is done once.
class FocusKeyboardTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterFormTestClasses();
        app = new TApp();
        form = NewForm<TTabForm>(nullptr);
        form->Show();
        app->ProcessMessages();
    }
    static void TearDownTestSuite() {
        delete form;
        form = nullptr;
        delete app;
        app = nullptr;
    }
    void TearDown() override { SetShift(false); }
    static TWinControl* C(const char* name) { return form->Find(name); }
    static TWinControl* Focused() { return FindControl(GetFocus()); }
    // The key as the message loop offers it to the focused control.
    static intptr_t Press(uint32_t reflected, uintptr_t key, intptr_t keyData = 0) {
        return SendMessageA(GetFocus(), reflected, key, keyData);
    }
    static void SetShift(bool down) {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_SHIFT] = down ? 0x80 : 0;
        SetKeyboardState(keys);
    }
    static TApp* app;
    static TTabForm* form;
};

TApp* FocusKeyboardTest::app = nullptr;
TTabForm* FocusKeyboardTest::form = nullptr;

// Records the form's dialog keys and system commands, and keeps them from acting.
class TFormKeyLog {
public:
    explicit TFormKeyLog(TForm* form) : form_(form), previous_(form->WindowProc()) {
        form_->SetWindowProc([this](TMessage& m) {
            if (m.msg == FM_DIALOGKEY || m.msg == FM_APPSYSCOMMAND) {
                seen.push_back({m.msg, m.wParam});
                m.result = 1;
                return;
            }
            previous_(m);
        });
    }
    ~TFormKeyLog() { form_->SetWindowProc(previous_); }
    TFormKeyLog(const TFormKeyLog&) = delete;
    TFormKeyLog& operator=(const TFormKeyLog&) = delete;
    std::vector<std::pair<uint32_t, uintptr_t>> seen;

private:
    TForm* form_;
    TWndMethod previous_;
};

}  // namespace

TEST_F(FocusKeyboardTest, AnActivatedFormFocusesItsFirstEdit) {
    EXPECT_TRUE(form->Active());
    EXPECT_EQ(form->ActiveControl(), C("EditA"));
    EXPECT_EQ(Focused(), C("EditA"));
    EXPECT_EQ(app->ActiveForm(), form);
}

TEST_F(FocusKeyboardTest, TabWrapsFromTheLastTabStopAndSkipsADisabledGroup) {
    C("EditA")->SetFocus();
    ASSERT_EQ(Focused(), C("EditA"));
    const char* order[] = {"GroupEdit1", "GroupEdit2", "ButtonB", "ReadOnly", "EditC", "Yes", "No", "EditA"};
    for (const char* name : order) {
        EXPECT_NE(Press(RM_KEYDOWN, VK_TAB), 0);
        EXPECT_EQ(NameOf(Focused()), name);
    }
    SetShift(true);
    Press(RM_KEYDOWN, VK_TAB);
    EXPECT_EQ(NameOf(Focused()), "No");
    Press(RM_KEYDOWN, VK_TAB);
    EXPECT_EQ(NameOf(Focused()), "Yes");
    EXPECT_EQ(form->ActiveControl(), C("Yes"));
}

TEST_F(FocusKeyboardTest, AnArrowOnAButtonInAGroupStaysInTheGroup) {
    C("Yes")->SetFocus();
    ASSERT_EQ(Focused(), C("Yes"));
    std::vector<std::string> log;
    C("Choices")->OnExit = [&](TObject*) { log.push_back("exit Choices"); };
    Press(RM_KEYDOWN, VK_RIGHT);
    EXPECT_EQ(NameOf(Focused()), "No");
    Press(RM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(NameOf(Focused()), "Yes");
    Press(RM_KEYDOWN, VK_LEFT);
    EXPECT_EQ(NameOf(Focused()), "No");
    EXPECT_TRUE(log.empty());
    C("Choices")->OnExit = nullptr;
}

TEST_F(FocusKeyboardTest, TheActiveFormsActiveControlLeavesItsModesOnCancel) {
    C("EditC")->SetFocus();
    std::vector<intptr_t> cancels;
    TWinControl* edit = C("EditC");
    const TWndMethod previous = edit->WindowProc();
    edit->SetWindowProc([&](TMessage& m) {
        if (m.msg == FM_CANCELMODE) cancels.push_back(m.lParam);
        previous(m);
    });
    form->SendCancelMode(C("EditA"));
    edit->SetWindowProc(previous);
    EXPECT_EQ(cancels, std::vector<intptr_t>{reinterpret_cast<intptr_t>(C("EditA"))});
}

TEST_F(FocusKeyboardTest, AControlKeepsOnlyTheSpecialKeysItAsksFor) {
    auto* panel = new TDlgCodePanel(form);
    panel->SetBounds(220, 10, 40, 20);
    panel->SetParent(form);
    ASSERT_TRUE(panel->HandleAllocated());
    struct Case {
        uint32_t code;
        uintptr_t key;
        bool offered;
    };
    const Case cases[] = {
        {0, VK_ESCAPE, true},
        {DLGC_WANTALLKEYS, VK_ESCAPE, true},   // Esc reaches the form even when the control takes keys
        {DLGC_WANTALLKEYS, VK_RETURN, false},  // a multi-line edit keeps Enter
        {0, VK_RETURN, true},
        {DLGC_WANTTAB, VK_TAB, false},
        {0, VK_TAB, true},
        {DLGC_WANTARROWS, VK_LEFT, false},
        {0, VK_LEFT, true},
        {0, 'A', false},
    };
    TFormKeyLog keys(form);
    for (const Case& c : cases) {
        panel->code = c.code;
        keys.seen.clear();
        const intptr_t answer = SendMessageA(panel->Handle(), RM_KEYDOWN, c.key, 0);
        EXPECT_EQ(keys.seen.size(), c.offered ? 1u : 0u) << "key " << c.key << " code " << c.code;
        EXPECT_EQ(answer != 0, c.offered) << "key " << c.key << " code " << c.code;
    }
    delete panel;
}

namespace {

int gFocusThemeHandle = 0;

// Theme entries that say a theme is on and open every class.
TThemeApi ActiveFocusThemeApi() {
    TThemeApi api;
    api.module = &gFocusThemeHandle;
    api.OpenThemeData = [](void*, const wchar_t*) -> void* { return &gFocusThemeHandle; };
    api.CloseThemeData = [](void*) -> int32_t { return 0; };
    api.IsThemeActive = []() -> int32_t { return 1; };
    return api;
}

}  // namespace

// Without visual styles the form is told to show the focus rectangles on Tab and the arrows, and the
// accelerator underlines on Alt, each time. With them it is asked first, and told only what it hides
// (Alt then shows both).
TEST_F(FocusKeyboardTest, TabAndArrowsShowTheFocusRectanglesAndAltTheUnderlines) {
    const uintptr_t showFocus = MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS);
    const uintptr_t showAccel = MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL);
    struct Case {
        bool themed;
        intptr_t hidden;  // the form's answer to WM_QUERYUISTATE
        std::vector<uintptr_t> expected;
    };
    const Case cases[] = {
        {false, 0, {showFocus, showFocus, showAccel}},
        {true, UISF_HIDEFOCUS | UISF_HIDEACCEL, {showFocus, showFocus, showAccel, showFocus}},
        {true, UISF_HIDEFOCUS, {showFocus, showFocus}},
        {true, 0, {}},
    };
    for (const Case& c : cases) {
        TThemeServices services(c.themed ? ActiveFocusThemeApi() : TThemeApi(), true);
        TThemeServicesOverride themes(services);
        ASSERT_EQ(ThemeServices().IsEnabled(), c.themed);
        std::vector<uintptr_t> changes;
        const TWndMethod previous = form->WindowProc();
        form->SetWindowProc([&](TMessage& m) {
            if (m.msg == WM_QUERYUISTATE) {
                m.result = c.hidden;
                return;
            }
            if (m.msg == WM_CHANGEUISTATE) changes.push_back(m.wParam);
            previous(m);
        });
        C("EditA")->SetFocus();
        Press(RM_KEYDOWN, VK_TAB);
        Press(RM_KEYDOWN, VK_LEFT);
        Press(RM_SYSKEYDOWN, VK_MENU, 1 << 29);
        Press(RM_KEYDOWN, 'A');
        form->SetWindowProc(previous);
        EXPECT_EQ(changes, c.expected) << c.themed << " " << c.hidden;
    }
}

TEST_F(FocusKeyboardTest, AltSpaceIsLeftToWindowsAndAltLetterGoesToTheFormFirst) {
    auto* panel = new TDlgCodePanel(form);
    panel->accelerator = 'y';
    panel->SetBounds(220, 40, 40, 20);
    panel->SetParent(form);
    C("EditA")->SetFocus();
    EXPECT_EQ(Press(RM_SYSCHAR, ' ', 1 << 29), 0);
    EXPECT_EQ(Press(RM_SYSCHAR, 'y', 1 << 29), 1);
    EXPECT_EQ(Press(RM_SYSCHAR, 'q', 1 << 29), 0);
    // Alt with a letter nobody took arrives as a menu command, which the form sees before Windows.
    TFormKeyLog keys(form);
    SendMessageA(GetFocus(), WM_SYSCOMMAND, SC_KEYMENU, 'f');
    ASSERT_EQ(keys.seen.size(), 1u);
    EXPECT_EQ(keys.seen[0].first, FM_APPSYSCOMMAND);
    delete panel;
}

TEST_F(FocusKeyboardTest, KeysNobodyTookGoToTheHotKeysExceptEnterAndDelete) {
    static std::vector<uintptr_t> forwarded;
    forwarded.clear();
    TControlServices services = Answers<TControlServices>();
    services.forwardedKey = [](TWinControl*, TMessage& m) -> intptr_t {
        forwarded.push_back(m.wParam);
        return 1;
    };
    const TControlServices saved = Install<TControlServices>(services);
    auto* panel = new TDlgCodePanel(form);
    panel->code = DLGC_WANTALLKEYS;
    panel->SetBounds(220, 70, 40, 20);
    panel->SetParent(form);
    panel->SetForwardKeys(true);
    EXPECT_EQ(SendMessageA(panel->Handle(), RM_KEYDOWN, 'K', 0), 1);
    EXPECT_EQ(SendMessageA(panel->Handle(), RM_KEYDOWN, VK_RETURN, 0), 0);
    EXPECT_EQ(SendMessageA(panel->Handle(), RM_KEYDOWN, VK_DELETE, 0), 0);
    EXPECT_EQ(forwarded, std::vector<uintptr_t>{'K'});
    delete panel;
    Install<TControlServices>(saved);
}

TEST_F(FocusKeyboardTest, DisablingTheFocusedControlsGroupForgetsTheActiveControl) {
    C("GroupEdit1")->SetFocus();
    ASSERT_EQ(Focused(), C("GroupEdit1"));
    C("Group")->SetEnabled(false);
    EXPECT_EQ(form->ActiveControl(), nullptr);
    // Tab goes on from nothing: to the first tab stop that can take the focus.
    EXPECT_EQ(form->Perform(FM_DIALOGKEY, VK_TAB, 0), 1);
    EXPECT_EQ(NameOf(Focused()), "EditA");
    C("Group")->SetEnabled(true);
}
