// The backup options dialog. Changes of the folder and deletions take effect at once; the other options go to
// the record only on OK.
#include <windows.h>


#include "dialogs/BackupForms.h"
#include "formats/save/Backups.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/HelpTopics.h"
#include "foundation/settings/Options.h"
#include "foundation/program/Processes.h"
#include "foundation/files/ProgramFolders.h"
#include "framework/controls/Buttons.h"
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

template <typename T>
T* Place(TWinControl* parent, T* control, int32_t left, int32_t top, int32_t width, int32_t height) {
    control->SetParent(parent);
    control->SetBounds(left, top, width, height);
    return control;
}

TLabel* Caption(TWinControl* parent, const std::string& text, int32_t left, int32_t top, int32_t width) {
    auto* label = Place(parent, new TLabel(parent), left, top, width, 16);
    label->SetAutoSize(false);
    label->SetCaption(text);
    return label;
}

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

TBackupFilesForm::TBackupFilesForm(TComponent* owner) : TStdDlgForm(owner), State(CurrentBackupOptions()) {
    SetCaption("Backup Files");
    SetHelpContext(kHelpBackupFiles);
    SetPosition(poScreenCenter);
    SetClientWidth(420);
    SetClientHeight(330);
    auto change = [this](TObject* sender) { ControlChange(sender); };
    DoBackupChkBx = Place(this, new TCheckBox(this), 8, 10, 130, 20);
    DoBackupChkBx->SetCaption("&Back up every");
    DoBackupChkBx->OnClick = change;
    TimeDiffCmbBx = Place(this, new TComboBox(this), 144, 8, 130, 22);
    TimeDiffCmbBx->SetStyle(csDropDownList);
    for (const char* name : kBackupIntervalNames) TimeDiffCmbBx->Items().Add(name);
    TimeDiffCmbBx->OnChange = change;
    Caption(this, "Backup &Folder:", 8, 40, 400);
    LocatEdt = Place(this, new TEdit(this), 8, 58, 310, 22);
    LocatEdt->SetReadOnly(true);
    ChooseFldrBtn = Place(this, new TButton(this), 326, 57, 86, 24);
    ChooseFldrBtn->SetCaption("Br&owse...");
    ChooseFldrBtn->OnClick = [this](TObject*) { ChooseFldrBtnClick(); };
    SepFldrChkBx = Place(this, new TCheckBox(this), 8, 90, 400, 20);
    SepFldrChkBx->SetCaption("Each document has a &separate backup sub-folder");
    SepFldrChkBx->OnClick = change;
    Caption(this, "Maximum &number of backup files for a document:", 8, 120, 300);
    BackupFileNumLimitCmbBx = Place(this, new TComboBox(this), 316, 116, 96, 22);
    BackupFileNumLimitCmbBx->SetStyle(csDropDownList);
    for (const std::string& caption : BackupCountCaptions()) BackupFileNumLimitCmbBx->Items().Add(caption);
    BackupFileNumLimitCmbBx->OnChange = change;
    Caption(this, "Maximum amount of disk space to use for backup files:", 8, 150, 400);
    TrackBar = Place(this, new TTrackBar(this), 8, 170, 300, 30);
    TrackBar->OnChange = change;
    MaxAmountUpDnEdt = Place(this, new TUpDownEdit(this), 316, 172, 96, 22);
    MaxAmountUpDnEdt->SetTailString(" MB");
    MaxAmountUpDnEdt->OnChange = change;
    SizeLbl = Caption(this, "", 8, 210, 400);
    ViewBtn = Place(this, new TButton(this), 8, 236, 150, 24);
    ViewBtn->SetCaption("&View Backups...");
    ViewBtn->OnClick = [](TObject*) { OpenBackupFolder(); };
    DelBtn = Place(this, new TButton(this), 166, 236, 170, 24);
    DelBtn->SetCaption("&Delete Backup Files...");
    DelBtn->OnClick = [this](TObject*) { DelBtnClick(); };
    DlgButtons()->CreateButtons();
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
    TDelBackupFilesForm form(nullptr, State.Folder);
    if (form.ShowModal() == mrOK) RefreshSize();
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
    TBackupFilesForm form(nullptr);
    const int result = form.ShowModal();
    if (result != mrOK) return false;
    StoreBackupOptions(form.State);
    return true;
}
