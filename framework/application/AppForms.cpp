// TApp: what the application asks of forms.
#include <windows.h>

#include "framework/application/AppInternal.h"
#include "framework/forms/Form.h"

// The conversion to the base class needs the full definition of TForm, which the header only
// declares; a null form stays null.
TWinControl* FormControl(TForm* form) {
    return form;
}

HWND FormWindow(TForm* form) {
    return form ? form->Handle() : nullptr;
}

bool IsMDIFrame(TForm* form) {
    return form && form->FormStyle() == fsMDIForm;
}

bool IsMDIChild(TForm* form) {
    return form && form->FormStyle() == fsMDIChild;
}

HWND MDIClientWindow(TForm* form) {
    return form ? form->ClientHandle() : nullptr;
}

void CloseForm(TForm* form) {
    if (form) form->Close();
}

void ShowHiddenMinimizedForm(TForm* form) {
    if (!form || form->WindowState() != wsMinimized || form->Visible()) return;
    // The state changes while the form is still hidden, so Show brings it up at normal size and
    // not minimised.
    form->SetWindowState(wsNormal);
    form->Show();
}

void EnableFocusMessages(bool on) {
    SetFocusMessagesEnabled(on);
}

bool FocusMessagesOn() {
    return FocusMessagesEnabled();
}
