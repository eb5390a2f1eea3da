// TForm: modal showing. Every other window of the thread is disabled while the form runs the
// application's message loop; the windows it disabled, and only those, are enabled again when it ends,
// so nested modal forms each give back exactly what they took.
#include <windows.h>

#include "foundation/runtime/PendingException.h"
#include "foundation/program/WinAdditions.h"
#include "framework/application/App.h"
#include "framework/interaction/DragObject.h"
#include "framework/forms/Form.h"
#include "framework/forms/FormInternal.h"
#include "framework/base/KeyReflection.h"
#include "framework/base/UtilityWindow.h"

namespace {

// One step of the message loop when the program has no application object (tests, early start-up):
// a message is taken, offered to its control as a reflected key, translated and dispatched, and an
// exception a window procedure stored is raised here; an empty queue waits for the next message.
// WM_QUIT is put back, so the loop that owns the program still sees it, and ends the modal loop that
// took it: only that loop, not every later one, since the owner may take the quit and carry on.
bool PumpOneMessage() {
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        WaitMessage();
        return false;
    }
    if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return true;
    }
    if (!ReflectKeyMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    RethrowPendingException();
    return false;
}

// Whether the pump took a quit; an application's loop says so by its Terminated state instead.
bool HandleOneMessage() {
    if (TApp* app = Application()) {
        app->HandleMessage();
        return false;
    }
    return PumpOneMessage();
}

// Undoes the modal state on every way out of the loop, in this order: the form hides, the windows it
// disabled are enabled, the activated form is taken back from the stack, the window that was active
// is activated again, the focus count is restored and the modal flag cleared. A form freed inside its
// own loop is not touched again.
class TModalState {
public:
    TModalState(TForm& form, uint8_t& flags) : form_(form), flags_(flags), alive_(&form) {
        flags_ |= TForm::kModal;
        activeWindow_ = GetActiveWindow();
        focusCount_ = FocusCount();
        PushActivatedForm(AppActivatedForm());
        SetAppActivatedForm(&form);
        try {
            disabled_ = DisableTaskWindows(form.HandleAllocated() ? form.Handle() : nullptr);
        } catch (...) {
            SetAppActivatedForm(PopActivatedForm());
            flags_ &= static_cast<uint8_t>(~TForm::kModal);
            throw;
        }
    }
    ~TModalState() {
        if (alive_.Alive()) GuardCallback([&] { form_.SetVisible(false); });
        EnableTaskWindows(disabled_);
        SetAppActivatedForm(PopActivatedForm());
        if (activeWindow_ && IsWindow(activeWindow_)) SetActiveWindow(activeWindow_);
        SetFocusCount(focusCount_);
        if (alive_.Alive()) flags_ &= static_cast<uint8_t>(~TForm::kModal);
    }
    TModalState(const TModalState&) = delete;
    TModalState& operator=(const TModalState&) = delete;
    bool FormAlive() const { return alive_.Alive(); }
    // The form's window stopped being the active one: the old window is not activated again.
    void ForgetActiveWindow() { activeWindow_ = nullptr; }

private:
    TForm& form_;
    uint8_t& flags_;
    TControlLifeGuard alive_;
    HWND activeWindow_ = nullptr;
    uint32_t focusCount_ = 0;
    TTaskWindow* disabled_ = nullptr;
};

}  // namespace

bool ProgramEnding() {
    const TApp* app = Application();
    return app && app->Terminated();
}

// A form already in its modal loop is not shown modally again: a nested loop on the same form would
// leave the outer one with its flags and disabled windows undone.
int TForm::ShowModal() {
    if (formFlags_ & kModal) return mrCancel;
    const bool snap = GetSnapToDefaultButton();
    CancelDrag();
    if (HWND capture = GetCapture()) {
        SendMessageA(capture, WM_CANCELMODE, 0, 0);
        ReleaseCapture();
    }
    TModalState state(*this, formFlags_);
    Show();
    Perform(FM_ACTIVATE, 0, 0);
    modalResult_ = mrNone;
    if (snap) MoveCursorToDefaultButton(this);
    do {
        const bool quitTaken = HandleOneMessage();
        if (!state.FormAlive()) return mrCancel;
        if (quitTaken || ProgramEnding()) {
            modalResult_ = mrCancel;
        } else if (modalResult_ != mrNone) {
            CloseModal();
        }
    } while (modalResult_ == mrNone);
    Perform(FM_DEACTIVATE, 0, 0);
    if (!HandleAllocated() || GetActiveWindow() != Handle()) state.ForgetActiveWindow();
    return modalResult_;
}

// The close query and OnClose decide: no action keeps the form open, freeing releases it with its
// result standing, hiding and minimising end the loop. An exception in the handlers keeps the form
// open and is reported.
void TForm::CloseModal() {
    try {
        TCloseAction action = caNone;
        if (CloseQuery()) {
            action = caHide;
            if (OnClose) OnClose(this, action);
        }
        switch (action) {
            case caNone: modalResult_ = mrNone; break;
            case caFree: Release(); break;
            default: break;
        }
    } catch (...) {
        modalResult_ = mrNone;
        ReportFormException(this);
    }
}

// ---------------------------------------------------------------- default button

namespace {

TWinControl* FindDefaultButton(TWinControl* control) {
    for (int i = control->WindowedCount(); i-- > 0;) {
        TWinControl* child = control->Windowed(i);
        if (child->HandleAllocated() && (child->Perform(WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) return child;
        if (TWinControl* inner = FindDefaultButton(child)) return inner;
    }
    return nullptr;
}

}  // namespace

bool MoveCursorToDefaultButton(TWinControl* control) {
    if (!control) return false;
    TWinControl* button = FindDefaultButton(control);
    if (!button) return false;
    const TPoint32 centre = button->ClientToScreen({button->Width() / 2, button->Height() / 2});
    SetCursorPos(centre.x, centre.y);
    return true;
}
