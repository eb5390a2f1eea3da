// The backup dialogs' logic. Deleting "all backups" deletes only files named as backups and the sub-folders
// that end up empty, so a backup folder shared with other files never loses them.
#include "formats/save/BackupOptions.h"

#include <windows.h>

#include <cmath>

#include "formats/DocDialogs.h"
#include "formats/save/Backups.h"
#include "formats/save/SaveFolders.h"
#include "formats/save/SaveText.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"
#include "foundation/files/ProgramFolders.h"

namespace {

const char kRemoveExcess[] = "Velmoran is about to remove excess backup files.\rWould you like to proceed?";
const char kRemoveAll[] = "Toggling this option will remove all current backup files.\rWould you like to proceed?";

bool Proceed(const char* question) {
    return MsgBox(question, mkConfirmation, mbYes | mbCancel) == mrYes;
}

}  // namespace

TBackupOptionsState CurrentBackupOptions() {
    return BackupOptionsOf(Options().loadSave);
}

void StoreBackupOptions(const TBackupOptionsState& state) {
    StoreBackupOptions(state, Options().loadSave);
}

TBackupOptionsState BackupOptionsOf(const TLoadSaveOptions& o) {
    TBackupOptionsState s;
    s.Flags = o.flags;
    s.MaxFilesIndex = o.backupMaxFiles;
    s.MinDiffIndex = o.backupMinDiff;
    s.MaxAmountMB = o.backupMaxAmount;
    s.Folder = GetBackupFolder();
    return s;
}

void StoreBackupOptions(const TBackupOptionsState& state, TLoadSaveOptions& o) {
    o.flags = state.Flags;
    o.backupMaxFiles = state.MaxFilesIndex;
    o.backupMinDiff = state.MinDiffIndex;
    o.backupMaxAmount = state.MaxAmountMB;
}

TBackupControlState BackupControlsFor(const TBackupOptionsState& state) {
    TBackupControlState c;
    c.DoBackup = (state.Flags & kBackupEnabledFlag) != 0;
    c.TimeIndex = state.MinDiffIndex;
    c.TimeEnabled = c.DoBackup;
    c.CountIndex = state.MaxFilesIndex;
    c.SeparateChecked = (state.Flags & kBackupSubfoldersFlag) != 0 && state.MaxFilesIndex > 0;
    c.SeparateEnabled = state.MaxFilesIndex > 0;
    c.MaxAmountMB = state.MaxAmountMB;
    c.DeleteEnabled = !BackupFolderEmpty(state.Folder);
    return c;
}

std::vector<std::string> BackupCountCaptions() {
    std::vector<std::string> captions;
    for (int i = 0; i + 1 < kBackupCountChoices; ++i) captions.push_back(std::to_string(kBackupMaxCounts[i]));
    captions.push_back("Max");
    return captions;
}

int32_t BackupAmountMaximum(int64_t driveBytes) {
    const double megabytes = static_cast<double>(driveBytes) / 1048576.0 * 0.2;
    return std::max<int32_t>(1, static_cast<int32_t>(std::lround(std::min(megabytes, 2147483647.0))));
}

int64_t BackupDriveSize(const std::string& folder) {
    std::string drive = ExtractFileDrive(folder);
    ULARGE_INTEGER total{};
    if (drive.empty() || !GetDiskFreeSpaceExA((drive + "\\").c_str(), nullptr, &total, nullptr)) {
        drive = ExtractFileDrive(ProgramFolder());
        if (!GetDiskFreeSpaceExA((drive + "\\").c_str(), nullptr, &total, nullptr)) return 0;
    }
    return static_cast<int64_t>(total.QuadPart);
}

std::string BackupSizeLabel(const std::string& folder) {
    return FillText("Disk space currently used by the backups: %s", {FormatFileSize(BackupFolderSize(folder))});
}

bool ChangeBackupCount(TBackupOptionsState& state, int32_t index) {
    if (index < 0 || index >= kBackupCountChoices) return false;
    if (index >= state.MaxFilesIndex || BackupFolderEmpty(state.Folder)) {
        state.MaxFilesIndex = index;
        return true;
    }
    const bool separate = (state.Flags & kBackupSubfoldersFlag) != 0;
    if (index == 0 && separate) {
        if (!Proceed(kRemoveAll)) return false;
        state.MaxFilesIndex = index;
        DeleteAllBackups(state.Folder);
        return true;
    }
    if (!Proceed(kRemoveExcess)) return false;
    state.MaxFilesIndex = index;
    PruneBackups(state.Folder, kBackupMaxCounts[index]);
    return true;
}

bool ChangeSeparateFolders(TBackupOptionsState& state, bool on) {
    if (!BackupFolderEmpty(state.Folder)) {
        if (!Proceed(kRemoveAll)) return false;
        DeleteAllBackups(state.Folder);
    }
    state.Flags = on ? state.Flags | kBackupSubfoldersFlag : state.Flags & ~kBackupSubfoldersFlag;
    return true;
}

TBackupFolderChange ChangeBackupFolder(TBackupOptionsState& state, const std::string& chosen) {
    std::string folder = chosen;
    if (folder.empty()) return bfcCancelled;
    if (IsDriveRootPath(folder)) {
        MsgBoxInfo("Backups cannot be saved to a drive root. Please select another folder.");
        return bfcDriveRoot;
    }
    AddTrailingBackslash(folder);
    if (lstrcmpiA(folder.c_str(), state.Folder.c_str()) == 0) return bfcUnchanged;
    if (!BackupFolderEmpty(state.Folder)) {
        int32_t action = 0;
        bool overwrite = false;
        if (!AskSystemFolderChange(action, overwrite)) return bfcCancelled;
        if (action == 1 || action == 2) {
            ForceFolder(folder);
            CopyFolderTree(state.Folder, folder, overwrite ? 1 : 0, action == 2);
            if (action == 2) ForceFolder(state.Folder);
        }
    }
    state.Folder = folder;
    Options().loadSave.backupFolder = folder.substr(0, folder.size() - 1);
    return bfcChanged;
}

bool DeleteCheckedBackups(const std::string& folder, const std::vector<std::string>& items,
                          const std::vector<bool>& checked) {
    std::vector<std::string> chosen;
    for (size_t i = 0; i < items.size() && i < checked.size(); ++i)
        if (checked[i]) chosen.push_back(items[i]);
    if (chosen.empty()) {
        MsgBoxInfo("Please specify documents whose backup files you want to delete.");
        return false;
    }
    if (chosen.size() == items.size())
        DeleteAllBackups(folder);
    else
        DeleteBackupsOf(folder, chosen);
    return true;
}
