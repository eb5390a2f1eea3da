// The button control base (presses that must focus first, themed backgrounds) and the push button
// (default and cancel buttons, modal results, dialog keys and accelerators).
#include "framework/controls/Buttons.h"

#include <windows.h>

#include "framework/forms/Form.h"
#include "framework/forms/FormHost.h"
#include "framework/components/PublishedTypes.h"
#include "framework/interaction/ShiftState.h"
#include "framework/themes/Themes.h"
#include "framework/controls/HotKey.h"

namespace {

// Handles focus, painting and click messages for button windows and describes the push button's
// published properties. TButton::Dispatch sees a message first and passes what it does not finish
// to TButtonControl::Dispatch, which does the same towards TWinControl. Mouse clicks, Enter or
// Escape and accelerators all end in TButton::Click, which sets the form's modal result before the
// inherited click. The flag active_ follows the focus through FM_FOCUSCHANGED and decides both the
// default look and which button answers Enter.
const TTypeInfo* ModalResultType() {
    static const TTypeInfo* t = MakeOrdinalType("TModalResult", otSLong, INT32_MIN, INT32_MAX);
    return t;
}

}  // namespace

bool ActiveControlIsHotKey(TControl* control) {
    TWinControl* form = GetParentForm(control);
    IFormHost* host = form ? form->FormHost() : nullptr;
    TWinControl* active = host ? host->ActiveControl() : nullptr;
    // A missing form, host or active control arrives here as null, and dynamic_cast of null is
    // null, so each of these cases answers false.
    return dynamic_cast<THotKey*>(active) != nullptr;
}

// Under a theme the parent's background shows behind the control's text.
static bool PaintThemedColor(TWinControl* control, TMessage& m) {
    if (!ThemeServices().IsEnabled()) return false;
    ThemeServices().PaintParentBackground(control->Handle(), reinterpret_cast<HDC>(m.wParam), nullptr, false, nullptr);
    // The system fills the control's background with the brush returned. The hollow stock brush
    // paints nothing, so the parent background just drawn remains; a stock object needs no
    // deletion.
    m.result = reinterpret_cast<intptr_t>(GetStockObject(NULL_BRUSH));
    return true;
}

const TClassInfo& TButtonControl::StaticClass() {
    static const TClassInfo info("TButtonControl", &TWinControl::StaticClass(), ClassCreator<TButtonControl>());
    return info;
}

// A press first takes the focus; the click that the focus change itself produces is dropped.
void TButtonControl::Dispatch(TMessage& m) {
    switch (m.msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (!Focused()) {
                // The flag must be up during SetFocus because the resulting click notice arrives
                // inside that call, as RM_COMMAND. It is cleared before the press goes on, so the
                // user's own click counts.
                clicksDisabled_ = true;
                SetFocus();
                clicksDisabled_ = false;
                // The focus may have been refused or moved on by a handler; the press is then
                // dropped and no click follows.
                if (!Focused()) return;
            }
            break;
        case RM_COMMAND:
            if (clicksDisabled_) return;
            break;
        case WM_ERASEBKGND:
            if (ThemeServices().IsEnabled()) {
                // A nonzero result tells Windows that the background is erased, so no plain fill
                // appears before the themed drawing.
                m.result = 1;
                return;
            }
            break;
        case RM_CTLCOLORSTATIC:
            if (PaintThemedColor(this, m)) return;
            break;
    }
    TWinControl::Dispatch(m);
}

// ---------------------------------------------------------------- TButton

const TClassInfo& TButton::StaticClass() {
    static const TClassInfo info(
        "TButton", &TButtonControl::StaticClass(), ClassCreator<TButton>(),
        {Published<&TButton::cancel_>("Cancel", BooleanType()),
         Published<&TButton::default_, &TButton::SetDefault>("Default", BooleanType()),
         Published<&TButton::modalResult_>("ModalResult", ModalResultType())});
    return info;
}

