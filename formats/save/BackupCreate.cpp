// Making a backup before a save: the interval test against the document's newest backup, pruning of its
// oldest, the size limit and the copy (a safe copy of the bytes, so a failed backup never leaves half a file).
#include <windows.h>

#include <algorithm>
#include <climits>

#include "document/Doc.h"
#include "formats/DocDialogs.h"
#include "formats/save/Backups.h"
#include "formats/save/SaveFolders.h"
#include "formats/save/SaveText.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/streams/SafeFileStream.h"

namespace {

constexpr uint8_t kBackUpAnyway = 80;
constexpr int kSizeLimitConfirmation = 5;
constexpr size_t kMaxBackupPath = 256;

int64_t LastWriteSeconds(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(WideFileName(path).c_str(), GetFileExInfoStandard, &data)) return 0;
    ULARGE_INTEGER u;
    u.LowPart = data.ftLastWriteTime.dwLowDateTime;
    u.HighPart = data.ftLastWriteTime.dwHighDateTime;
    return static_cast<int64_t>(u.QuadPart / 10000000ULL);
}

bool SameName(const std::string& a, const std::string& b) {
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

// Applies the count limit; false when the interval test says this document's backup is not due.
bool PruneForNewBackup(const TBackupSettings& settings, const std::string& docName, const std::string& source,
                       bool force) {
    const std::vector<TBackupFile> files = ListBackupFiles(settings.Folder);
    const int32_t maxCount = kBackupMaxCounts[settings.MaxFilesIndex];
    // The interval test first, so that a backup not made prunes nothing either.
    if (!force) {
        const TBackupFile* newest = nullptr;
        for (const TBackupFile& f : files)
            if (SameName(f.Document, docName)) newest = &f;  // groups run from oldest to newest
        const int64_t interval = static_cast<int64_t>(kBackupIntervalMinutes[settings.MinDiffIndex]) * 60;
        if (newest && LastWriteSeconds(source) < newest->Written + interval) return false;
    }
    if (maxCount != INT_MAX) PruneBackupGroups(files, maxCount, docName);
    return true;
}

// False when the user cancelled.
bool KeepWithinLimit(TBackupSettings& settings, const std::string& source) {
    const int64_t sourceSize = std::max<int64_t>(GetFileSizeOnDisk(source), 0);
    int64_t needed = sourceSize + BackupFolderSize(settings.Folder);
    const int64_t limit = static_cast<int64_t>(settings.MaxAmountMB) * 1048576;
    if (needed <= limit) return true;
    const int answer = AskOptionalConfirmation(
        kSizeLimitConfirmation,
        "Your backup folder has reached its size limit. You can either delete some of the older backups, or "
        "increase the size of the current backup folder.\r\rClick \"Yes\" if you want Velmoran to automatically "
        "remove part of the older backups.\r\rClick \"No\" if you want to extend the backup folder size limit.\r\r"
        "Click \"Cancel\" if you want to review the Backup options, or remove backup files manually.",
        mbYes | mbNo | mbCancel);
    if (answer == mrYes) {
        std::vector<TBackupFile> files = ListBackupFiles(settings.Folder);
        std::stable_sort(files.begin(), files.end(),
                         [](const TBackupFile& a, const TBackupFile& b) { return a.Written < b.Written; });
        for (const TBackupFile& f : files) {
            if (needed <= limit) break;
            if (DeleteFileW(WideFileName(f.Path).c_str())) needed -= f.Size;
        }
        return true;
    }
    if (answer == mrNo) {
        settings.MaxAmountMB = GrowBackupLimit(settings.MaxAmountMB, needed);
        return true;
    }
    EditBackupOptions();
    return false;
}

}  // namespace

bool CreateBackup(TBackupSettings& settings, const std::string& docPath, const std::string& source, bool force) {
    if (!settings.Enabled) return true;
    if (!FileExists(source)) return true;  // nothing there yet to keep
    settings.MaxFilesIndex = std::clamp(settings.MaxFilesIndex, 0, kBackupCountChoices - 1);
    settings.MinDiffIndex = std::clamp(settings.MinDiffIndex, 0, kBackupIntervalChoices - 1);
    ForceFolder(settings.Folder);
    const std::string docName = ExtractFileName(docPath);
    if (!PruneForNewBackup(settings, docName, source, force)) return true;
    if (!KeepWithinLimit(settings, source)) return false;
    RemoveEmptyBackupFolders(settings.Folder);
    std::string folder = settings.Folder;
    if (settings.SeparateFolders && settings.MaxFilesIndex > 0) {
        folder += docName + "\\";
        ForceFolder(folder);
    }
    const std::string target = folder + ExtractFileName(MakeBackupFileName(docPath, source));
    if (target.size() >= kMaxBackupPath) {
        MsgBoxInfo(FillText(
            "Velmoran cannot back up\r\"%s\"\rbecause this filename is too long.\r\rPlease either disable the "
            "\"Create backup files\" option of Velmoran (launch \"Tools | Options...\", \"Load/Save\", \"Backup "
            "Files...\"), or save this document with a shorter filename (use \"File | Save As...\").",
            {docPath}));
        return false;
    }
    while (!SafeCopyFile(source, target)) {
        const std::string name = ExtractFileName(target);
        const std::string text = FillText(
            "Error creating backup file (%s) for document \"%s\". Please, check whether file \"%s\" is not locked "
            "by another application and there is enough free space on the destination drive.",
            {name, ExtractFileName(docPath), name});
        if (MsgBox(text, mkError, mbRetry | mbCancel) != mrRetry) return false;
    }
    return true;
}

bool CreateBackup(TDoc& doc, const std::string& docPath, const std::string& source, bool force) {
    TBackupSettings settings = CurrentBackupSettings();
    if (doc.GetStateFlag(kBackUpAnyway)) settings.Enabled = true;
    const bool ok = CreateBackup(settings, docPath, source, force);
    Options().loadSave.backupMaxAmount = settings.MaxAmountMB;
    return ok;
}
