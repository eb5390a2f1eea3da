// The backup dialogs' forms over a scratch backup folder: the controls follow the working copy, a refused count
// change is undone, a new folder turns Cancel into "Close", the delete dialog's items and its refusal, the
// system-folder dialog's overwrite box; and command 122's folder.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/BackupForms.h"
#include "formats/DocDialogs.h"
#include "formats/save/Backups.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/Seam.h"
#include "foundation/files/TempFiles.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Edit.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/dialogs/DlgButtons.h"

namespace {

// What the replaced message box answers; a test sets it before the step that asks. The texts shown
// collect in gBoxes, which each new TBackupFormScope empties.
int gAnswer = mrCancel;
std::vector<std::string> gBoxes;
int Answer(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return gAnswer;
}

// Options pointing at a scratch backup folder of five backups of each of two documents.
class TBackupFormScope {
public:
    // The saved options and the replaced message box are members set up before this body runs, so
    // the changes to Options() below are undone when the scope ends.
    TBackupFormScope() : boxes_({&Answer}), folder_(GetUniqueTempFileName("") + "\\") {
        ForceFolder(folder_);
        // Ten files in all, five for each document, which is exactly the limit of 5 set below, so
        // nothing is over the limit when a form opens.
        for (const char* doc : {"A", "B"})
            for (int day = 1; day <= 5; ++day)
                SaveStringToFile(folder_ + doc + FormatBackupStamp(2013, 3, day, 9, 7) + ".rtf", "b");
        // The option is stored without the trailing backslash, while folder_ keeps it for building
        // file names.
        Options().loadSave.backupFolder = folder_.substr(0, folder_.size() - 1);
        Options().loadSave.backupMaxFiles = 5;
        Options().loadSave.flags |= kBackupEnabledFlag;
        gBoxes.clear();
    }
    // Runs before the members are destroyed, so the files go first and the message box and options
    // are put back afterwards.
    ~TBackupFormScope() { DeleteFolderTree(folder_); }
    const std::string& Folder() const { return folder_; }

private:
    TOptionsScope options_;
    TSeamScope<TAskUserServices> boxes_;
    std::string folder_;
};

// The options dialog as the program makes it, from its form text.
std::unique_ptr<TBackupFilesForm> MakeOptionsForm() {
    RegisterBackupFormClasses();
    return std::unique_ptr<TBackupFilesForm>(NewForm<TBackupFilesForm>(nullptr));
}

}  // namespace

TEST(BackupForms, CountChangeIsUndoneWhenRefusedAndPrunesWhenAccepted) {
    TBackupFormScope scope;
    // The refusal has to come first: both rounds share one folder, and accepting deletes files.
    // Refused, the list returns to index 5 and all 10 files stay; accepted, a limit of 2 leaves 2
    // files for each of 2 documents, so 4.
    for (int answer : {mrCancel, mrYes}) {
        gAnswer = answer;
        const auto form = MakeOptionsForm();
        EXPECT_TRUE(form->DelBtn->Enabled());
        form->BackupFileNumLimitCmbBx->SetItemIndex(1);  // 2
        form->ControlChange(form->BackupFileNumLimitCmbBx);
        EXPECT_EQ(form->BackupFileNumLimitCmbBx->GetItemIndex(), answer == mrYes ? 1 : 5);
        EXPECT_EQ(ListBackupFiles(scope.Folder()).size(), answer == mrYes ? 4u : 10u);
        // Options change only on OK.
        EXPECT_EQ(Options().loadSave.backupMaxFiles, 5);
    }
}

TEST(BackupForms, ANewFolderTurnsCancelIntoClose) {
    TBackupFormScope scope;
    const std::string other = GetUniqueTempFileName("") + "\\";
    TDocDialogServices s = Answers<TDocDialogServices>();
    // Answers the system-folder question without showing it: true accepts, and action 0 means that
    // nothing is copied or moved.
    s.askSystemFolderChange = [](int32_t& action, bool& overwrite) {
        action = 0;
        overwrite = false;
        return true;
    };
    TSeamScope<TDocDialogServices> dialogs(s);
    const auto form = MakeOptionsForm();
    // A drive's root is refused, and a refusal must leave the button as "Cancel".
    EXPECT_EQ(form->ChooseFolder("C:\\"), bfcDriveRoot);
    EXPECT_EQ(form->DlgButtons()->Button(dbCancel)->GetCaption(), "Cancel");
    EXPECT_EQ(form->ChooseFolder(other), bfcChanged);
    EXPECT_EQ(form->DlgButtons()->Button(dbCancel)->GetCaption(), "Close");
    // The folder change is already made at this point, so the renamed button ends the dialog with
    // mrOK and no longer counts as a cancel.
    EXPECT_EQ(form->DlgButtons()->Button(dbCancel)->ModalResult(), mrOK);
    EXPECT_EQ(form->LocatEdt->GetCaption(), other);
    // The new folder holds no backups, so there is nothing to delete.
    EXPECT_FALSE(form->DelBtn->Enabled());
    // The scope deletes only its own folder, so this one is removed here; RemoveDirectoryA
    // succeeds only on an empty folder.
    RemoveDirectoryA(other.c_str());
}

