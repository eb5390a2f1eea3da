// TComboBox: the edit part of a drop-down combo box. Its messages pass through the combo box, so that
// the form's key preview, the key events, hints and context menus see them as the combo box's.
#include <windows.h>

#include "foundation/runtime/PendingException.h"
#include "framework/base/ControlServices.h"
#include "framework/forms/FormHost.h"
#include "framework/controls/ComboBox.h"

namespace {

// Makes a combo box answer for its child edit window. SubclassEdit stores the combo box as a
// property of the edit window, then swaps the window procedure; ComboEditProcedure looks that
// property up for each message, offers key messages to the form first and passes what is left to
// ComboWndProc. That method either answers the message itself or calls the edit's previous
// procedure, and a few messages get extra work after that call.
const char kComboProperty[] = "VelmoranComboPart";

}  // namespace

intptr_t __stdcall ComboEditProcedure(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    auto* combo = static_cast<TComboBox*>(GetPropA(window, kComboProperty));
    if (!combo) return DefWindowProcA(window, message, wParam, lParam);
    void* previous = combo->editPrevious_;
    try {
        TMessage m{message, wParam, lParam, 0};
        if (message == WM_SYSCOMMAND) {
            combo->WindowProc()(m);
            return m.result;
        }
        if (message >= WM_KEYDOWN && message <= WM_SYSDEADCHAR) {
            if (IFormHost* form = ParentFormHost(combo)) {
                if (form->PreviewChildKey(combo, m)) return m.result;
            }
        }
        const intptr_t result = combo->ComboWndProc(m, window, previous);
        // WM_NCDESTROY is the last message a window gets, so the property goes only after
        // ComboWndProc has handled it.
        if (message == WM_NCDESTROY) RemovePropA(window, kComboProperty);
        return result;
    } catch (...) {
        // An exception must not unwind through the system's calling frames, so it is stored here
        // and the message answers 0.
        StorePendingException();
        return 0;
    }
}

void TComboBox::SubclassEdit() {
    // A drop-down list has no edit child; then nothing is subclassed and editHandle_ stays as it
    // was.
    HWND edit = GetWindow(Handle(), GW_CHILD);
    if (!edit) return;
    editHandle_ = edit;
    SetPropA(edit, kComboProperty, this);
    editPrevious_ = reinterpret_cast<void*>(
        SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboEditProcedure)));
    SendMessageA(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
}

intptr_t TComboBox::ComboWndProc(TMessage& m, HWND part, void* previous) {
    auto callPrevious = [&] {
        return CallWindowProcA(reinterpret_cast<WNDPROC>(previous), part, m.msg, m.wParam, m.lParam);
    };
    switch (m.msg) {
        case WM_SETFOCUS:
            if (IFormHost* form = ParentFormHost(this)) {
                // When the form refuses the focus, the edit's own procedure is not told of it.
                if (!form->SetFocusedControl(this)) return 0;
            }
            break;
        case WM_KILLFOCUS:
            if (ControlState() & csFocusing) return 0;
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (DoKeyDown(m)) return 0;
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (DoKeyUp(m)) return 0;
            break;
        case WM_CHAR:
            if (DoKeyPress(m)) return 0;
            // Enter or Esc closes an open list and is used up by that; with the list closed the
            // edit gets the character.
            if ((m.wParam == VK_RETURN || m.wParam == VK_ESCAPE) && GetDroppedDown()) {
                SetDroppedDown(false);
                return 0;
            }
            break;
        case WM_MOUSEMOVE:
            if (const auto& hint = Answers<TControlServices>().hintMouseMove) hint(this, m);
            break;
        case WM_RBUTTONUP:
            if (PopupMenu()) {
                // The words are signed, so 0xFFFF is -1. With the edit at (3, 3) in the combo box,
                // a click at (10, 5) becomes (13, 8).
                POINT p{static_cast<int16_t>(LOWORD(m.lParam)), static_cast<int16_t>(HIWORD(m.lParam))};
                MapWindowPoints(part, Handle(), &p, 1);
                WindowProc()(m = TMessage{WM_RBUTTONUP, m.wParam, MAKELPARAM(p.x, p.y), 0});
                return m.result;
            }
            break;
        case WM_GETDLGCODE:
            // Claims Enter and Esc from dialog navigation while the list is open, so that they
            // reach the WM_CHAR case above.
            if (GetDroppedDown()) return DLGC_WANTALLKEYS;
            break;
        case RM_KEYDOWN:
        case RM_CHAR:
        case RM_SYSKEYDOWN:
        case RM_SYSCHAR:
            WindowProc()(m);
            return m.result;
    }
    const intptr_t result = callPrevious();
    switch (m.msg) {
        // A new font can change the edit's margins, so they are set to zero again after its own
        // procedure has run.
        case WM_SETFONT: SendMessageA(part, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0); break;
        case WM_PASTE:
            if (OnPaste) OnPaste(this);
            break;
        case WM_LBUTTONDBLCLK:
            if (ControlStyle() & csDoubleClicks) DblClick();
            break;
    }
    return result;
}
