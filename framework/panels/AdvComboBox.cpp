// TAdvComboBox: the notifications swallowed while the list is open or after it was cancelled, and the
// arrow keys that open the list.
#include "framework/panels/AdvComboBox.h"

#include <windows.h>

#include "foundation/interaction/SoundEvents.h"
#include "framework/themes/ToolbarLook.h"

namespace {

// The sound event of opening a combo box's list.
constexpr int32_t kDropDownSound = 410;

UINT CancelDoneMessage() {
    static const UINT message = RegisterWindowMessageA("VelmoranAdvComboCancelDone");
    return message;
}

}  // namespace

const TClassInfo& TAdvComboBox::StaticClass() {
    static const TClassInfo info("TAdvComboBox", &TComboBoxW::StaticClass(), ClassCreator<TAdvComboBox>());
    return info;
}

TAdvComboBox::TAdvComboBox(TComponent* owner) : TComboBoxW(owner) {}

void TAdvComboBox::DropDown() {
    PlayEventSound(kDropDownSound);
    TComboBoxW::DropDown();
}

bool TAdvComboBox::OpenOnArrow(const TMessage& m) {
    if (m.msg != WM_KEYDOWN && m.msg != WM_SYSKEYDOWN) return false;
    if (m.wParam != VK_UP && m.wParam != VK_DOWN) return false;
    if (GetDroppedDown()) return false;
    SetDroppedDown(true);
    return true;
}

void TAdvComboBox::Dispatch(TMessage& m) {
    if (m.msg == RM_COMMAND) {
        switch (HIWORD(m.wParam)) {
            case CBN_SELCHANGE:
                if (CancelPending) {
                    CancelPending = 0;
                    return;
                }
                if (GetDroppedDown()) return;
                break;
            case CBN_DROPDOWN:
                CancelPending = 0;
                listOpen_ = true;
                droppedIndex_ = GetItemIndex();
                droppedText_ = GetTextW();
                break;
            case CBN_CLOSEUP:
                listOpen_ = false;
                if (OnCloseUp) OnCloseUp(this);
                break;
            case CBN_SELENDCANCEL:
                // The system sends this also when the keyboard leaves a box whose list never opened: there is
                // nothing to put back then, and what the user typed (or the program set) stays.
                if (!listOpen_) break;
                RestoreDroppedState();
                CancelPending = 1;
                // What the cancel causes arrives before this; a flag left set would swallow a later
                // choice or text of the program's.
                PostMessageW(Handle(), CancelDoneMessage(), 0, 0);
                return;
        }
    } else if (m.msg == CancelDoneMessage() && m.msg != 0) {
        CancelPending = 0;
        return;
    } else if (OpenOnArrow(m)) {
        return;
    }
    TComboBoxW::Dispatch(m);
}

// A system list that moved its selection with the keys does not always put it back when the list is
// cancelled: the selection and the text of the moment the list opened come back, without notices.
void TAdvComboBox::RestoreDroppedState() {
    if (GetItemIndex() != droppedIndex_) SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(droppedIndex_), 0);
    if (Style() == csDropDown && GetTextW() != droppedText_) SetTextW(droppedText_);
}

intptr_t TAdvComboBox::ComboWndProc(TMessage& m, HWND part, void* previous) {
    // Cancelling the list does not replace what the user typed.
    if (m.msg == WM_SETTEXT && Style() == csDropDown && CancelPending) return 0;
    if (OpenOnArrow(m)) return 0;
    return TComboBoxW::ComboWndProc(m, part, previous);
}
