// The check box and radio button on the system's "BUTTON" class, and their coloured variants, which draw
// box and caption themselves under a theme so that the font colour shows.
#include <windows.h>

#include <string>

#include "framework/components/PublishedTypes.h"
#include "framework/interaction/ShiftState.h"
#include "framework/themes/Themes.h"
#include "framework/controls/Buttons.h"
#include "graphics/Font.h"

namespace {

// Wraps the system's "BUTTON" window class as a check box with two or three states and as a radio
// button that clears its siblings. The state lives in a field and the window is merely told of it
// with BM_SETCHECK, so it can be set before a window exists. Clicks come back as RM_COMMAND and
// end in SetState or SetChecked, which update the field, then the window, then raise the events.
// The coloured variants set ownerDrawn_ in FillWindowParams, and that flag then steers the window
// style, the repainting and the answer to RM_DRAWITEM.
const TTypeInfo* CheckBoxStateType() {
    static const TTypeInfo* t = MakeEnumType("TCheckBoxState", {"cbUnchecked", "cbChecked", "cbGrayed"});
    return t;
}

// Box or circle in a square at the left, the caption after it in the font's colour.
void DrawColorButton(TWinControl* control, const DRAWITEMSTRUCT& item, int32_t part) {
    HDC dc = item.hDC;
    const RECT r = item.rcItem;
    // The background is the colour already set in the device context, so whoever prepared the
    // context decides what shows behind the box.
    HBRUSH back = CreateSolidBrush(GetBkColor(dc));
    FillRect(dc, &r, back);
    DeleteObject(back);
    const int h = r.bottom - r.top;
    ThemeServices().PaintElement(dc, ButtonPart(part), {r.left, r.top, r.left + h, r.top + h});
    SetTextColor(dc, ResolveColor(control->Font().GetColor()));
    SetBkMode(dc, TRANSPARENT);
    RECT text = r;
    // The square for the box is as wide as the control is high. At a height of 17 the caption
    // starts 17 + 17 / 7 = 19 pixels from the left.
    text.left += h + h / 7;
    const std::string caption = control->GetCaption();
    HGDIOBJ old = SelectObject(dc, control->Font().RequireHandle());
    // Without DT_NOPREFIX an '&' in the caption is not drawn but underlines the next character,
    // which marks the accelerator.
    DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_NOCLIP | DT_SINGLELINE | DT_VCENTER);
    // The context belongs to the sender of the draw message, and a font cannot be deleted while it
    // is selected, so the earlier one goes back.
    SelectObject(dc, old);
}

}  // namespace

// ---------------------------------------------------------------- TCheckBox

const TClassInfo& TCheckBox::StaticClass() {
    // State is read straight from the field but written through SetState, so setting the property
    // also updates the window and raises the click.
    static const TClassInfo info(
        "TCheckBox", &TButtonControl::StaticClass(), ClassCreator<TCheckBox>(),
        {Published<&TCheckBox::state_, &TCheckBox::SetState>("State", CheckBoxStateType()),
         Published<&TCheckBox::Checked, &TCheckBox::SetChecked>("Checked", BooleanType()),
         Published<&TCheckBox::AllowGrayed>("AllowGrayed", BooleanType())});
    return info;
}

TCheckBox::TCheckBox(TComponent* owner) : TButtonControl(owner) {
    SetControlStyle(csDoubleClicks);
    SetBounds(Left(), Top(), 97, 17);
    SetTabStop(true);
}

