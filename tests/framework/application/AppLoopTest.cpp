// The application object's message loop, run for real: posted messages to real windows, pumped by the
// program's own loop until idle. Typed characters keep their UTF-16 form, keys that the focused control
// answers are neither translated nor dispatched, the loop's own handler may take a message, WM_QUIT
// ends the loop, idle work runs once per empty queue and tracks the control under the mouse; the
// application window's hooks, colour messages, enabling and topmost windows; the cursor table.
#include <gtest/gtest.h>

#include <windows.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "framework/FormTestSupport.h"
#include "framework/FrameworkTestSupport.h"
#include "framework/application/App.h"
#include "framework/base/ControlServices.h"
#include "framework/base/UtilityWindow.h"

namespace {

class AppLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestClasses();
        app = std::make_unique<TApp>();
        ASSERT_EQ(Application(), app.get());
        panel = new TTestPanel(nullptr);
        panel->SetBounds(0, 0, 300, 200);
        panel->SetParentWindow(host.Handle());
        app->ProcessMessages();
    }
    void TearDown() override {
        delete panel;
        app->ProcessMessages();
        app.reset();
        SetCursorPos(1200, 1000);
    }
    TTestPanel* Child(int left, int top, int width, int height) {
        auto* child = new TTestPanel(nullptr);
        child->SetBounds(left, top, width, height);
        child->SetParent(panel);
        return child;
    }
    POINT ScreenPointOf(TControl* control, int x, int y) {
        const TPoint32 p = control->ClientToScreen({x, y});
        return {p.x, p.y};
    }
    THostWindow host;
    std::unique_ptr<TApp> app;
    TTestPanel* panel = nullptr;
};

LPARAM KeyData(UINT vk) {
    return 1 | (static_cast<LPARAM>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC)) << 16);
}

}  // namespace

TEST_F(AppLoopTest, ATypedCharacterKeepsItsUtf16Form) {
    struct Case {
        wchar_t typed;
    };
    const Case cases[] = {{0x0416}, {0x00E9}, {L'a'}, {0x20AC}};
    TMessageLog log(panel);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.typed));
        log.seen.clear();
        ASSERT_TRUE(PostMessageW(panel->Handle(), WM_CHAR, c.typed, 1));
        app->ProcessMessages();
        EXPECT_EQ(LastCharMessageW().message, static_cast<UINT>(WM_CHAR));
        EXPECT_EQ(LastCharMessageW().hwnd, panel->Handle());
        EXPECT_EQ(LastCharMessageW().wParam, static_cast<WPARAM>(c.typed));
        // The control itself hears the character in the ANSI code page, "?" when it has none there.
        char ansi = 0;
        WideCharToMultiByte(CP_ACP, 0, &c.typed, 1, &ansi, 1, "?", nullptr);
        const TSeen* got = log.Last(WM_CHAR);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(static_cast<uint8_t>(got->wParam), static_cast<uint8_t>(ansi));
    }
    // U+0416 is outside code page 1252, the one our texts are written for.
    if (GetACP() == 1252) {
        PostMessageW(panel->Handle(), WM_CHAR, 0x0416, 1);
        app->ProcessMessages();
        EXPECT_EQ(log.Last(WM_CHAR)->wParam, static_cast<WPARAM>('?'));
        EXPECT_EQ(LastCharMessageW().wParam, 0x0416u);
    }
}

