// The program's dialog bases: TFormEx (help by topic and sheet, input validation, a close query that
// runs the Cancel path) and TStdDlgForm (the form with a row of OK, Cancel and Apply buttons), and
// ExecuteDialog, which runs any form class as a modal dialog.
#pragma once
#include <cstdint>

#include "framework/forms/Form.h"
#include "framework/dialogs/DialogHelp.h"

class TDlgButtons;

class TFormEx : public TForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TFormEx(TComponent* owner);

    void AfterFormLoad() override;
    void CreateWnd() override;
    void Dispatch(TMessage& message) override;

    int32_t HelpContext() const { return helpContext_; }
    // A non-zero topic puts the help button in the title bar.
    void SetHelpContext(int32_t id);
    // The first numeric edit that is filled in but not valid shows its own message: false.
    virtual bool ValidateInputs();
    // Only for a modal result of Cancel: unless Cancel was just clicked, the last button row's Cancel
    // button is clicked, and a modal result of 0 afterwards refuses the closing.
    void CloseQueryCancel(TObject* sender, bool& canClose);

private:
    int32_t helpContext_ = 0;
};

class TStdDlgForm : public TFormEx {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TStdDlgForm(TComponent* owner);

    // The row is rebuilt at the client size the resources gave.
    void AfterFormLoad() override;
    // The base accepts the dialog for any sender but a button of the row (which set the result itself).
    virtual void ButtonsClick(TObject* sender);
    TDlgButtons* DlgButtons() const { return dlgButtons_; }

private:
    TDlgButtons* dlgButtons_ = nullptr;  // owned by the form
};

// Makes a form of the class with no owner, shows it modally and frees it: true for a result of OK.
bool ExecuteDialog(const TClassInfo& formClass);

// The position of the active sheet of the form's first page control among its sheets; 0 when the form
// has no page control as a direct child.
int32_t GetFormPageHelpContext(TWinControl* form);

