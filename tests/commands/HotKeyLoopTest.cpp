// Keys through the real message loop: strokes sent as input reach a window whose key handler hands them to the
// manager, and their commands run. Also the system-wide hot keys as the system holds them.
#include <windows.h>

#include "CommandTestSupport.h"
#include "HotKeyTestSupport.h"
#include "commands/hotkeys/HotKeyInstall.h"
#include "commands/hotkeys/HotKeyManager.h"
#include "commands/hotkeys/HotKeyServices.h"
#include "framework/FrameworkMessages.h"

using cmdtest::CommandFixture;
using hktest::TManagerScope;

namespace {

LRESULT CALLBACK KeyWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_SYSCHAR: {
            TMessage message{msg, wParam, lParam, 0};
            if (HotKeyMessage(message)) return 0;
            break;
        }
        default: break;
    }
    return DefWindowProcA(window, msg, wParam, lParam);
}

INPUT Key(WORD key, bool up) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

// One window for the process: under Wine without a window manager, taking an activated window down waits
// two seconds, so it stays until the tests end.
HWND KeyWindow() {
    static HWND window = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = KeyWindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "VelmoranHotKeyLoopTest";
        RegisterClassA(&wc);
        return CreateWindowA(wc.lpszClassName, "keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                             nullptr, wc.hInstance, nullptr);
    }();
    return window;
}

class HotKeyLoopTest : public CommandFixture {
protected:
    void SetUp() override {
        CommandFixture::SetUp();
        window = KeyWindow();
        SetForegroundWindow(window);
        SetFocus(window);
        Pump();
    }
    // Runs the loop until the queue holds nothing more for a while (bounded: no time is asserted).
    void Pump() {
        for (int idle = 0, rounds = 0; idle < 20 && rounds < 2000; ++rounds) {
            MSG msg;
            if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                idle = 0;
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            } else {
                ++idle;
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            }
        }
    }
    void Send(std::initializer_list<INPUT> inputs) {
        std::vector<INPUT> list(inputs);
        SendInput(static_cast<UINT>(list.size()), list.data(), sizeof(INPUT));
        Pump();
    }

    TManagerScope scope;
    HWND window = nullptr;
};

}  // namespace

TEST_F(HotKeyLoopTest, StrokesSentAsInputRunTheirCommands) {
    ASSERT_EQ(window, GetFocus());
    Send({Key(VK_CONTROL, false), Key('K', false), Key('K', true), Key(VK_CONTROL, true), Key('Y', false),
          Key('Y', true)});
    EXPECT_EQ(std::vector<int32_t>{3280}, log.executed);
    log.executed.clear();
    Send({Key(VK_CONTROL, false), Key('N', false), Key('N', true), Key(VK_CONTROL, true)});
    EXPECT_EQ(std::vector<int32_t>{100}, log.executed);
    EXPECT_EQ(0u, HotKeyManager().Chord);
}

class SystemHotKeysTest : public CommandFixture {
protected:
    TManagerScope scope;
};

TEST_F(SystemHotKeysTest, SystemWideKeysFollowTheCommandsFirstKey) {
    THotKeyManager& m = HotKeyManager();
    // Ctrl+Shift+K, Q: a two-stroke key is registered as its first stroke
    m.StoreOverride(845, {HotKeyCode(5, 'K', 'Q'), HotKeyCode(4, 'F')});
    m.RegisterSystemHotKeys(kSystemWideCommands, 0);
    EXPECT_EQ(std::vector<int32_t>{845}, m.RegisteredIds);
    EXPECT_FALSE(RegisterHotKey(nullptr, 900, MOD_CONTROL | MOD_SHIFT, 'K'));  // taken by 845
    m.StoreOverride(845, {HotKeyCode(4, 'F')});
    m.RegisterSystemHotKeys(kSystemWideCommands, 0);  // releases first, then registers the new key
    EXPECT_TRUE(RegisterHotKey(nullptr, 900, MOD_CONTROL | MOD_SHIFT, 'K'));
    UnregisterHotKey(nullptr, 900);
    EXPECT_FALSE(RegisterHotKey(nullptr, 901, MOD_CONTROL, 'F'));
    m.UnregisterSystemHotKeys();
    EXPECT_TRUE(m.RegisteredIds.empty());
    EXPECT_TRUE(RegisterHotKey(nullptr, 901, MOD_CONTROL, 'F'));
    UnregisterHotKey(nullptr, 901);
    // a command without keys registers nothing
    m.StoreOverride(845, {});
    m.RegisterSystemHotKeys(kSystemWideCommands, 0);
    EXPECT_TRUE(m.RegisteredIds.empty());

    m.RegisterEscKey();
    m.RegisterEscKey();  // once only
    EXPECT_TRUE(m.EscRegistered);
    EXPECT_FALSE(RegisterHotKey(nullptr, 902, 0, VK_ESCAPE));
    m.UnregisterEscKey();
    EXPECT_FALSE(m.EscRegistered);
    EXPECT_TRUE(RegisterHotKey(nullptr, 902, 0, VK_ESCAPE));
    UnregisterHotKey(nullptr, 902);
}

// Esc is released from the window it was registered for, though the main window changed in between: a key left
// registered would take Esc from every program on the desktop.
HWND gMainWindow = nullptr;

TEST_F(SystemHotKeysTest, EscIsReleasedFromTheWindowItWasRegisteredFor) {
    THotKeyManager& m = HotKeyManager();
    const THotKeyServices saved = Answers<THotKeyServices>();
    THotKeyServices services = saved;
    services.mainWindow = [] { return static_cast<void*>(gMainWindow); };
    Install<THotKeyServices>(services);
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    for (const bool windowFirst : {false, true}) {
        gMainWindow = windowFirst ? window : nullptr;
        m.RegisterEscKey();
        EXPECT_FALSE(RegisterHotKey(nullptr, 902, 0, VK_ESCAPE)) << "registered, window first " << windowFirst;
        gMainWindow = windowFirst ? nullptr : window;
        m.UnregisterEscKey();
        const bool free = RegisterHotKey(nullptr, 902, 0, VK_ESCAPE);
        EXPECT_TRUE(free) << "released, window first " << windowFirst;
        if (free) UnregisterHotKey(nullptr, 902);
    }
    gMainWindow = nullptr;
    DestroyWindow(window);
    Install<THotKeyServices>(saved);
}