TEST_F(AppLoopTest, AKeyTheFocusedControlAnswersIsNeitherTranslatedNorDispatched) {
    TTestPanel* child = Child(0, 0, 50, 50);
    TMessageLog log(child);
    child->reflectedAnswer = 1;
    PostMessageA(child->Handle(), WM_KEYDOWN, 'A', KeyData('A'));
    app->ProcessMessages();
    EXPECT_EQ(log.Count(RM_KEYDOWN), 1);
    EXPECT_EQ(log.Count(WM_KEYDOWN), 0);
    EXPECT_EQ(log.Count(WM_CHAR), 0);
    // A control that does not answer gets the key, and the character it was translated into.
    child->reflectedAnswer = 0;
    log.seen.clear();
    PostMessageA(child->Handle(), WM_KEYDOWN, 'A', KeyData('A'));
    app->ProcessMessages();
    EXPECT_EQ(log.Count(WM_KEYDOWN), 1);
    EXPECT_EQ(log.Count(RM_CHAR), 1);
    EXPECT_EQ(log.Count(WM_CHAR), 1);
    // While a window holds the mouse capture no key is offered: it is translated and dispatched.
    child->reflectedAnswer = 1;
    log.seen.clear();
    SetCapture(child->Handle());
    PostMessageA(child->Handle(), WM_KEYDOWN, 'A', KeyData('A'));
    app->ProcessMessages();
    ReleaseCapture();
    EXPECT_EQ(log.Count(RM_KEYDOWN), 0);
    EXPECT_EQ(log.Count(WM_KEYDOWN), 1);
}