TEST(BackupForms, DeleteDialogListsDocumentsAndRefusesNone) {
    TBackupFormScope scope;
    const auto form = MakeDelBackupFilesForm(scope.Folder());
    ASSERT_EQ(form->ChkLstBx->Items().Count(), 2);
    // From its form text: the list, "Select All", and OK captioned "Delete".
    ASSERT_NE(form->FindOwnedByName("SelAllBtn"), nullptr);
    EXPECT_EQ(form->FindOwnedByName("SelAllBtn")->ClassName(), "TButton");
    EXPECT_EQ(form->ChkLstBx->ClassName(), "TCheckListBox");
    EXPECT_EQ(form->DlgButtons()->Button(dbOK)->GetCaption(), "Delete");
    // Reset first, so that the mrNone checked after the click shows that OK with nothing ticked
    // did not close the dialog. The refusal shows one box.
    form->SetModalResult(mrNone);
    form->ButtonsClick(form->DlgButtons()->Button(dbOK));
    EXPECT_EQ(form->ModalResult(), mrNone);
    ASSERT_EQ(gBoxes.size(), 1u);
    // Item 1 is document B. Deleting it removes its five backups, and the five of A are then
    // listed under one name without their stamps.
    form->ChkLstBx->SetChecked(1, cbsChecked);
    form->ButtonsClick(form->DlgButtons()->Button(dbOK));
    EXPECT_EQ(form->ModalResult(), mrOK);
    EXPECT_EQ(BackupDocumentNames(scope.Folder()), std::vector<std::string>{"A.rtf"});
    const auto again = MakeDelBackupFilesForm(scope.Folder());
    again->SelectAll();
    again->ButtonsClick(again->DlgButtons()->Button(dbOK));
    EXPECT_TRUE(ListBackupFiles(scope.Folder()).empty());
    // Deleting every backup empties the folder but must not remove it.
    EXPECT_TRUE(FolderExists(scope.Folder()));
}

TEST(BackupForms, SystemFolderDialogEnablesOverwriteOnlyForCopyOrMove) {
    TChangeSysFolderFrm form(nullptr);
    EXPECT_TRUE(form.RadBtn1->Checked());
    EXPECT_FALSE(form.OverwriteChkBx->Enabled());
    EXPECT_EQ(form.Action(), 0);
    struct Case {
        // Button n stands for action n - 1. The cases end with the first button again, to show
        // that the overwrite box is disabled once more after having been enabled.
        int radio;
        int32_t action;
    } cases[] = {{2, 1}, {3, 2}, {1, 0}};
    for (const Case& c : cases) {
        (c.radio == 1 ? form.RadBtn1 : c.radio == 2 ? form.RadBtn2 : form.RadBtn3)->SetChecked(true);
        form.RadBtnClick();
        EXPECT_EQ(form.Action(), c.action);
        EXPECT_EQ(form.OverwriteChkBx->Enabled(), c.action != 0);
    }
}

TEST(BackupForms, OpeningTheBackupFolderCreatesItFirst) {
    TOptionsScope options;
    const std::string folder = GetUniqueTempFileName("");
    Options().loadSave.backupFolder = folder;
    // Static, so that the lambda below can write to it without a capture; it is cleared because a
    // static keeps its text between runs.
    static std::string opened;
    opened.clear();
    const TFolderOpener old = SetBackupFolderOpener([](const std::string& f) { opened = f; });
    OpenBackupFolder();
    SetBackupFolderOpener(old);
    // The option has no trailing backslash, but the opener receives the path with one.
    EXPECT_EQ(opened, folder + "\\");
    EXPECT_TRUE(FolderExists(folder));
    RemoveDirectoryA(folder.c_str());
}

// The options dialog comes from its form text: each control the code names, by name and class, the lists filled,
// the folder shown read-only.
TEST(BackupForms, TheOptionsDialogComesFromItsFormText) {
    TBackupFormScope scope;
    const auto form = MakeOptionsForm();
    EXPECT_EQ(form->GetCaption(), "Backup Files");
    const std::pair<const char*, const char*> controls[] = {
        {"DoBackupChkBx", "TCheckBox"}, {"TimeDiffCmbBx", "TComboBox"}, {"LocatEdt", "TEdit"},
        {"ChooseFldrBtn", "TButton"}, {"SepFldrChkBx", "TCheckBox"}, {"BackupFileNumLimitCmbBx", "TComboBox"},
        {"TrackBar", "TTrackBar"}, {"MaxAmountUpDnEdt", "TUpDownEdit"}, {"SizeLbl", "TLabel"},
        {"ViewBtn", "TButton"}, {"DelBtn", "TButton"}};
    // Looks up each control by name and stops at the first one missing, because its class is read
    // through the pointer next.
    for (const auto& [name, cls] : controls) {
        TComponent* control = form->FindOwnedByName(name);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->ClassName(), cls) << name;
    }
    EXPECT_EQ(form->TimeDiffCmbBx->Items().GetCount(), kBackupIntervalChoices);
    EXPECT_EQ(form->BackupFileNumLimitCmbBx->Items().GetCount(), static_cast<int>(BackupCountCaptions().size()));
    // The box shows the folder with its trailing backslash although the option is stored without
    // it.
    EXPECT_EQ(form->LocatEdt->GetCaption(), scope.Folder());
    EXPECT_TRUE(form->LocatEdt->ReadOnly());
    EXPECT_FALSE(form->SizeLbl->GetCaption().empty());
}
