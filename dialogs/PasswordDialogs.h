// The password dialogs of encrypted documents, laid out in form text: one when such a document is opened, one
// when a password is given for saving. Each can remember its password for the run.
#pragma once
#include <cstdint>
#include <string>

#include "framework/dialogs/FormEx.h"

class TCheckBox;
class TEdit;

// What both dialogs share: the checks on OK, the remembered password and the cipher's entropy from the typing
// and the mouse.
class TPasswordForm : public TStdDlgForm {
public:
    TPasswordForm(TComponent* owner, bool saving);
    void AfterFormLoad() override;
    // OK runs the checks (a refusal keeps the dialog open); OK and "Close" remember the typed password.
    void ButtonsClick(TObject* sender) override;
    std::string Password();
    TEdit* PasswordEdt = nullptr;
    TEdit* RetypePasswordEdt = nullptr;  // saving only
    TCheckBox* MemChkBx = nullptr;
    // The check box was clicked: its option bit follows it and Cancel became "Close".
    void MemChkBxClick();

private:
    bool saving_;
    bool ready_ = false;
    bool closeInsteadOfCancel_ = false;
    uint32_t lastKeyTick_ = 0;
};

class TEncPswdForOpeningForm : public TPasswordForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TEncPswdForOpeningForm(TComponent* owner) : TPasswordForm(owner, false) {}
};

class TEncPswdForSavingForm : public TPasswordForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TEncPswdForSavingForm(TComponent* owner) : TPasswordForm(owner, true) {}
};

void RegisterPasswordFormClasses();
// The dialogs shown modally: true on OK with the typed password (plain).
bool RunOpenPasswordDialog(std::string& password);
bool RunSavePasswordDialog(std::string& password);
