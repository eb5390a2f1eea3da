// The password dialogs. The checks and what is remembered live in PasswordChecks; the forms come from their form
// text, feed the typing and mouse movement to the cipher's pool and act on the checks' answers.
#include "dialogs/PasswordDialogs.h"

#include <windows.h>

#include <memory>

#include "dialogs/PasswordChecks.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/program/WinAdditions.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/dialogs/DlgButtons.h"

namespace {

constexpr char kPasswordChar = '*';

}  // namespace

const TClassInfo& TEncPswdForOpeningForm::StaticClass() {
    using F = TEncPswdForOpeningForm;
    static const TClassInfo info("TEncPswdForOpeningForm", &TStdDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::PasswordEdt>("PasswordEdt"),
                                  PublishField<&F::MemChkBx>("MemChkBx")});
    return info;
}

const TClassInfo& TEncPswdForSavingForm::StaticClass() {
    using F = TEncPswdForSavingForm;
    static const TClassInfo info("TEncPswdForSavingForm", &TStdDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::PasswordEdt>("PasswordEdt"),
                                  PublishField<&F::RetypePasswordEdt>("RetypePasswordEdt"),
                                  PublishField<&F::MemChkBx>("MemChkBx")});
    return info;
}

void RegisterPasswordFormClasses() {
    RegisterClassList({&TEncPswdForOpeningForm::StaticClass(), &TEncPswdForSavingForm::StaticClass(),
                       &TLabel::StaticClass(), &TEdit::StaticClass(), &TCheckBox::StaticClass()});
}

TPasswordForm::TPasswordForm(TComponent* owner, bool saving) : TStdDlgForm(owner), saving_(saving) {}

void TPasswordForm::AfterFormLoad() {
    TStdDlgForm::AfterFormLoad();
    for (TEdit* edit : {PasswordEdt, RetypePasswordEdt}) {
        if (!edit) continue;
        edit->SetPasswordChar(kPasswordChar);
        edit->SetMaxLength(kMaxPasswordLength);
        edit->OnKeyPress = [this](TObject*, char&) {
            FeedKeyEntropy(lastKeyTick_, static_cast<uint32_t>(GetPositiveTickCount()));
        };
    }
    MemChkBx->SetChecked(PasswordReuse(saving_));
    MemChkBx->OnClick = [this](TObject*) { MemChkBxClick(); };
    OnMouseMove = [](TObject*, TShiftState, int32_t x, int32_t y) { FeedMouseEntropy(x, y); };
    if (saving_ && PasswordReuse(true)) {
        const std::string suggested = SuggestedSavePassword();
        PasswordEdt->SetCaption(suggested);
        RetypePasswordEdt->SetCaption(suggested);
    }
    lastKeyTick_ = static_cast<uint32_t>(GetPositiveTickCount());
    ready_ = true;
}

std::string TPasswordForm::Password() {
    return PasswordEdt->GetCaption();
}

void TPasswordForm::MemChkBxClick() {
    if (!ready_) return;
    const bool on = MemChkBx->Checked();
    SetPasswordReuse(saving_, on);
    if (on) RememberPassword(saving_, Password());
    closeInsteadOfCancel_ = true;
    if (TDlgButton* cancel = DlgButtons()->Button(dbCancel)) cancel->SetCaption("Close");
}

void TPasswordForm::ButtonsClick(TObject* sender) {
    auto* button = dynamic_cast<TDlgButton*>(sender);
    if (button && button->Kind() == dbOK) {
        TPasswordRefusal refusal;
        const bool ok = saving_ ? CheckSavePassword(Password(), RetypePasswordEdt->GetCaption(), refusal)
                                : CheckOpenPassword(Password(), refusal);
        if (!ok) {
            MsgBox(refusal.Message, refusal.Warning ? mkWarning : mkInformation, mbOK);
            if (refusal.ClearPassword) PasswordEdt->SetCaption("");
            if (refusal.ClearRetype && RetypePasswordEdt) RetypePasswordEdt->SetCaption("");
            if (HandleAllocated()) (refusal.FocusRetype ? RetypePasswordEdt : PasswordEdt)->SetFocus();
            SetModalResult(mrNone);
            return;
        }
        RememberPassword(saving_, Password());
        SetModalResult(mrOK);
        return;
    }
    if (button && button->Kind() == dbCancel && closeInsteadOfCancel_) RememberPassword(saving_, Password());
    TStdDlgForm::ButtonsClick(sender);
}

namespace {

bool RunPasswordDialog(bool saving, std::string& password) {
    RegisterPasswordFormClasses();
    std::unique_ptr<TPasswordForm> form(saving ? static_cast<TPasswordForm*>(NewForm<TEncPswdForSavingForm>(nullptr))
                                               : NewForm<TEncPswdForOpeningForm>(nullptr));
    if (form->ShowModal() != mrOK) return false;
    password = form->Password();
    return true;
}

}  // namespace

bool RunOpenPasswordDialog(std::string& password) {
    return RunPasswordDialog(false, password);
}

bool RunSavePasswordDialog(std::string& password) {
    return RunPasswordDialog(true, password);
}
