// TWinControl: key events, the answers to reflected key messages (which the message loop asks
// before it translates and dispatches a key), the tab order, and the requests for focus.
#include <windows.h>

#include <vector>

#include "foundation/List.h"
#include "framework/base/ControlServices.h"
#include "framework/forms/FormHost.h"
#include "framework/base/WinControl.h"

namespace {

// The WM_GETDLGCODE bit that says the control wants the key itself; 0 for keys without one.
uint32_t SpecialKeyMask(uintptr_t key) {
    switch (key) {
        case VK_TAB: return DLGC_WANTTAB;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: return DLGC_WANTARROWS;
        case VK_RETURN:
        case VK_EXECUTE:
        case VK_CANCEL: return DLGC_WANTALLKEYS;
    }
    return 0;
}

bool IsSpecialKey(uintptr_t key) {
    return key == VK_ESCAPE || SpecialKeyMask(key) != 0;
}

intptr_t ForwardKey(TWinControl* control, TMessage& m) {
    const auto& forward = Answers<TControlServices>().forwardedKey;
    return forward ? forward(control, m) : 0;
}

}  // namespace

void TWinControl::KeyDown(uint16_t& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(uint16_t& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char& key) {
    if (OnKeyPress) OnKeyPress(this, key);
}

// The form's key preview runs first; a key set to 0 counts as handled. The context-menu key without
// a shift key shows the control's menu at its client origin and still counts as not handled.
bool TWinControl::DoKeyDown(TMessage& m) {
    IFormHost* form = ParentFormHost(this);
    if (form && GetParentForm(this) != this && form->KeyPreviewStep(this, m)) return true;
    const TShiftState shift = ShiftStateOfKeyData(m.lParam);
    uint16_t key = static_cast<uint16_t>(m.wParam);
    KeyDown(key, shift);
    if (key == 0) return true;
    m.wParam = key;
    if (key == VK_APPS && (shift & (ssShift | ssCtrl | ssAlt)) == 0) ShowContextMenu({0, 0});
    return false;
}

bool TWinControl::DoKeyUp(TMessage& m) {
    IFormHost* form = ParentFormHost(this);
    if (form && GetParentForm(this) != this && form->KeyPreviewStep(this, m)) return true;
    uint16_t key = static_cast<uint16_t>(m.wParam);
    KeyUp(key, ShiftStateOfKeyData(m.lParam));
    if (key == 0) return true;
    m.wParam = key;
    return false;
}

bool TWinControl::DoKeyPress(TMessage& m) {
    IFormHost* form = ParentFormHost(this);
    if (form && GetParentForm(this) != this && form->KeyPreviewStep(this, m)) return true;
    char c = static_cast<char>(m.wParam);
    KeyPress(c);
    if (c == 0) return true;
    // The high half stays: a UTF-16 control keeps a character above 255 there.
    m.wParam = (m.wParam & ~static_cast<uintptr_t>(0xFF)) | static_cast<uint8_t>(c);
    return false;
}

// A non-zero answer drops the key before translation. The control's ancestors see it first
// (FM_CHILDKEY), then the form as a dialog key when the control does not want that special key.
void TWinControl::RMKeyDown(TMessage& m) {
    m.result = 1;
    UpdateKeyboardCues(static_cast<uint16_t>(m.wParam));
    if (Perform(FM_CHILDKEY, m.wParam, reinterpret_cast<intptr_t>(this)) != 0) return;
    const uint32_t mask = SpecialKeyMask(m.wParam);
    const bool offer = m.wParam == VK_ESCAPE ||
                       (mask != 0 && Perform(FM_WANTSPECIALKEY, m.wParam, 0) == 0 &&
                        !(static_cast<uint32_t>(Perform(WM_GETDLGCODE, 0, 0)) & mask));
    if (offer) {
        if (TWinControl* form = GetParentForm(this)) {
            if (form->Perform(FM_DIALOGKEY, m.wParam, m.lParam) != 0) return;
        }
    }
    if (forwardKeys_ && m.wParam != VK_RETURN && m.wParam != VK_DELETE) {
        m.result = ForwardKey(this, m);
        return;
    }
    m.result = 0;
}

void TWinControl::RMKeyUp(TMessage& m) {
    m.result = IsSpecialKey(m.wParam) ? Perform(FM_WANTSPECIALKEY, m.wParam, 0) : 0;
}

void TWinControl::RMChar(TMessage& m) {
    m.result = 1;
    if (!(static_cast<uint32_t>(Perform(WM_GETDLGCODE, 0, 0)) & DLGC_WANTCHARS)) {
        if (TWinControl* form = GetParentForm(this)) {
            if (form->Perform(FM_DIALOGCHAR, m.wParam, m.lParam) != 0) return;
        }
    }
    m.result = 0;
}

void TWinControl::RMSysKeyDown(TMessage& m) {
    m.result = 1;
    UpdateKeyboardCues(static_cast<uint16_t>(m.wParam));
    if (Perform(FM_CHILDKEY, m.wParam, reinterpret_cast<intptr_t>(this)) != 0) return;
    if (TWinControl* form = GetParentForm(this)) {
        if (form->Perform(FM_DIALOGKEY, m.wParam, m.lParam) != 0) return;
    }
    m.result = forwardKeys_ ? ForwardKey(this, m) : 0;
}

void TWinControl::RMSysChar(TMessage& m) {
    m.result = 0;
    if (m.wParam != ' ') {
        if (TWinControl* form = GetParentForm(this)) m.result = form->Perform(FM_DIALOGCHAR, m.wParam, m.lParam);
    }
    if (forwardKeys_ && m.result == 0) m.result = ForwardKey(this, m);
}

// ---------------------------------------------------------------- focus

// The form itself must be visible and enabled to take the focus; a control on it only needs itself
// and its ancestors below the form to be, so a form that is not shown yet can name its active control.
bool TWinControl::CanFocus() {
    TWinControl* form = GetParentForm(this);
    if (!form) return false;
    if (form == this) return Visible() && Enabled();
    for (TWinControl* c = this; c && c != form; c = c->Parent()) {
        if (!c->Visible() || !c->Enabled()) return false;
    }
    return true;
}

bool TWinControl::Focused() const {
    return handle_ && GetFocus() == handle_;
}

void TWinControl::SetFocus() {
    if (Focused() || !CanFocus()) return;
    if (IFormHost* form = ParentFormHost(this)) form->FocusControl(this);
}

void TWinControl::RemoveFocus(bool removing) {
    if (IFormHost* form = ParentFormHost(this)) form->DefocusControl(this, removing);
}

// ---------------------------------------------------------------- tab order

int32_t TWinControl::GetTabOrder() const {
    TWinControl* parent = Parent();
    return parent && parent->tabList_ ? parent->tabList_->IndexOf(const_cast<TWinControl*>(this)) : -1;
}

void TWinControl::SetTabOrder(int32_t value) {
    if (ControlState() & csReadingState) {
        storedTabOrder_ = value;
    } else {
        UpdateTabOrder(value);
    }
}

void TWinControl::UpdateTabOrder(int32_t value) {
    TWinControl* parent = Parent();
    const int current = GetTabOrder();
    if (!parent || current < 0) return;
    const int count = parent->TabListCount();
    if (value < 0) value = 0;
    if (value >= count) value = count - 1;
    if (value != current) parent->tabList_->Move(current, value);
}

void TWinControl::FixupTabList() {
    const int count = WindowedCount();
    if (count == 0) return;
    std::vector<TWinControl*> byOrder(static_cast<size_t>(count), nullptr);
    for (int i = 0; i < count; ++i) {
        TWinControl* c = Windowed(i);
        if (c->storedTabOrder_ >= 0 && c->storedTabOrder_ < count) byOrder[static_cast<size_t>(c->storedTabOrder_)] = c;
    }
    for (int i = 0; i < count; ++i) {
        if (byOrder[static_cast<size_t>(i)]) byOrder[static_cast<size_t>(i)]->UpdateTabOrder(i);
    }
}

void TWinControl::SetTabStop(bool value) {
    if (value == tabStop_) return;
    tabStop_ = value;
    if (handle_) {
        LONG style = GetWindowLongA(handle_, GWL_STYLE);
        style = value ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP);
        SetWindowLongA(handle_, GWL_STYLE, style);
    }
    Perform(FM_TABSTOPCHANGED, 0, 0);
}
