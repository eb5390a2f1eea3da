// The dialog that deletes the backups of chosen documents, laid out in its form text.
#include <memory>

#include "dialogs/BackupForms.h"
#include "formats/save/Backups.h"
#include "foundation/interaction/AskUser.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/Label.h"
#include "framework/dialogs/DlgButtons.h"

const TClassInfo& TDelBackupFilesForm::StaticClass() {
    using F = TDelBackupFilesForm;
    static const TClassInfo info("TDelBackupFilesForm", &TStdDlgForm::StaticClass(), FormCreator<F>(), {},
                                 {PublishField<&F::ChkLstBx>("ChkLstBx"), PublishField<&F::SelAllBtn>("SelAllBtn")});
    return info;
}

TDelBackupFilesForm::TDelBackupFilesForm(TComponent* owner) : TStdDlgForm(owner) {}

void TDelBackupFilesForm::AfterFormLoad() {
    TStdDlgForm::AfterFormLoad();
    SelAllBtn->OnClick = [this](TObject*) { SelectAll(); };
    if (TDlgButton* ok = DlgButtons()->Button(dbOK)) ok->SetCaption("Delete");
}

void TDelBackupFilesForm::Open(const std::string& folder) {
    folder_ = folder;
    Items = BackupDocumentNames(folder);
    ChkLstBx->Items().Clear();
    for (const std::string& item : Items) ChkLstBx->Items().Add(item);
}

std::unique_ptr<TDelBackupFilesForm> MakeDelBackupFilesForm(const std::string& folder) {
    RegisterBackupFormClasses();
    std::unique_ptr<TDelBackupFilesForm> form(NewForm<TDelBackupFilesForm>(nullptr));
    form->Open(folder);
    return form;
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
