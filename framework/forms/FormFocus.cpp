// TForm: the focus change (FM_EXIT and FM_ENTER along the way, activation of the form), the active
// control, activation by Windows, cancel mode, the key preview and the dialog keys Tab and arrows.
#include <windows.h>

#include "framework/application/App.h"
#include "framework/forms/Form.h"
#include "framework/forms/FormInternal.h"
#include "framework/interaction/ShiftState.h"
#include "framework/base/UtilityWindow.h"

namespace {

// Sets a control state bit for the length of a scope; the bit is cleared again only while the
// control lives.
class TFocusingScope {
public:
    explicit TFocusingScope(TWinControl* control) : control_(control), guard_(control) {
        control_->SetControlState(control_->ControlState() | csFocusing);
    }
    ~TFocusingScope() {
        if (guard_.Alive()) control_->SetControlState(control_->ControlState() & static_cast<uint16_t>(~csFocusing));
    }
    TFocusingScope(const TFocusingScope&) = delete;
    TFocusingScope& operator=(const TFocusingScope&) = delete;

private:
    TWinControl* control_;
    TControlLifeGuard guard_;
};

}  // namespace

// A control with a window hears it through the window, so an exception in its handler stays on that
// side of the window procedure; one without a window hears it directly.
bool TForm::SendFocusMessage(TWinControl* control, uint32_t message) {
    if (control->HandleAllocated()) return SendFocusNotice(control->Handle(), message);
    const uint32_t before = FocusCount();
    control->Perform(message, 0, 0);
    return FocusCount() == before;
}

// The focus change of a control of this form (its WM_SETFOCUS). Each notice may start another focus
// change; then this one gives up (answers false) and the newer one stands. The walk goes up from the
// control that had the focus to the nearest control containing the new one, then down to it.
bool TForm::SetFocusedControl(TWinControl* control) {
    if (!control) return false;
    IncrementFocusCount();
    activeControl_ = control != this ? control : nullptr;
    RecordFocus(control, this);
    MoveAppFormToFront(this);
    if (control->ControlState() & csFocusing) return false;
    TFocusingScope focusing(control);
    TControlLifeGuard alive(control);
    if (AppActivatedForm() != this) {
        if (TForm* previous = AppActivatedForm()) {
            SetAppActivatedForm(nullptr);
            if (!SendFocusMessage(previous, FM_DEACTIVATE)) return false;
        }
        SetAppActivatedForm(this);
        if (!SendFocusMessage(this, FM_ACTIVATE)) return false;
    }
    if (!alive.Alive() || !ContainsControl(control)) return alive.Alive();
    TWinControl* focused = FocusedControl();
    if (focused == control) return true;
    while (focused && !focused->ContainsControl(control)) {
        TWinControl* leaving = focused;
        focused = leaving->Parent();
        focusedControl_ = focused;
        if (!SendFocusMessage(leaving, FM_EXIT) || !alive.Alive()) return false;
        focused = FocusedControl();
    }
    while (focused != control) {
        TWinControl* step = control;
        while (step->Parent() && step->Parent() != focused) step = step->Parent();
        if (!step->Parent()) break;  // the control left the form meanwhile
        focusedControl_ = step;
        focused = step;
        if (!SendFocusMessage(step, FM_ENTER) || !alive.Alive()) return false;
        focused = FocusedControl();
    }
    Perform(FM_FOCUSCHANGED, 0, reinterpret_cast<intptr_t>(control));
    return true;
}

void TForm::SetActiveControl(TWinControl* control) {
    if (control == activeControl_) return;
    activeControl_ = control;
    if (!IsLoading() && active_) FocusActiveControl();
}

void TForm::FocusActiveControl() {
    TWinControl* target = activeControl_ ? activeControl_ : this;
    const HWND window = target->GetHandle();
    if (!window) return;
    ::SetFocus(window);
    if (GetFocus() == window) target->Perform(FM_UIACTIVATE, 0, 0);
}

void TForm::FocusControl(TWinControl* control) {
    const bool wasActive = active_;
    SetActiveControl(control);
    if (!wasActive) SetFocus();
}

void TForm::SetFocus() {
    if (!active_ && CanFocus()) FocusActiveControl();
}

void TForm::SetActive(bool active) {
    active_ = active;
    if (!active) return;
    if (!activeControl_) activeControl_ = FindNextControl(nullptr, true, true, false, true);
    FocusActiveControl();
}

// A control leaving the form (or hidden or disabled) takes the focus records with it.
void TForm::DefocusControl(TWinControl* control, bool removing) {
    if (!control) return;
    if (removing && focusedControl_ && control->ContainsControl(focusedControl_)) {
        focusedControl_ = control->Parent() != this ? control->Parent() : nullptr;
    }
    if (activeControl_ && control->ContainsControl(activeControl_)) activeControl_ = nullptr;
    if (removing) {
        if (TApp* app = Application()) {
            if (app->ActiveControl() && control->ContainsControl(app->ActiveControl())) app->SetActiveControl(nullptr);
        }
    }
}

void TForm::SendCancelMode(TControl* sender) {
    if (active_ && activeControl_) activeControl_->Perform(FM_CANCELMODE, 0, reinterpret_cast<intptr_t>(sender));
    if (formStyle_ == fsMDIForm && active_) {
        if (TForm* child = GetActiveMDIChild()) child->SendCancelMode(sender);
    }
}

void TForm::Activate() {
    if (OnActivate) OnActivate(this);
}

void TForm::Deactivate() {
    if (OnDeactivate) OnDeactivate(this);
}

// ---------------------------------------------------------------- keys

bool TForm::PreviewChildKey(TControl*, TMessage&) {
    return false;
}

bool TForm::KeyPreviewStep(TWinControl*, TMessage& m) {
    if (!keyPreview_) return false;
    switch (m.msg) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: return DoKeyDown(m);
        case WM_KEYUP:
        case WM_SYSKEYUP: return DoKeyUp(m);
        case WM_CHAR: return DoKeyPress(m);
    }
    return false;
}

// Tab walks the tab stops of the whole form; an arrow moves among the siblings of the active control
// (so within a group box); Alt combinations and every other key go to the controls.
void TForm::FMDialogKey(TMessage& m) {
    const TShiftState shift = ShiftStateOfKeyData(m.lParam);
    if (!(shift & ssAlt)) {
        switch (m.wParam) {
            case VK_TAB:
                if (shift & ssCtrl) break;
                SelectNext(activeControl_, !(shift & ssShift), true);
                m.result = 1;
                return;
            case VK_LEFT:
            case VK_UP:
            case VK_RIGHT:
            case VK_DOWN:
                if (!activeControl_) return;
                if (TWinControl* parent = activeControl_->Parent()) {
                    parent->SelectNext(activeControl_, m.wParam == VK_RIGHT || m.wParam == VK_DOWN, false);
                }
                m.result = 1;
                return;
        }
    }
    TScrollingWinControl::Dispatch(m);
}
