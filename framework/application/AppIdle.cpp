// TApp: the idle work of the loop: mouse-enter and mouse-leave for the control under the mouse, the
// hint cancelled when no control is there, the program's idle handler and the queued message boxes.
#include <windows.h>

#include <exception>

#include "framework/application/App.h"
#include "framework/base/Control.h"
#include "framework/base/WinControl.h"
#include "framework/msgbox/MessageBox.h"

namespace {

// A control that another control's capture keeps from the mouse hears nothing.
bool MayNotify(TControl* control, TControl* capture) {
    return control && (!capture || capture == control);
}

}  // namespace

// Either notice may free controls: the new control is watched across the leave notice, and the
// application forgets any control freed meanwhile (ControlDestroyed). A notice handler that raises is
// reported like the handler of a dispatched message, and the idle work goes on.
void TApp::Idle() {
    try {
        POINT p = {0, 0};
        TControl* control = nullptr;
        if (GetCursorPos(&p)) control = FindControlAtPos({p.x, p.y}, true);
        TControl* capture = GetCaptureControl();
        if (control != mouseControl_) {
            TControlLifeGuard guard(control);
            if (MayNotify(mouseControl_, capture)) mouseControl_->Perform(FM_MOUSELEAVE, 0, 0);
            mouseControl_ = guard.Alive() ? control : nullptr;
            if (MayNotify(mouseControl_, capture)) mouseControl_->Perform(FM_MOUSEENTER, 0, 0);
        }
    } catch (...) {
        HandleException(this);
    }
    if (!mouseControl_) CancelHint();
    if (OnIdle) {
        try {
            OnIdle(this);
        } catch (const std::exception&) {
            HandleException(this);
        }
    }
    // Boxes that code inside layout or painting could not show at once.
    try {
        ShowQueuedMsgBox();
    } catch (const std::exception&) {
        HandleException(this);
    }
}
