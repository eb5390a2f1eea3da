// What the backup dialogs do, as functions over a working copy of the options and the backup folder, so that the
// forms only show controls and pass their changes on.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The options dialog's working copy.
struct TBackupOptionsState {
    uint32_t Flags = 0;  // the load-and-save flags (kBackupEnabledFlag, kBackupSubfoldersFlag)
    int32_t MaxFilesIndex = 5;
    int32_t MinDiffIndex = 2;
    int32_t MaxAmountMB = 100;
    std::string Folder;  // with a trailing backslash
};
struct TLoadSaveOptions;

// From the options record, and back into it (the folder goes at once, the rest on OK).
TBackupOptionsState CurrentBackupOptions();
void StoreBackupOptions(const TBackupOptionsState& state);
// The same over another record (the Options dialog's copy).
TBackupOptionsState BackupOptionsOf(const TLoadSaveOptions& options);
void StoreBackupOptions(const TBackupOptionsState& state, TLoadSaveOptions& options);

// The controls as the state sets them.
struct TBackupControlState {
    bool DoBackup = false;
    int32_t TimeIndex = 0;
    bool TimeEnabled = false;
    int32_t CountIndex = 0;
    bool SeparateChecked = false;
    bool SeparateEnabled = false;
    int32_t MaxAmountMB = 100;
    bool DeleteEnabled = false;
};
TBackupControlState BackupControlsFor(const TBackupOptionsState& state);
// The count list's captions: "1" ... "50", "Max".
std::vector<std::string> BackupCountCaptions();
// The most megabytes the track bar offers: 20 % of the drive's size in MB, rounded, at least 1.
int32_t BackupAmountMaximum(int64_t driveBytes);
// The size of the backup folder's drive; the program's drive when that one does not exist.
int64_t BackupDriveSize(const std::string& folder);
// "Disk space currently used by the backups: %s".
std::string BackupSizeLabel(const std::string& folder);

// The count list changed: false when the user refused (the state keeps the old count). A lower count prunes
// the older backups, a single backup with separate sub-folders deletes them all, each after a question.
bool ChangeBackupCount(TBackupOptionsState& state, int32_t index);
// The sub-folder box changed: false when the user refused; with backups present they are all deleted first.
bool ChangeSeparateFolders(TBackupOptionsState& state, bool on);

enum TBackupFolderChange : uint8_t { bfcChanged = 0, bfcUnchanged = 1, bfcDriveRoot = 2, bfcCancelled = 3 };
// A folder chosen for the backups: a drive root is refused with its message (the chooser opens again); with
// backups present the system-folder question decides whether they are ignored, copied or moved.
TBackupFolderChange ChangeBackupFolder(TBackupOptionsState& state, const std::string& chosen);

// The delete dialog: one item per document that has backups; false (with the message) when none is checked.
bool DeleteCheckedBackups(const std::string& folder, const std::vector<std::string>& items,
                          const std::vector<bool>& checked);
