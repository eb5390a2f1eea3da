// TControl: mouse messages into the mouse, click and context-menu behaviour, and the mouse capture.
#include <windows.h>

#include "framework/base/Control.h"
#include "framework/base/ControlInternal.h"
#include "framework/base/ControlServices.h"
#include "framework/Geometry.h"
#include "framework/base/WinControl.h"
#include "framework/base/WndProcObject.h"

namespace {

// Not owned, so ForgetCaptureControl has to clear it when the control is freed. It counts only
// while the parent's window holds the system capture, since Windows knows nothing of windowless
// controls.
TControl* gCaptureControl = nullptr;  // a windowless control capturing through its parent's window

TPoint32 MessagePoint(const TMessage& m) {
    return {PointX(m.lParam), PointY(m.lParam)};
}

}  // namespace

TControl* WindowlessCaptureControl() {
    return gCaptureControl;
}

void ForgetCaptureControl(TControl* control) {
    if (gCaptureControl == control) {
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; handlers of that
        // message no longer find the dying control. The capture is released only if the parent's
        // window still has it, so another window's capture stays.
        gCaptureControl = nullptr;
        if (control->Parent() && control->Parent()->HandleAllocated() &&
            GetCapture() == control->Parent()->Handle())
            ReleaseCapture();
    }
}

TControl* GetCaptureControl() {
    TWinControl* windowed = FindControl(GetCapture());
    // The record may be stale after the capture moved to another window, so it is believed only
    // when its parent is the window that captures now.
    if (windowed && gCaptureControl && gCaptureControl->Parent() == windowed) return gCaptureControl;
    return windowed;
}

void SetCaptureControl(TControl* control) {
    // The old capture, the Esc hot key and the record go first in every case. Null therefore just
    // ends the capture, and so does a windowless control without a parent.
    ReleaseCapture();
    if (const auto& unregister = Answers<TControlServices>().unregisterEscKey) unregister();
    gCaptureControl = nullptr;
    if (!control) return;
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        CaptureMouse(windowed);
    } else if (control->Parent()) {
        gCaptureControl = control;
        CaptureMouse(control->Parent());
    }
}

bool TControl::GetMouseCapture() {
    return GetCaptureControl() == this;
}

void TControl::SetMouseCapture(bool on) {
    // Switching off a control that does not hold the capture leaves another control's capture
    // alone, though the Esc hot key is still unregistered below.
    if (GetMouseCapture() != on) SetCaptureControl(on ? this : nullptr);
    if (!on) {
        if (const auto& unregister = Answers<TControlServices>().unregisterEscKey) unregister();
    }
}

// ---------------------------------------------------------------- events

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

// ---------------------------------------------------------------- handlers

void TControl::DoMouseDown(TMessage& m, TMouseButton button, TShiftState extra) {
    const TPoint32 p = MessagePoint(m);
    MouseDown(button, static_cast<TShiftState>(MouseKeysToShiftState(m.wParam) | extra), p.x, p.y);
}

void TControl::WMLButtonDown(TMessage& m) {
    SendCancelMode(this);
    DefaultHandler(m);
    if (controlStyle_ & csCaptureMouse) SetMouseCapture(true);
    // Arms the click that WMLButtonUp completes. It is set before DoMouseDown, which comes last
    // because OnMouseDown may run any code and nothing here touches the control afterwards.
    if (controlStyle_ & csClickEvents) controlState_ |= csClicked;
    DoMouseDown(m, mbLeft, 0);
}

void TControl::WMLButtonDblClk(TMessage& m) {
    SendCancelMode(this);
    DefaultHandler(m);
    if (controlStyle_ & csCaptureMouse) SetMouseCapture(true);
    if (controlStyle_ & csClickEvents) {
        // OnDblClick may free the control, so the guard is asked before OnMouseDown follows.
        // csClicked is not set here, so the release after a double click does not raise another
        // OnClick.
        TControlLifeGuard guard(this);
        DblClick();
        if (!guard.Alive()) return;
    }
    DoMouseDown(m, mbLeft, ssDouble);
}

void TControl::WMNCLButtonDown(TMessage& m) {
    SendCancelMode(this);
    DefaultHandler(m);
}