TEST_F(AppLoopTest, TheLoopsHandlerSeesEachMessageFirstAndMayTakeIt) {
    TMessageLog log(panel);
    std::vector<UINT> offered;
    app->OnMessage = [&](MSG& msg, bool& handled) {
        offered.push_back(msg.message);
        handled = msg.message == WM_USER + 1;
    };
    PostMessageA(panel->Handle(), WM_USER + 1, 0, 0);
    PostMessageA(panel->Handle(), WM_USER + 2, 0, 0);
    app->ProcessMessages();
    EXPECT_EQ(offered, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
    EXPECT_EQ(log.Count(WM_USER + 1), 0);
    EXPECT_EQ(log.Count(WM_USER + 2), 1);
    // A key it takes is not even offered to the control.
    app->OnMessage = [](MSG& msg, bool& handled) { handled = msg.message == WM_KEYDOWN; };
    PostMessageA(panel->Handle(), WM_KEYDOWN, 'A', KeyData('A'));
    app->ProcessMessages();
    EXPECT_EQ(log.Count(RM_KEYDOWN), 0);
}

TEST_F(AppLoopTest, QuitEndsTheLoopWithoutIdleWork) {
    int idles = 0;
    app->OnIdle = [&](TObject* sender) {
        EXPECT_EQ(sender, app.get());
        ++idles;
    };
    TMessageLog log(panel);
    PostMessageA(panel->Handle(), WM_USER + 3, 0, 0);
    app->Terminate();
    app->Run();
    EXPECT_TRUE(app->Terminated());
    EXPECT_EQ(log.Count(WM_USER + 3), 1);
    EXPECT_EQ(idles, 0);
}

TEST_F(AppLoopTest, IdleWorkRunsOncePerEmptyQueue) {
    int idles = 0;
    app->OnIdle = [&](TObject*) {
        ++idles;
        // Something to wake the wait with.
        PostMessageA(panel->Handle(), WM_NULL, 0, 0);
    };
    PostMessageA(panel->Handle(), WM_USER + 4, 0, 0);
    app->HandleMessage();
    EXPECT_EQ(idles, 0);
    app->HandleMessage();  // the queue is empty: idle work, then the wait ends at the posted message
    EXPECT_EQ(idles, 1);
    app->HandleMessage();  // that message
    EXPECT_EQ(idles, 1);
    EXPECT_FALSE(app->Terminated());
}

TEST_F(AppLoopTest, TheControlUnderTheMouseHearsItEnterAndLeave) {
    TTestPanel* a = Child(10, 10, 80, 80);
    TTestPanel* b = Child(110, 10, 80, 80);
    TTestPanel* c = Child(210, 10, 80, 80);
    TMessageLog logA(a);
    TMessageLog logB(b);
    TMessageLog logPanel(panel);
    const POINT overA = ScreenPointOf(a, 40, 40);
    const POINT overB = ScreenPointOf(b, 40, 40);
    ASSERT_TRUE(SetCursorPos(overA.x, overA.y));
    app->Idle();
    EXPECT_EQ(app->MouseControl(), a);
    EXPECT_EQ(logA.Count(FM_MOUSEENTER), 1);
    // The notice reaches the parent with the control that passed it on.
    ASSERT_NE(logPanel.Last(FM_MOUSEENTER), nullptr);
    EXPECT_EQ(logPanel.Last(FM_MOUSEENTER)->lParam, reinterpret_cast<intptr_t>(a));
    // A to B: leave for A, enter for B.
    SetCursorPos(overB.x, overB.y);
    app->Idle();
    EXPECT_EQ(app->MouseControl(), b);
    EXPECT_EQ(logA.Count(FM_MOUSELEAVE), 1);
    EXPECT_EQ(logB.Count(FM_MOUSEENTER), 1);
    // Resting on B says nothing more.
    app->Idle();
    EXPECT_EQ(logB.Count(FM_MOUSEENTER), 1);
    // While a third control holds the capture, neither hears anything, though the mouse moved on.
    SetCapture(c->Handle());
    SetCursorPos(overA.x, overA.y);
    app->Idle();
    EXPECT_EQ(app->MouseControl(), a);
    EXPECT_EQ(logB.Count(FM_MOUSELEAVE), 0);
    EXPECT_EQ(logA.Count(FM_MOUSEENTER), 1);
    // The control that holds the capture hears its own leaving, the other nothing.
    SetCapture(a->Handle());
    SetCursorPos(overB.x, overB.y);
    app->Idle();
    ReleaseCapture();
    EXPECT_EQ(logA.Count(FM_MOUSELEAVE), 2);
    EXPECT_EQ(logB.Count(FM_MOUSEENTER), 1);
    // A freed control is forgotten.
    delete b;
    EXPECT_EQ(app->MouseControl(), nullptr);
}

TEST_F(AppLoopTest, AControlFreedByTheLeaveNoticeOfAnotherIsNotEntered) {
    TTestPanel* a = Child(10, 10, 80, 80);
    TTestPanel* b = Child(110, 10, 80, 80);
    const POINT overA = ScreenPointOf(a, 40, 40);
    const POINT overB = ScreenPointOf(b, 40, 40);
    SetCursorPos(overA.x, overA.y);
    app->Idle();
    ASSERT_EQ(app->MouseControl(), a);
    const TWndMethod previous = a->WindowProc();
    a->SetWindowProc([&](TMessage& m) {
        if (m.msg == FM_MOUSELEAVE && b) {
            delete b;
            b = nullptr;
        }
        previous(m);
    });
    SetCursorPos(overB.x, overB.y);
    app->Idle();
    EXPECT_EQ(b, nullptr);
    EXPECT_EQ(app->MouseControl(), nullptr);
    a->SetWindowProc(previous);
}

TEST_F(AppLoopTest, ForgottenControlsAreNoReferenceOfTheApplication) {
    TTestPanel* child = Child(0, 0, 20, 20);
    app->SetActiveControl(child);
    delete child;
    EXPECT_EQ(app->ActiveControl(), nullptr);
    RegisterFormTestClasses();
    TForm* form = NewQuietForm();
    app->SetMainForm(form);
    app->SetActiveForm(form);
    app->SetActivatedForm(form);
    delete form;
    EXPECT_EQ(app->MainForm(), nullptr);
    EXPECT_EQ(app->ActiveForm(), nullptr);
    EXPECT_EQ(app->ActivatedForm(), nullptr);
    // Without an application object a freed control troubles nobody.
    TTestPanel* other = Child(0, 0, 20, 20);
    app.reset();
    EXPECT_FALSE(static_cast<bool>(Answers<TControlServices>().controlDestroyed));
    delete other;
    app = std::make_unique<TApp>();
}

TEST_F(AppLoopTest, HooksSeeTheApplicationWindowsMessagesFirst) {
    struct THookLog {
        std::vector<UINT> seen;
        bool take = false;
    };
    THookLog first;
    THookLog second;
    const TWindowHookProc proc = [](void* data, TMessage& m) {
        auto* log = static_cast<THookLog*>(data);
        log->seen.push_back(m.msg);
        if (log->take) m.result = 7;
        return log->take;
    };
    app->HookMainWindow(proc, &first);
    app->HookMainWindow(proc, &second);
    // The first saw the second one's arrival.
    EXPECT_EQ(first.seen, std::vector<UINT>{FM_WINDOWHOOK});
    first.seen.clear();
    EXPECT_EQ(SendMessageA(app->Handle(), WM_USER + 9, 0, 0), 0);
    EXPECT_EQ(first.seen, std::vector<UINT>{WM_USER + 9});
    EXPECT_EQ(second.seen, std::vector<UINT>{WM_USER + 9});
    // The first hook that takes the message ends the handling.
    first.take = true;
    EXPECT_EQ(SendMessageA(app->Handle(), WM_USER + 9, 0, 0), 7);
    EXPECT_EQ(second.seen.size(), 1u);
    first.take = false;
    app->UnhookMainWindow(proc, &first);
    first.seen.clear();
    second.seen.clear();
    SendMessageA(app->Handle(), WM_USER + 9, 0, 0);
    EXPECT_TRUE(first.seen.empty());
    EXPECT_EQ(second.seen, std::vector<UINT>{WM_USER + 9});
    app->UnhookMainWindow(proc, &second);
}

TEST_F(AppLoopTest, TheApplicationWindowPassesColourMessagesToTheirControl) {
    TTestPanel* child = Child(0, 0, 20, 20);
    child->reflectedAnswer = 42;
    HDC dc = GetDC(child->Handle());
    EXPECT_EQ(SendMessageA(app->Handle(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                           reinterpret_cast<LPARAM>(child->Handle())),
              42);
    ReleaseDC(child->Handle(), dc);
    ASSERT_FALSE(child->reflected.empty());
    EXPECT_EQ(child->reflected.back(), REFLECTED_BASE + WM_CTLCOLOREDIT);
}

TEST_F(AppLoopTest, DisablingTheApplicationWindowDisablesTheOthersUntilItIsEnabled) {
    THostWindow other(100, 100);
    ASSERT_TRUE(IsWindowEnabled(other.Handle()));
    EnableWindow(app->Handle(), FALSE);
    EXPECT_FALSE(IsWindowEnabled(other.Handle()));
    EXPECT_FALSE(IsWindowEnabled(host.Handle()));
    EnableWindow(app->Handle(), TRUE);
    EXPECT_TRUE(IsWindowEnabled(other.Handle()));
    EXPECT_TRUE(IsWindowEnabled(host.Handle()));
}

TEST_F(AppLoopTest, TopmostWindowsLoseTheFlagUntilTheOutermostRestore) {
    auto makeOwned = [&](DWORD exStyle) {
        HWND w = CreateWindowExA(exStyle, "VelmoranTestHost", "", WS_POPUP, 500, 500, 50, 50, app->Handle(), nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ShowWindow(w, SW_SHOWNA);
        return w;
    };
    auto topmost = [](HWND w) { return (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
    HWND floating = makeOwned(WS_EX_TOPMOST);
    HWND hidden = CreateWindowExA(WS_EX_TOPMOST, "VelmoranTestHost", "", WS_POPUP, 500, 500, 50, 50, app->Handle(),
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    HWND normal = makeOwned(0);
    ASSERT_TRUE(topmost(floating));
    app->NormalizeTopMosts(false);
    EXPECT_FALSE(topmost(floating));
    EXPECT_TRUE(topmost(hidden));  // hidden ones only when asked for
    app->NormalizeTopMosts(true);  // nested: nothing more happens
    EXPECT_TRUE(topmost(hidden));
    app->RestoreTopMosts();
    EXPECT_FALSE(topmost(floating));
    app->RestoreTopMosts();
    EXPECT_TRUE(topmost(floating));
    EXPECT_FALSE(topmost(normal));
    // A restore without a normalisation changes nothing.
    app->RestoreTopMosts();
    EXPECT_TRUE(topmost(floating));
    app->NormalizeTopMosts(true);
    EXPECT_FALSE(topmost(hidden));
    app->RestoreTopMosts();
    EXPECT_TRUE(topmost(hidden));
    DestroyWindow(floating);
    DestroyWindow(hidden);
    DestroyWindow(normal);
}

TEST_F(AppLoopTest, TheCursorTableLoadsSystemCursorsAndRefusesUnknownIndices) {
    struct Case {
        int32_t index;
        LPCSTR systemCursor;  // nil: no cursor
    };
    const Case cases[] = {
        {1, IDC_ARROW},  {2, IDC_SIZENESW}, {3, IDC_SIZENS}, {4, IDC_SIZENWSE}, {5, IDC_SIZEWE}, {6, IDC_WAIT},
        {7, IDC_NO},     {9, IDC_IBEAM},    {20, IDC_HAND},  {0, nullptr},      {-1, nullptr},  {64, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        HCURSOR expected = c.systemCursor ? LoadCursorA(nullptr, c.systemCursor) : nullptr;
        EXPECT_EQ(app->GetCursorHandle(c.index), expected);
    }
    // Kept after the first load; the controls get the table through their services.
    EXPECT_EQ(app->GetCursorHandle(9), app->GetCursorHandle(9));
    ASSERT_TRUE(static_cast<bool>(Answers<TControlServices>().cursorHandle));
    EXPECT_EQ(Answers<TControlServices>().cursorHandle(5), LoadCursorA(nullptr, IDC_SIZEWE));
}

TEST_F(AppLoopTest, TheApplicationWindowIsTheOneOtherPartsAddress) {
    ASSERT_NE(app->Handle(), nullptr);
    EXPECT_EQ(ApplicationWindow(), app->Handle());
    char cls[32] = {};
    GetClassNameA(app->Handle(), cls, sizeof cls);
    EXPECT_STREQ(cls, "TApp");
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(app->Handle(), GWL_STYLE)) & ~WS_VISIBLE, 0x84CA0000u);
    EXPECT_FALSE(IsWindowVisible(app->Handle()));
    EXPECT_TRUE(app->Active());
    // A second application object is not the application.
    {
        TApp second;
        EXPECT_EQ(Application(), app.get());
    }
    EXPECT_EQ(ApplicationWindow(), app->Handle());
    app.reset();
    EXPECT_EQ(Application(), nullptr);
    EXPECT_EQ(ApplicationWindow(), nullptr);
    app = std::make_unique<TApp>();
}

// ---------------------------------------------------------------- the loop with forms

namespace {

// The state of the keyboard as GetKeyState reports it, for the length of a scope.
class TKeysHeld {
public:
    explicit TKeysHeld(std::initializer_list<int> keys) {
        GetKeyboardState(saved_);
        BYTE state[256] = {};
        for (int k : keys) state[k] = 0x80;
        SetKeyboardState(state);
    }
    ~TKeysHeld() { SetKeyboardState(saved_); }
    TKeysHeld(const TKeysHeld&) = delete;
    TKeysHeld& operator=(const TKeysHeld&) = delete;

private:
    BYTE saved_[256] = {};
};

// One MDI frame with one child for the whole suite: under Wine without a window manager, freeing an
// MDI child that showed (it has a frame) takes two seconds.
class AppFormsLoopTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterFormTestClasses();
        app = new TApp();
        main = NewQuietForm();
        main->SetFormStyle(fsMDIForm);
        app->SetMainForm(main);
        main->GetHandle();
        child = new TForm(nullptr);
        child->SetFormStyle(fsMDIChild);
    }
    static void TearDownTestSuite() {
        delete child;
        delete main;
        app->ProcessMessages();
        delete app;
    }
    void SetUp() override {
        ASSERT_NE(main->ClientHandle(), nullptr);
        ASSERT_TRUE(child->HandleAllocated());
        ASSERT_EQ(GetParent(child->Handle()), main->ClientHandle());
        app->SetMainForm(main);
        app->SetActiveForm(child);
        app->ProcessMessages();
    }
    void TearDown() override { SetToolbarsCustomizing(false); }
    // Posts the key to the window and runs the loop; the logs tell what became of it.
    static void Press(HWND window, UINT vk) {
        PostMessageA(window, WM_KEYDOWN, vk, KeyData(vk));
        app->ProcessMessages();
    }
    static TApp* app;
    static TForm* main;
    static TForm* child;
};

TApp* AppFormsLoopTest::app = nullptr;
TForm* AppFormsLoopTest::main = nullptr;
TForm* AppFormsLoopTest::child = nullptr;

int SysCommands(const TMessageLog& log, uintptr_t command) {
    int n = 0;
    for (const TSeen& s : log.seen) n += s.msg == WM_SYSCOMMAND && (s.wParam & 0xFFF0) == command;
    return n;
}

}  // namespace

TEST_F(AppFormsLoopTest, CtrlTabInAnMdiChildIsAnMdiAcceleratorAndCtrlShiftTabIsNot) {
    struct Case {
        const char* name;
        std::initializer_list<int> held;
        bool customizing;
        bool childActive;
        bool taken;
    };
    const Case cases[] = {
        {"Ctrl+Tab", {VK_CONTROL}, false, true, true},
        {"Ctrl+Shift+Tab", {VK_CONTROL, VK_SHIFT}, false, true, false},
        {"Ctrl+Tab while toolbars are customised", {VK_CONTROL}, true, true, false},
        {"Ctrl+Tab without an active MDI child", {VK_CONTROL}, false, false, false},
        {"Tab", {}, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMessageLog log(child);
        SetToolbarsCustomizing(c.customizing);
        app->SetActiveForm(c.childActive ? child : main);
        {
            TKeysHeld keys(c.held);
            Press(child->Handle(), VK_TAB);
        }
        const int switched = SysCommands(log, SC_NEXTWINDOW) + SysCommands(log, SC_PREVWINDOW);
        EXPECT_EQ(switched, c.taken ? 1 : 0);
        EXPECT_EQ(log.Count(RM_KEYDOWN), c.taken ? 0 : 1);
    }
}

TEST_F(AppFormsLoopTest, AKeyForTheMdiClientIsOfferedToTheMainForm) {
    TMessageLog log(main);
    Press(main->ClientHandle(), 'A');
    EXPECT_EQ(log.Count(RM_KEYDOWN), 1);
}

TEST_F(AppFormsLoopTest, WithoutAnMdiFrameNoKeyIsAnMdiAccelerator) {
    TForm* plain = NewQuietForm();
    app->SetMainForm(plain);
    TMessageLog log(child);
    {
        TKeysHeld keys({VK_CONTROL});
        Press(child->Handle(), VK_TAB);
    }
    EXPECT_EQ(SysCommands(log, SC_NEXTWINDOW) + SysCommands(log, SC_PREVWINDOW), 0);
    app->SetMainForm(main);
    delete plain;
}

TEST_F(AppLoopTest, ClosingTheApplicationWindowClosesTheMainFormAndEndsTheLoop) {
    RegisterFormTestClasses();
    TForm* main = NewQuietForm();
    app->SetMainForm(main);
    SendMessageA(app->Handle(), WM_CLOSE, 0, 0);
    app->ProcessMessages();
    EXPECT_TRUE(app->Terminated());
    // A freed main form is forgotten, and closing the application window then does nothing.
    delete main;
    EXPECT_EQ(app->MainForm(), nullptr);
    app = std::make_unique<TApp>();
    SendMessageA(app->Handle(), WM_CLOSE, 0, 0);
    app->ProcessMessages();
    EXPECT_FALSE(app->Terminated());
}

// The application window has a frame: under Wine without a window manager each hiding of it takes
// two seconds, so it hides only once here.
TEST_F(AppLoopTest, TheApplicationWindowShowsWhileAFormIsVisible) {
    RegisterFormTestClasses();
    EXPECT_FALSE(IsWindowVisible(app->Handle()));
    TForm* first = NewQuietForm();
    TForm* second = NewQuietForm();
    EXPECT_FALSE(IsWindowVisible(app->Handle()));
    first->SetVisible(true);
    EXPECT_TRUE(IsWindowVisible(app->Handle()));
    second->SetVisible(true);
    first->SetVisible(false);
    EXPECT_TRUE(IsWindowVisible(app->Handle()));
    // The last visible form going hides it.
    delete second;
    EXPECT_FALSE(IsWindowVisible(app->Handle()));
    delete first;
}

// A floating window above a form of the application, both owned by the application window.
TEST_F(AppLoopTest, TheApplicationFollowsItsActivation) {
    HWND floating = CreateWindowExA(WS_EX_TOPMOST, "VelmoranTestHost", "", WS_POPUP, 500, 500, 50, 50,
                                    app->Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
    HWND form = CreateWindowExA(0, "VelmoranTestHost", "", WS_POPUP, 500, 500, 50, 50, app->Handle(), nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    ShowWindow(floating, SW_SHOWNA);
    ShowWindow(form, SW_SHOWNA);
    std::vector<UINT> notices;
    app->OnMessage = [&](MSG& msg, bool&) {
        if (msg.hwnd == app->Handle() && (msg.message == FM_ACTIVATE || msg.message == FM_DEACTIVATE))
            notices.push_back(msg.message);
    };
    SendMessageA(app->Handle(), WM_ACTIVATEAPP, FALSE, 0);
    app->ProcessMessages();
    EXPECT_FALSE(app->Active());
    EXPECT_FALSE(GetWindowLongA(floating, GWL_EXSTYLE) & WS_EX_TOPMOST);
    SendMessageA(app->Handle(), WM_ACTIVATEAPP, TRUE, 0);
    app->ProcessMessages();
    EXPECT_TRUE(app->Active());
    EXPECT_TRUE(GetWindowLongA(floating, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(notices, (std::vector<UINT>{FM_DEACTIVATE, FM_ACTIVATE}));
    // Once the loop has ended, the application no longer follows.
    app->Terminate();
    app->ProcessMessages();
    SendMessageA(app->Handle(), WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_TRUE(app->Active());
    DestroyWindow(floating);
    DestroyWindow(form);
}

// The main form takes the focus for the command, so it is activated: under Wine without a window
// manager, freeing it then takes two seconds.
TEST_F(AppLoopTest, ASystemCommandOfAFormWithoutAMenuRunsOnTheMainForm) {
    RegisterFormTestClasses();
    TForm* main = NewQuietForm();
    main->SetBounds(600, 400, 100, 80);
    app->FormList().Remove(main);  // the application window need not show for it
    main->SetVisible(true);
    app->SetMainForm(main);
    constexpr WPARAM kCommand = 0xF1F0;  // no command of the system's: nothing else happens
    bool focusMessagesDuring = true;
    HWND focusDuring = nullptr;
    int commands = 0;
    const TWndMethod previous = main->WindowProc();
    main->SetWindowProc([&](TMessage& m) {
        if (m.msg == WM_SYSCOMMAND && m.wParam == kCommand) {
            ++commands;
            focusMessagesDuring = FocusMessagesEnabled();
            focusDuring = GetFocus();
        }
        previous(m);
    });
    EXPECT_EQ(SendMessageA(app->Handle(), FM_APPSYSCOMMAND, kCommand, 0), 1);
    EXPECT_EQ(commands, 1);
    EXPECT_FALSE(focusMessagesDuring);
    EXPECT_EQ(focusDuring, main->Handle());
    EXPECT_TRUE(FocusMessagesEnabled());
    // A main form that is disabled does not take it.
    EnableWindow(main->Handle(), FALSE);
    EXPECT_EQ(SendMessageA(app->Handle(), FM_APPSYSCOMMAND, kCommand, 0), 0);
    EXPECT_EQ(commands, 1);
    main->SetWindowProc(previous);
    app->SetMainForm(nullptr);
    delete main;
}
