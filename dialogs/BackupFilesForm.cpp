// The backup options dialog, laid out in its form text. Changes of the folder and deletions take effect at once;
// the other options go to the record only on OK.
#include <windows.h>

#include <memory>

#include "dialogs/BackupForms.h"
#include "formats/save/Backups.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/HelpTopics.h"
#include "foundation/settings/Options.h"
#include "foundation/program/Processes.h"
#include "foundation/files/ProgramFolders.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/controls/RangeControls.h"
#include "framework/controls/ValEdit.h"
#include "framework/dialogs/BrowseForFolder.h"
#include "framework/dialogs/DlgButtons.h"

namespace {

void ShellOpenFolder(const std::string& folder) {
    ShellOpen(folder);
}

TFolderOpener gOpener = ShellOpenFolder;

}  // namespace

void OpenBackupFolder() {
    const std::string folder = GetBackupFolder();
    ForceFolder(folder);
    gOpener(folder);
}

TFolderOpener SetBackupFolderOpener(TFolderOpener opener) {
    TFolderOpener old = gOpener;
    gOpener = opener ? opener : ShellOpenFolder;
    return old;
}

const TClassInfo& TBackupFilesForm::StaticClass() {
    using F = TBackupFilesForm;
    static const TClassInfo info(
        "TBackupFilesForm", &TStdDlgForm::StaticClass(), FormCreator<F>(), {},
        {PublishField<&F::DoBackupChkBx>("DoBackupChkBx"), PublishField<&F::TimeDiffCmbBx>("TimeDiffCmbBx"),
         PublishField<&F::LocatEdt>("LocatEdt"), PublishField<&F::ChooseFldrBtn>("ChooseFldrBtn"),
         PublishField<&F::SepFldrChkBx>("SepFldrChkBx"),
         PublishField<&F::BackupFileNumLimitCmbBx>("BackupFileNumLimitCmbBx"), PublishField<&F::TrackBar>("TrackBar"),
         PublishField<&F::MaxAmountUpDnEdt>("MaxAmountUpDnEdt"), PublishField<&F::SizeLbl>("SizeLbl"),
         PublishField<&F::ViewBtn>("ViewBtn"), PublishField<&F::DelBtn>("DelBtn")});
    return info;
}

void RegisterBackupFormClasses() {
    RegisterClassList({&TBackupFilesForm::StaticClass(), &TDelBackupFilesForm::StaticClass(),
                       &TCheckListBox::StaticClass(), &TCheckBox::StaticClass(), &TComboBox::StaticClass(),
                       &TLabel::StaticClass(), &TEdit::StaticClass(), &TButton::StaticClass(),
                       &TTrackBar::StaticClass(), &TUpDownEdit::StaticClass()});
}

TBackupFilesForm::TBackupFilesForm(TComponent* owner) : TStdDlgForm(owner), State(CurrentBackupOptions()) {}

void TBackupFilesForm::AfterFormLoad() {
    TStdDlgForm::AfterFormLoad();
    SetHelpContext(kHelpBackupFiles);
    auto change = [this](TObject* sender) { ControlChange(sender); };
    DoBackupChkBx->OnClick = change;
    for (const char* name : kBackupIntervalNames) TimeDiffCmbBx->Items().Add(name);
    TimeDiffCmbBx->OnChange = change;
    ChooseFldrBtn->OnClick = [this](TObject*) { ChooseFldrBtnClick(); };
    SepFldrChkBx->OnClick = change;
    for (const std::string& caption : BackupCountCaptions()) BackupFileNumLimitCmbBx->Items().Add(caption);
    BackupFileNumLimitCmbBx->OnChange = change;
    TrackBar->OnChange = change;
    MaxAmountUpDnEdt->OnChange = change;
    ViewBtn->OnClick = [](TObject*) { OpenBackupFolder(); };
    DelBtn->OnClick = [this](TObject*) { DelBtnClick(); };
    ShowState();
}

void TBackupFilesForm::ShowState() {
    LocatEdt->SetCaption(State.Folder);
    LocatEdt->SetHint(State.Folder);
    SetAmountRange();
    SetControls();
    RefreshSize();
}

void TBackupFilesForm::SetAmountRange() {
    const int32_t maximum = BackupAmountMaximum(BackupDriveSize(State.Folder));
    settingControls_ = true;
    TrackBar->SetParams(std::min(State.MaxAmountMB, maximum), 1, maximum);
    TrackBar->SetFrequency(std::max(1, maximum / 10));
    TrackBar->SetLineSize(std::max(1, maximum / 20));
    TrackBar->SetPageSize(std::max(1, maximum / 3));
    MaxAmountUpDnEdt->SetMin(1);
    MaxAmountUpDnEdt->SetMax(maximum);
    settingControls_ = false;
}