void TControl::WMRButtonDown(TMessage& m) {
    DefaultHandler(m);
    DoMouseDown(m, mbRight, 0);
}

void TControl::WMRButtonDblClk(TMessage& m) {
    DefaultHandler(m);
    DoMouseDown(m, mbRight, ssDouble);
}

void TControl::WMMButtonDown(TMessage& m) {
    DefaultHandler(m);
    DoMouseDown(m, mbMiddle, 0);
}

void TControl::WMMButtonDblClk(TMessage& m) {
    DefaultHandler(m);
    DoMouseDown(m, mbMiddle, ssDouble);
}

void TControl::WMMouseMove(TMessage& m) {
    DefaultHandler(m);
    const TPoint32 p = MessagePoint(m);
    MouseMove(MouseKeysToShiftState(m.wParam), p.x, p.y);
}

void TControl::DoMouseUp(TMessage& m, TMouseButton button) {
    const TPoint32 p = MessagePoint(m);
    MouseUp(button, MouseKeysToShiftState(m.wParam), p.x, p.y);
}

// A click needs the release inside the control; an OnClick that frees the control ends the handling
// here, without OnMouseUp (the guard sees the freeing even when other button releases nest inside).
void TControl::WMLButtonUp(TMessage& m) {
    TControlLifeGuard guard(this);
    DefaultHandler(m);
    if (!guard.Alive()) return;
    // Let go before Click, so a capture that an OnClick handler begins is not dropped by this one.
    if (controlStyle_ & csCaptureMouse) SetMouseCapture(false);
    if (controlState_ & csClicked) {
        // Cleared before Click, so a release that arrives while OnClick runs cannot click a second
        // time.
        controlState_ &= static_cast<uint16_t>(~csClicked);
        if (PointInRect(GetClientRect(), MessagePoint(m))) Click();
        if (!guard.Alive()) return;
    }
    DoMouseUp(m, mbLeft);
}

void TControl::WMRButtonUp(TMessage& m) {
    TControlLifeGuard guard(this);
    DoMouseUp(m, mbRight);
    // OnMouseUp runs first; a nonzero result afterwards suppresses both the menu and the default
    // handling.
    if (!guard.Alive() || m.result != 0) return;
    if (!ShowContextMenu(MessagePoint(m))) DefaultHandler(m);
}

void TControl::WMMButtonUp(TMessage& m) {
    DefaultHandler(m);
    DoMouseUp(m, mbMiddle);
}

void TControl::WMCancelMode(TMessage& m) {
    DefaultHandler(m);
    if (GetMouseCapture()) {
        SetMouseCapture(false);
        // The missing release is supplied so that OnMouseUp still follows the press. The point
        // (-1, -1) lies outside the client rectangle, so WMLButtonUp disarms csClicked without a
        // click.
        if (controlState_ & csLButtonDown) Perform(WM_LBUTTONUP, 0, PointParam(-1, -1));
    }
}

void TControl::WMMouseWheel(TMessage& m) {
    if (const auto& wheel = Answers<TControlServices>().mouseWheel) {
        // A wheel message that the service routed skips the default handling; without the service
        // it goes there directly.
        if (wheel(this, m)) return;
    }
    DefaultHandler(m);
}

// The first menu from this control up; an ancestor that stops the search ends it without a menu.
bool TControl::ShowContextMenu(TPoint32 clientPoint) {
    TControl* owner = this;
    TComponent* menu = GetPopupMenu();
    while (!menu) {
        owner = owner->Parent();
        // Only ancestors are tested for csNoPopupSearch; the flag on the starting control does not
        // stop its own search. An ancestor with the flag is rejected before its menu is looked at.
        if (!owner || (owner->ControlStyle() & csNoPopupSearch)) return false;
        menu = owner->GetPopupMenu();
    }
    const auto& show = Answers<TControlServices>().showPopupMenu;
    if (!show) return false;
    SendCancelMode(nullptr);
    // The menu belongs to the ancestor that supplied it, but the point is still in this control's
    // coordinates, so this control converts it.
    return show(menu, owner, ClientToScreen(clientPoint));
}
