// The backup dialogs: the backup options, the deletion of chosen documents' backups and
// the question what to do with the files of a system folder that moves. What they do is BackupOptions' (formats/
// save/), so the forms only show it. The options and deletion dialogs are laid out in form text.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/save/BackupOptions.h"
#include "framework/dialogs/FormEx.h"

class TButton;
class TCheckBox;
class TCheckListBox;
class TComboBox;
class TEdit;
class TLabel;
class TRadioButton;
class TTrackBar;
class TUpDownEdit;

class TBackupFilesForm : public TStdDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TBackupFilesForm(TComponent* owner);
    void AfterFormLoad() override;
    TBackupOptionsState State;  // the working copy
    // The controls from the working copy (a refused change is undone this way).
    void SetControls();
    // The whole form from the working copy: folder, amount range, controls and size.
    void ShowState();
    // One control changed.
    void ControlChange(TObject* sender);
    // The folder chosen (as the folder chooser gave it); a drive root makes the button open the chooser again.
    TBackupFolderChange ChooseFolder(const std::string& chosen);
    void ChooseFldrBtnClick();
    void DelBtnClick();
    void ButtonsClick(TObject* sender) override;
    void RefreshSize();
    bool FolderChanged() const { return folderChanged_; }

    TCheckBox* DoBackupChkBx = nullptr;
    TComboBox* TimeDiffCmbBx = nullptr;
    TEdit* LocatEdt = nullptr;
    TButton* ChooseFldrBtn = nullptr;
    TCheckBox* SepFldrChkBx = nullptr;
    TComboBox* BackupFileNumLimitCmbBx = nullptr;
    TTrackBar* TrackBar = nullptr;
    TUpDownEdit* MaxAmountUpDnEdt = nullptr;
    TLabel* SizeLbl = nullptr;
    TButton* ViewBtn = nullptr;
    TButton* DelBtn = nullptr;

private:
    void SetAmountRange();
    bool settingControls_ = false;
    bool folderChanged_ = false;
};

class TDelBackupFilesForm : public TStdDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TDelBackupFilesForm(TComponent* owner);
    void AfterFormLoad() override;
    // Lists the documents that have backups in the folder.
    void Open(const std::string& folder);
    void SelectAll();
    void ButtonsClick(TObject* sender) override;
    TCheckListBox* ChkLstBx = nullptr;
    TButton* SelAllBtn = nullptr;
    std::vector<std::string> Items;

private:
    std::string folder_;
};

class TChangeSysFolderFrm : public TStdDlgForm {
public:
    explicit TChangeSysFolderFrm(TComponent* owner);
    void RadBtnClick();
    int32_t Action();  // 0 ignore, 1 copy, 2 move
    TRadioButton* RadBtn1 = nullptr;
    TRadioButton* RadBtn2 = nullptr;
    TRadioButton* RadBtn3 = nullptr;
    TCheckBox* OverwriteChkBx = nullptr;
};

void RegisterBackupFormClasses();
// The delete dialog from its form text, listing the folder's documents.
std::unique_ptr<TDelBackupFilesForm> MakeDelBackupFilesForm(const std::string& folder);
// The options dialog on the options record: true when it ended with OK (the record then changed).
bool EditBackupOptionsDialog();
// The same over another record's load and save options (the Options dialog's copy); the folder still changes at
// once, as its files move with it.
bool EditBackupOptionsDialog(TLoadSaveOptions& options);
// The system-folder question: true on OK with the action and the overwrite choice.
bool AskSystemFolderChangeDialog(int32_t& action, bool& overwrite);
// Command 122's work: the backup folder, created when missing, opened in the shell. Tests put another opener
// in place (the previous one is returned).
void OpenBackupFolder();
using TFolderOpener = void (*)(const std::string& folder);
TFolderOpener SetBackupFolderOpener(TFolderOpener opener);
