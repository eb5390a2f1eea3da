// The dialog that deletes the backups of chosen documents.
#include "dialogs/BackupForms.h"
#include "formats/save/Backups.h"
#include "foundation/interaction/AskUser.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/dialogs/DlgButtons.h"

TDelBackupFilesForm::TDelBackupFilesForm(TComponent* owner, const std::string& folder)
    : TStdDlgForm(owner), Items(BackupDocumentNames(folder)), folder_(folder) {
    SetCaption("Delete Backup Files");
    SetPosition(poScreenCenter);
    SetClientWidth(360);
    SetClientHeight(300);
    auto* label = new TLabel(this);
    label->SetParent(this);
    label->SetCaption("&Choose documents whose Backup Files you want to delete:");
    label->SetBounds(8, 8, 344, 16);
    ChkLstBx = new TCheckListBox(this);
    ChkLstBx->SetParent(this);
    ChkLstBx->SetBounds(8, 28, 344, 200);
    label->SetFocusControl(ChkLstBx);
    for (const std::string& item : Items) ChkLstBx->Items().Add(item);
    auto* all = new TButton(this);
    all->SetParent(this);
    all->SetCaption("Select &All");
    all->SetBounds(8, 234, 100, 24);
    all->OnClick = [this](TObject*) { SelectAll(); };
    DlgButtons()->CreateButtons();
    if (TDlgButton* ok = DlgButtons()->Button(dbOK)) ok->SetCaption("Delete");
}

void TDelBackupFilesForm::SelectAll() {
    for (int32_t i = 0; i < ChkLstBx->Items().Count(); ++i) ChkLstBx->SetChecked(i, cbsChecked);
}

void TDelBackupFilesForm::ButtonsClick(TObject* sender) {
    auto* button = dynamic_cast<TDlgButton*>(sender);
    if (button && button->Kind() == dbOK) {
        std::vector<bool> checked;
        for (int32_t i = 0; i < ChkLstBx->Items().Count(); ++i) checked.push_back(ChkLstBx->GetChecked(i) == cbsChecked);
        SetModalResult(DeleteCheckedBackups(folder_, Items, checked) ? mrOK : mrNone);
        return;
    }
    TStdDlgForm::ButtonsClick(sender);
}
