// TApp: the message loop. Each message is peeked in its UTF-16 form first, offered to the loop's
// handler, the hints, the MDI accelerators and the focused control, and translated and dispatched only
// when none of them took it.
#include <windows.h>

#include "foundation/runtime/PendingException.h"
#include "framework/application/App.h"
#include "framework/application/AppInternal.h"
#include "framework/base/KeyReflection.h"

namespace {

MSG gLastCharMessageW = {};
bool gToolbarsCustomizing = false;

bool KeyHeld(int key) {
    return GetKeyState(key) < 0;
}

}  // namespace

const tagMSG& LastCharMessageW() {
    return gLastCharMessageW;
}

bool ToolbarsCustomizing() {
    return gToolbarsCustomizing;
}

void SetToolbarsCustomizing(bool on) {
    gToolbarsCustomizing = on;
}

// The 8-bit form of a character outside the ANSI code page is "?": the UTF-16 form is looked at
// before the message is taken, and kept for the document window. A message for a UTF-16 window (the
// UTF-16 controls) is taken and dispatched in its UTF-16 form, so that such a character reaches it
// intact. Whatever handled the message, an exception a callback stored meanwhile is reported before
// the next message.
bool TApp::ProcessMessage() {
    MSG msg;
    const bool peeked = PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    if (peeked && msg.message == WM_CHAR) gLastCharMessageW = msg;
    const bool wide = peeked && msg.hwnd && IsWindowUnicode(msg.hwnd);
    if (!(wide ? PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) : PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))) {
        ReportPendingException();
        return false;
    }
    if (msg.message == WM_QUIT) {
        terminated_ = true;
        return true;
    }
    try {
        bool handled = false;
        if (OnMessage) OnMessage(msg, handled);
        IsHintMsg(msg);
        if (!handled && !IsMDIMsg(msg) && !IsKeyMsg(msg)) {
            TranslateMessage(&msg);
            if (wide) {
                DispatchMessageW(&msg);
            } else {
                DispatchMessageA(&msg);
            }
        }
        RethrowPendingException();
    } catch (...) {
        HandleException(this);
    }
    return true;
}

void TApp::ReportPendingException() {
    try {
        RethrowPendingException();
    } catch (...) {
        HandleException(this);
    }
}

void TApp::ProcessMessages() {
    while (ProcessMessage()) {
    }
}

// The idle work runs once each time the queue becomes empty, then the thread sleeps until a message
// arrives; WM_QUIT returns at once, without idle work. What a callback stored during the idle work is
// reported before the sleep, not after the next message.
void TApp::HandleMessage() {
    if (ProcessMessage()) return;
    Idle();
    ReportPendingException();
    if (!terminated_) WaitMessage();
}

void TApp::Run() {
    while (!terminated_) HandleMessage();
}

void TApp::Terminate() {
    PostQuitMessage(0);
}

// Ctrl+Shift+Tab stays with the document window (it moves between its panes); Ctrl+Tab and the other
// MDI keys move between the document windows.
bool TApp::IsMDIMsg(const tagMSG& msg) {
    if (!IsMDIFrame(mainForm_) || !IsMDIChild(activeForm_) || ToolbarsCustomizing()) return false;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && KeyHeld(VK_SHIFT) && KeyHeld(VK_CONTROL) &&
        !KeyHeld(VK_MENU))
        return false;
    HWND client = MDIClientWindow(mainForm_);
    return client && TranslateMDISysAccel(client, const_cast<MSG*>(&msg)) != 0;
}

// A key for the MDI client is offered to the main form, which owns the client's keys.
bool TApp::IsKeyMsg(const tagMSG& msg) {
    HWND target = msg.hwnd;
    if (mainForm_ && target && target == MDIClientWindow(mainForm_)) target = FormWindow(mainForm_);
    return ReflectKeyMessage(target, msg.message, msg.wParam, msg.lParam);
}