TButton::TButton(TComponent* owner) : TButtonControl(owner) {
    SetControlStyle(csOpaque | csDoubleClicks);
    SetBounds(Left(), Top(), 75, 22);
    SetTabStop(true);
}

void TButton::FillWindowParams(TWindowParams& params) {
    TButtonControl::FillWindowParams(params);
    CreateSubClass(params, "BUTTON");
    params.style |= default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    // A button window draws its caption on one line unless it has this style, so a carriage return
    // in the caption asks for it.
    if (GetCaption().find('\r') != std::string::npos) params.style |= BS_MULTILINE;
}

void TButton::CreateWnd() {
    TButtonControl::CreateWnd();
    // The new window was styled from default_, so active_ has to start from the same value; the
    // next FM_FOCUSCHANGED corrects both.
    active_ = default_;
}

void TButton::SetDefault(bool value) {
    default_ = value;
    if (!HandleAllocated()) return;
    TWinControl* form = GetParentForm(this);
    if (IFormHost* host = form ? form->FormHost() : nullptr) {
        // The focus has not moved, but active_ is worked out from default_ only when this message
        // is handled, so the current active control is announced again. Without a window this can
        // wait, as FillWindowParams reads default_ later.
        form->Perform(FM_FOCUSCHANGED, 0, reinterpret_cast<intptr_t>(host->ActiveControl()));
    }
}

void TButton::SetButtonStyle(bool isDefault) {
    if (!HandleAllocated()) return;
    const uint32_t style = isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    // The low four bits of the style hold the button type. Comparing first avoids a needless
    // redraw, which the last argument of BM_SETSTYLE requests.
    if ((GetWindowLongA(Handle(), GWL_STYLE) & 0xF) != static_cast<LONG>(style)) {
        SendMessageA(Handle(), BM_SETSTYLE, style, 1);
    }
}

void TButton::Click() {
    // The result is set before the inherited click so that the click handler has the last word,
    // for example by setting it back to 0.
    if (TForm* form = dynamic_cast<TForm*>(GetParentForm(this))) form->SetModalResult(modalResult_);
    TButtonControl::Click();
}

void TButton::Dispatch(TMessage& m) {
    switch (m.msg) {
        case RM_COMMAND:
            // This case returns without reaching the inherited Dispatch, so the base's check for
            // focus clicks has to be repeated here.
            if (clicksDisabled_) return;
            if (HIWORD(m.wParam) == BN_CLICKED) Click();
            return;
        case FM_DIALOGKEY: {
            const bool wanted = (m.wParam == VK_RETURN && active_) || (m.wParam == VK_ESCAPE && cancel_);
            const TShiftState shift = ShiftStateOfKeyData(m.lParam) & (ssShift | ssAlt | ssCtrl);
            if (wanted && shift == 0 && CanFocus() && !ActiveControlIsHotKey(this)) {
                // The click handler may destroy this button. The guard tells whether the member
                // can still be written afterwards; m.result belongs to the message and is set
                // either way.
                TControlLifeGuard guard(this);
                inDialogKey_ = true;
                Click();
                if (guard.Alive()) inDialogKey_ = false;
                m.result = 1;
                return;
            }
            break;
        }
        case FM_DIALOGCHAR:
            if (IsAccelerator(static_cast<uint32_t>(m.wParam), GetCaption()) && CanFocus() &&
                !ActiveControlIsHotKey(this)) {
                Click();
                m.result = 1;
                return;
            }
            break;
        case FM_FOCUSCHANGED: {
            auto* focused = reinterpret_cast<TControl*>(m.lParam);
            // While some TButton has the focus, only that one is active; otherwise default_
            // decides. With OK as default and Cancel focused, Enter goes to Cancel; once an edit
            // has the focus, it goes to OK again.
            active_ = dynamic_cast<TButton*>(focused) ? focused == this : default_;
            SetButtonStyle(active_);
            break;
        }
        case Reflected(WM_CTLCOLORBTN):
            if (PaintThemedColor(this, m)) return;
            break;
    }
    TButtonControl::Dispatch(m);
}
