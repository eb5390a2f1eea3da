// The password dialogs. The checks and what is remembered live in PasswordChecks; the forms lay the controls
// out, feed the typing and mouse movement to the cipher's pool and act on the checks' answers.
#include "dialogs/PasswordDialogs.h"

#include <windows.h>

#include "dialogs/PasswordChecks.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/program/WinAdditions.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/dialogs/DlgButtons.h"
#include "graphics/Font.h"

namespace {

const char kNote[] =
    "For maximum security, this password will be encrypted and stored in RAM for the current Velmoran working "
    "session only. No password will ever be saved to your hard disk.";

}  // namespace

TPasswordForm::TPasswordForm(TComponent* owner, bool saving) : TStdDlgForm(owner), saving_(saving) {
    SetCaption("Specify Password");
    SetPosition(poScreenCenter);
    const int32_t width = saving ? 422 : 296;
    SetClientWidth(width);
    SetClientHeight(saving ? 284 : 195);
    int32_t top = 8;
    if (saving) {
        AddLabel("Please specify the password you would like to use to open this document in future (Velmoran "
                 "passwords are case sensitive).",
                 top, 32, false);
        top += 40;
        AddLabel("&Enter password:", top, 16, false);
        PasswordEdt = AddPasswordEdit(top + 18);
        AddLabel("&Re-enter password:", top + 46, 16, false);
        RetypePasswordEdt = AddPasswordEdit(top + 64);
        top += 94;
    } else {
        AddLabel("This document is password-protected. Specify &password:", top, 16, false);
        PasswordEdt = AddPasswordEdit(top + 18);
        top += 48;
    }
    MemChkBx = new TCheckBox(this);
    MemChkBx->SetParent(this);
    MemChkBx->SetCaption(saving ? "&Suggest this password when creating other encrypted documents."
                                : "Try opening &all encrypted documents with this password.");
    MemChkBx->Font().SetStyle(fsBold);
    MemChkBx->SetBounds(8, top, width - 16, 20);
    MemChkBx->SetChecked(PasswordReuse(saving));
    MemChkBx->OnClick = [this](TObject*) { MemChkBxClick(); };
    top += 26;
    AddLabel(kNote, top, 30, false);
    if (saving)
        AddLabel("Attention! Velmoran uses a very strong type of encryption which cannot be cracked. Safeguard your "
                 "password very carefully. If you lose a document password, you will not be able to open that "
                 "document and access the information inside. Please be cautious!",
                 top + 36, 46, true);
    OnMouseMove = [](TObject*, TShiftState, int32_t x, int32_t y) { FeedMouseEntropy(x, y); };
    DlgButtons()->CreateButtons();
    if (saving && PasswordReuse(true)) {
        const std::string suggested = SuggestedSavePassword();
        PasswordEdt->SetCaption(suggested);
        RetypePasswordEdt->SetCaption(suggested);
    }
    lastKeyTick_ = static_cast<uint32_t>(GetPositiveTickCount());
    ready_ = true;
}

TLabel* TPasswordForm::AddLabel(const std::string& caption, int32_t top, int32_t height, bool bold) {
    auto* label = new TLabel(this);
    label->SetParent(this);
    label->SetAutoSize(false);
    label->SetCaption(caption);
    if (bold) label->Font().SetStyle(fsBold);
    label->SetBounds(8, top, GetClientWidth() - 16, height);
    return label;
}

TEdit* TPasswordForm::AddPasswordEdit(int32_t top) {
    auto* edit = new TEdit(this);
    edit->SetParent(this);
    edit->SetPasswordChar('*');
    edit->SetMaxLength(kMaxPasswordLength);
    edit->SetBounds(8, top, GetClientWidth() - 16, 22);
    edit->OnKeyPress = [this](TObject*, char&) {
        FeedKeyEntropy(lastKeyTick_, static_cast<uint32_t>(GetPositiveTickCount()));
    };
    return edit;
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
    TPasswordForm form(nullptr, saving);
    if (form.ShowModal() != mrOK) return false;
    password = form.Password();
    return true;
}

}  // namespace

bool RunOpenPasswordDialog(std::string& password) {
    return RunPasswordDialog(false, password);
}

bool RunSavePasswordDialog(std::string& password) {
    return RunPasswordDialog(true, password);
}