void TCheckBox::FillWindowParams(TWindowParams& params) {
    TButtonControl::FillWindowParams(params);
    CreateSubClass(params, "BUTTON");
    // BS_3STATE, unlike BS_AUTO3STATE, does not change the mark on a click, so the window shows
    // what SetState sends. BS_OWNERDRAW is another value of the same type bits and cannot be
    // joined with it, so the check flags all belong to the second branch.
    params.style |= ownerDrawn_ ? BS_OWNERDRAW : BS_3STATE | BS_TOP | BS_MULTILINE;
    // Without these two styles a resize no longer repaints the whole window by itself; the WM_SIZE
    // case in Dispatch invalidates it instead.
    params.windowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCheckBox::CreateWnd() {
    TButtonControl::CreateWnd();
    // A new window starts unchecked, so the field's state is sent again after each creation.
    SendMessageA(Handle(), BM_SETCHECK, state_, 0);
}

// With AllowGrayed the cycle is unchecked, grayed, checked, unchecked. Without it grayed is
// skipped, but a box that was set to grayed in code still leaves it for checked.
void TCheckBox::Toggle() {
    switch (state_) {
        case cbUnchecked: SetState(AllowGrayed ? cbGrayed : cbChecked); break;
        case cbChecked: SetState(cbUnchecked); break;
        case cbGrayed: SetState(cbChecked); break;
    }
}

// A programmatic change raises the click event too.
void TCheckBox::SetState(TCheckBoxState state) {
    if (state == state_) return;
    // The field changes before the window and the events, so a click handler already reads the new
    // state.
    state_ = state;
    if (HandleAllocated()) {
        SendMessageA(Handle(), BM_SETCHECK, state_, 0);
        // The system repaints only the box, but under a theme the parent's background was drawn under
        // the whole control first: the caption is drawn again with it.
        if (ownerDrawn_ || ThemeServices().IsEnabled()) InvalidateRect(Handle(), nullptr, FALSE);
    }
    Click();
}

void TCheckBox::Click() {
    Changed();
    TButtonControl::Click();
}

void TCheckBox::Dispatch(TMessage& m) {
    switch (m.msg) {
        case RM_COMMAND:
            if (clicksDisabled_) return;
            if (HIWORD(m.wParam) == BN_CLICKED) Toggle();
            return;
        case FM_DIALOGCHAR:
            if (IsAccelerator(static_cast<uint32_t>(m.wParam), GetCaption()) && CanFocus() &&
                !ActiveControlIsHotKey(this)) {
                SetFocus();
                // SetFocus may leave the focus elsewhere, so the box toggles only if the focus
                // really arrived.
                if (Focused()) Toggle();
                m.result = 1;
                return;
            }
            break;
        case WM_SIZE:
            TButtonControl::Dispatch(m);
            Invalidate();
            return;
        case RM_DRAWITEM:
            if (ownerDrawn_) {
                // A grayed box is drawn unchecked.
                DrawColorButton(this, *reinterpret_cast<DRAWITEMSTRUCT*>(m.lParam),
                                state_ == cbChecked ? tbCheckBoxCheckedNormal : tbCheckBoxUncheckedNormal);
                m.result = 1;
                return;
            }
            break;
    }
    TButtonControl::Dispatch(m);
}

const TClassInfo& TColorCheckBox::StaticClass() {
    static const TClassInfo info("TColorCheckBox", &TCheckBox::StaticClass(), ClassCreator<TColorCheckBox>());
    return info;
}

void TColorCheckBox::FillWindowParams(TWindowParams& params) {
    // This has to come before the base call, which reads the flag to choose the style. It is
    // evaluated each time the parameters are filled, so a re-created window follows the theme's
    // current state.
    ownerDrawn_ = ThemeServices().IsEnabled();
    TCheckBox::FillWindowParams(params);
}

// ---------------------------------------------------------------- TRadioButton

const TClassInfo& TRadioButton::StaticClass() {
    static const TClassInfo info(
        "TRadioButton", &TButtonControl::StaticClass(), ClassCreator<TRadioButton>(),
        {Published<&TRadioButton::checked_, &TRadioButton::SetChecked>("Checked", BooleanType())});
    return info;
}

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner) {
    SetControlStyle(csDoubleClicks);
    SetBounds(Left(), Top(), 113, 17);
}

void TRadioButton::FillWindowParams(TWindowParams& params) {
    TButtonControl::FillWindowParams(params);
    CreateSubClass(params, "BUTTON");
    // BS_RADIOBUTTON leaves the mark to the program; clearing the other buttons is the work of
    // SetChecked, not of the system.
    params.style |= ownerDrawn_ ? BS_OWNERDRAW : BS_RADIOBUTTON | BS_TOP | BS_MULTILINE;
}

void TRadioButton::CreateWnd() {
    TButtonControl::CreateWnd();
    SendMessageA(Handle(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::SetChecked(bool value) {
    if (value == checked_) return;
    checked_ = value;
    // The tab stop moves with the check, so Tab enters a group at its checked button.
    SetTabStop(value);
    if (HandleAllocated()) {
        SendMessageA(Handle(), BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
        if (ownerDrawn_ || ThemeServices().IsEnabled()) InvalidateRect(Handle(), nullptr, FALSE);
    }
    // A button that loses its check stops here, without Changed or Click. This also ends the
    // recursion from the loop below.
    if (!value) return;
    if (TWinControl* parent = Parent()) {
        // All radio buttons directly on the same parent form one group. If A is checked and B
        // becomes so, A gets SetChecked(false) and returns above, and B alone raises the events.
        for (int i = 0; i < parent->WindowedCount(); ++i) {
            auto* sibling = dynamic_cast<TRadioButton*>(parent->Windowed(i));
            if (sibling && sibling != this) sibling->SetChecked(false);
        }
    }
    Changed();
    Click();
}

void TRadioButton::Dispatch(TMessage& m) {
    switch (m.msg) {
        case RM_COMMAND:
            if (clicksDisabled_) return;
            if (HIWORD(m.wParam) == BN_CLICKED) {
                // A click on a button that is already checked returns at once in SetChecked and
                // raises nothing.
                SetChecked(true);
            } else if (HIWORD(m.wParam) == BN_DOUBLECLICKED) {
                DblClick();
            }
            return;
        case FM_DIALOGCHAR:
            if (IsAccelerator(static_cast<uint32_t>(m.wParam), GetCaption()) && CanFocus() &&
                !ActiveControlIsHotKey(this)) {
                SetFocus();
                m.result = 1;
                return;
            }
            break;
        case RM_DRAWITEM:
            if (ownerDrawn_) {
                DrawColorButton(this, *reinterpret_cast<DRAWITEMSTRUCT*>(m.lParam),
                                checked_ ? tbRadioButtonCheckedNormal : tbRadioButtonUncheckedNormal);
                m.result = 1;
                return;
            }
            break;
    }
    TButtonControl::Dispatch(m);
}

const TClassInfo& TColorRadioButton::StaticClass() {
    static const TClassInfo info("TColorRadioButton", &TRadioButton::StaticClass(),
                                 ClassCreator<TColorRadioButton>());
    return info;
}

void TColorRadioButton::FillWindowParams(TWindowParams& params) {
    // As with the check box, the flag must be known before the base chooses the style.
    ownerDrawn_ = ThemeServices().IsEnabled();
    TRadioButton::FillWindowParams(params);
}