void TBackupFilesForm::SetControls() {
    settingControls_ = true;
    const TBackupControlState c = BackupControlsFor(State);
    DoBackupChkBx->SetChecked(c.DoBackup);
    TimeDiffCmbBx->SetItemIndex(c.TimeIndex);
    TimeDiffCmbBx->SetEnabled(c.TimeEnabled);
    BackupFileNumLimitCmbBx->SetItemIndex(c.CountIndex);
    SepFldrChkBx->SetChecked(c.SeparateChecked);
    SepFldrChkBx->SetEnabled(c.SeparateEnabled);
    TrackBar->SetPosition(c.MaxAmountMB);
    MaxAmountUpDnEdt->SetValue(c.MaxAmountMB);
    DelBtn->SetEnabled(c.DeleteEnabled);
    settingControls_ = false;
}

void TBackupFilesForm::RefreshSize() {
    SizeLbl->SetCaption(BackupSizeLabel(State.Folder));
    DelBtn->SetEnabled(BackupControlsFor(State).DeleteEnabled);
}

void TBackupFilesForm::ControlChange(TObject* sender) {
    if (settingControls_) return;
    if (sender == DoBackupChkBx) {
        State.Flags = DoBackupChkBx->Checked() ? State.Flags | kBackupEnabledFlag : State.Flags & ~kBackupEnabledFlag;
    } else if (sender == TimeDiffCmbBx) {
        if (TimeDiffCmbBx->GetItemIndex() >= 0) State.MinDiffIndex = TimeDiffCmbBx->GetItemIndex();
    } else if (sender == BackupFileNumLimitCmbBx) {
        if (ChangeBackupCount(State, BackupFileNumLimitCmbBx->GetItemIndex())) RefreshSize();
    } else if (sender == SepFldrChkBx) {
        if (ChangeSeparateFolders(State, SepFldrChkBx->Checked())) RefreshSize();
    } else if (sender == TrackBar) {
        State.MaxAmountMB = TrackBar->Position();
    } else if (sender == MaxAmountUpDnEdt) {
        if (MaxAmountUpDnEdt->IsValid()) State.MaxAmountMB = MaxAmountUpDnEdt->Value();
    }
    SetControls();
}

TBackupFolderChange TBackupFilesForm::ChooseFolder(const std::string& chosen) {
    const TBackupFolderChange change = ChangeBackupFolder(State, chosen);
    if (change != bfcChanged) return change;
    folderChanged_ = true;
    LocatEdt->SetCaption(State.Folder);
    LocatEdt->SetHint(State.Folder);
    RefreshSize();
    // The folder has moved for good: the dialog can only be closed now.
    if (TDlgButton* cancel = DlgButtons()->Button(dbCancel)) {
        cancel->SetCaption("Close");
        cancel->SetModalResult(mrOK);
    }
    SetAmountRange();
    SetControls();
    return change;
}

void TBackupFilesForm::ChooseFldrBtnClick() {
    for (;;) {
        std::string folder = State.Folder;
        if (!BrowseForFolder("Choose a folder for your backups:", folder)) return;
        if (ChooseFolder(folder) != bfcDriveRoot) return;
    }
}

void TBackupFilesForm::DelBtnClick() {
    if (BackupFolderEmpty(State.Folder)) return;
    const std::unique_ptr<TDelBackupFilesForm> form = MakeDelBackupFilesForm(State.Folder);
    if (form->ShowModal() == mrOK) RefreshSize();
}

void TBackupFilesForm::ButtonsClick(TObject* sender) {
    auto* button = dynamic_cast<TDlgButton*>(sender);
    if (button && button->Kind() == dbOK && !MaxAmountUpDnEdt->IsValid()) {
        MaxAmountUpDnEdt->CheckValue();
        SetModalResult(mrNone);
        return;
    }
    TStdDlgForm::ButtonsClick(sender);
}

bool EditBackupOptionsDialog() {
    RegisterBackupFormClasses();
    std::unique_ptr<TBackupFilesForm> form(NewForm<TBackupFilesForm>(nullptr));
    const int result = form->ShowModal();
    if (result != mrOK) return false;
    StoreBackupOptions(form->State);
    return true;
}

bool EditBackupOptionsDialog(TLoadSaveOptions& options) {
    RegisterBackupFormClasses();
    std::unique_ptr<TBackupFilesForm> form(NewForm<TBackupFilesForm>(nullptr));
    form->State = BackupOptionsOf(options);
    form->ShowState();
    if (form->ShowModal() != mrOK) return false;
    StoreBackupOptions(form->State, options);
    return true;
}
