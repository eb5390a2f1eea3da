// TForm: closing: the close query (an MDI frame asks its children first), the close action, and
// freeing a form from its own message loop.
#include <windows.h>

#include <vector>

#include "framework/forms/Form.h"
#include "framework/forms/FormInternal.h"

namespace {

bool IsAppForm(const TForm* form) {
    for (int i = 0; i < AppFormCount(); ++i) {
        if (AppForm(i) == form) return true;
    }
    return false;
}

}  // namespace

// The children are asked in the application's order of forms; the first refusal ends the asking.
// A handler may free forms or bring one to the front, which reorders the list: the children are taken
// first, and one freed meanwhile is not asked.
bool TForm::CloseQuery() {
    if (formStyle_ == fsMDIForm) {
        std::vector<TForm*> children;
        for (int i = 0; i < AppFormCount(); ++i) {
            TForm* form = AppForm(i);
            if (form != this && form->FormStyle() == fsMDIChild) children.push_back(form);
        }
        for (TForm* form : children) {
            if (IsAppForm(form) && !form->CloseQuery()) return false;
        }
    }
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

// A modal form only asks its loop to end: the loop runs the close query and the close action once
// (CloseModal), so the user is not asked twice. Closing the main form ends the program's loop,
// whatever action OnClose chose; the form itself stays.
void TForm::Close() {
    if (formFlags_ & kModal) {
        modalResult_ = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    if (formStyle_ == fsMDIChild) action = (borderIcons_ & biMinimize) ? caMinimize : caNone;
    if (OnClose) OnClose(this, action);
    if (action == caNone) return;
    if (AppMainForm() == this) {
        PostQuitMessage(0);
        return;
    }
    switch (action) {
        case caHide: TForm::SetVisible(false); break;
        case caMinimize: SetWindowState(wsMinimized); break;
        case caFree: Release(); break;
        default: break;
    }
}

void TForm::Release() {
    if (HWND window = GetHandle()) PostMessageA(window, FM_RELEASE, 0, 0);
}
