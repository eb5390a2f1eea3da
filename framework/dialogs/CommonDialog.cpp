// TCommonDialog: task-modal running, the subclassed dialog window, and centring on the current screen.
#include <windows.h>

#include "framework/application/App.h"
#include "framework/forms/CurrentScreen.h"
#include "framework/FrameworkMessages.h"
#include "framework/base/UtilityWindow.h"
#include "framework/base/WndProcObject.h"
#include "framework/dialogs/CommonDialogs.h"

namespace {

// Set only while TaskModalDialog runs. It lets a hook that gets no object pointer reach the dialog
// it serves.
TCommonDialog* gCurrentDialog = nullptr;

bool MessageHookOf(void* data, TMessage& m) {
    return static_cast<TCommonDialog*>(data)->MessageHook(m);
}

}  // namespace

bool ClearPlaceholderName = false;

TCommonDialog* CurrentDialog() {
    return gCurrentDialog;
}

void CenterWindowOnScreen(HWND window) {
    RECT r{};
    if (!GetWindowRect(window, &r)) return;
    const TPoint32 origin = ScreenOrigin();
    // The origin is added because the current screen need not start at 0: with origin 1920, screen
    // width 1920 and a window 500 wide, left is 1920 + 1420 / 2 = 2630.
    const int left = origin.x + (ScreenWidth() - (r.right - r.left)) / 2;
    const int top = origin.y + (ScreenHeight() - (r.bottom - r.top)) / 2;
    SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
}

const TClassInfo& TCommonDialog::StaticClass() {
    static const TClassInfo info("TCommonDialog", &TComponent::StaticClass(), nullptr);
    return info;
}

TCommonDialog::TCommonDialog(TComponent* owner)
    : TComponent(owner), objectInstance_(CreateMethodProcedure<&TCommonDialog::WindowProcedure>(this)) {}

TCommonDialog::~TCommonDialog() {
    // A window still subclassed gets its own procedure back first; otherwise it would go on
    // calling objectInstance_ after that is freed below.
    if (handle_ && defWndProc_) SetWindowLongPtrA(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(defWndProc_));
    if (gCurrentDialog == this) gCurrentDialog = nullptr;
    FreeMethodProcedure(objectInstance_);
}

// Must run before DefaultHandler can do anything: until both fields are set, messages passed to it
// are dropped with the result unchanged.
void TCommonDialog::Subclass(HWND window) {
    handle_ = window;
    defWndProc_ = reinterpret_cast<void*>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(objectInstance_)));
}

void TCommonDialog::DefaultHandler(TMessage& m) {
    if (!handle_ || !defWndProc_) return;
    m.result = CallWindowProcA(reinterpret_cast<WNDPROC>(defWndProc_), handle_, m.msg, m.wParam, m.lParam);
}

// WM_INITDIALOG ends here and never reaches the window's own procedure. For WM_NCDESTROY the
// default handling comes first, because it still needs the two fields that are cleared afterwards.
void TCommonDialog::WindowProcedure(TMessage& m) {
    if (m.msg == WM_INITDIALOG) {
        DoShow();
        m.result = 0;
        return;
    }
    DefaultHandler(m);
    if (m.msg == WM_NCDESTROY) {
        // The window is gone: the next one is subclassed afresh.
        handle_ = nullptr;
        defWndProc_ = nullptr;
    }
}

bool TCommonDialog::MessageHook(TMessage&) {
    return false;
}

bool TCommonDialog::TaskModalDialog(const std::function<bool()>& dialogFunction) {
    // Read before the task's windows are disabled, since disabling them can change which window is
    // active.
    HWND active = GetActiveWindow();
    TTaskWindow* disabled = DisableTaskWindows(nullptr);
    TApp* app = Application();
    if (app) app->HookMainWindow(&MessageHookOf, this);
    // Kept so that a dialog run from within another one hands CurrentDialog() back to the outer
    // one when it ends.
    TCommonDialog* outer = gCurrentDialog;
    gCurrentDialog = this;
    bool result = false;
    try {
        result = dialogFunction();
    } catch (...) {
        // The same undoing as on the normal path, done before the exception travels on. The
        // windows are enabled before the activation, so that the earlier window can take input
        // again, and IsWindow covers one destroyed while the dialog was up.
        gCurrentDialog = outer;
        if (app) app->UnhookMainWindow(&MessageHookOf, this);
        EnableTaskWindows(disabled);
        if (active && IsWindow(active)) SetActiveWindow(active);
        throw;
    }
    gCurrentDialog = outer;
    if (app) app->UnhookMainWindow(&MessageHookOf, this);
    EnableTaskWindows(disabled);
    if (active && IsWindow(active)) SetActiveWindow(active);
    return result;
}
