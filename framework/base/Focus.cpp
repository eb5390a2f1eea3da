// TWinControl: walking the tab order (Tab, Shift+Tab and the arrows), the first control a form
// focuses, the keyboard cues (focus rectangles and accelerator underlines shown once the keyboard is
// used), and system keys offered to the form before Windows opens a menu.
#include <windows.h>

#include "foundation/List.h"
#include "framework/application/App.h"
#include "framework/forms/Form.h"
#include "framework/themes/Themes.h"
#include "framework/base/WinControl.h"

void TWinControl::GetTabOrderList(TList& list) {
    for (int i = 0; i < TabListCount(); ++i) {
        TWinControl* control = TabListItem(i);
        list.Add(control);
        control->GetTabOrderList(list);
    }
}

// The walk examines every entry once at most, ending with the start itself: a list where nothing
// qualifies answers nil instead of going round for ever.
TWinControl* TWinControl::FindNextControl(TWinControl* current, bool forward, bool tabStopsOnly,
                                          bool sameParentOnly, bool editLikeOnly) {
    TPooledList list;
    GetTabOrderList(*list);
    const int count = list->Count();
    if (count == 0) return nullptr;
    int start = current ? list->IndexOf(current) : -1;
    if (start < 0) start = forward ? count - 1 : 0;
    int index = start;
    do {
        index = forward ? (index + 1) % count : (index == 0 ? count - 1 : index - 1);
        auto* control = static_cast<TWinControl*>((*list)[index]);
        if (!control->CanFocus() || (control->ControlStyle() & csNoNavigation)) continue;
        if (tabStopsOnly && !control->TabStop()) continue;
        if (sameParentOnly && control->Parent() != this) continue;
        if (editLikeOnly && !control->IsEditLike()) continue;
        return control;
    } while (index != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool forward, bool tabStopsOnly) {
    if (TWinControl* next = FindNextControl(current, forward, tabStopsOnly, !tabStopsOnly, false)) next->SetFocus();
}

void TWinControl::SelectFirst() {
    auto* form = dynamic_cast<TForm*>(GetParentForm(this));
    if (!form) return;
    TWinControl* first = FindNextControl(nullptr, true, true, false, true);
    if (!first) first = FindNextControl(nullptr, true, false, false, true);
    form->SetActiveControl(first);
}

// The system hides focus rectangles and accelerator underlines until the keyboard is used. With
// visual styles the form is asked first and repainted when something changed; without them the
// state is simply cleared.
void TWinControl::UpdateKeyboardCues(uint16_t key) {
    const bool navigation = key == VK_TAB || (key >= VK_LEFT && key <= VK_DOWN);
    if (!navigation && key != VK_MENU) return;
    TWinControl* form = GetParentForm(this);
    if (!form || !form->HandleAllocated()) return;
    const HWND window = form->Handle();
    const bool themed = ThemeServices().IsEnabled();
    if (navigation) {
        if (!themed) {
            SendMessageA(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
        } else if (SendMessageA(window, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) {
            SendMessageA(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
            form->Invalidate();
        }
        return;
    }
    if (!themed) {
        SendMessageA(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL), 0);
    } else if (SendMessageA(window, WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL) {
        SendMessageA(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL), 0);
        SendMessageA(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
        form->Invalidate();
    }
}

// Alt with a letter (SC_KEYMENU) reaches the form first, which may hand it to the main form's menu;
// the main form itself, a minimised window and a window during a capture let Windows handle it.
void TWinControl::WMSysCommand(TMessage& m) {
    const bool keyMenu = (m.wParam & 0xFFF0) == SC_KEYMENU;
    const auto key = static_cast<uint16_t>(m.lParam & 0xFFFF);
    if (keyMenu && key != ' ' && key != '-' && handle_ && !IsIconic(handle_) && !GetCapture()) {
        TApp* app = Application();
        TForm* mainForm = app ? app->MainForm() : nullptr;
        if (mainForm != this) {
            if (TWinControl* form = GetParentForm(this)) {
                if (form->Perform(FM_APPSYSCOMMAND, 0, reinterpret_cast<intptr_t>(&m)) != 0) return;
            }
        }
    }
    DefaultHandler(m);
}
