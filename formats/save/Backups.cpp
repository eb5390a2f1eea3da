// Backup names, the listing of the backup folder and the deletions in it. Only files whose names carry a backup
// stamp are ever deleted, so a backup folder pointed at a folder of other files loses none of them.
#include "formats/save/Backups.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <set>

#include "formats/save/SaveFolders.h"
#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"
#include "foundation/files/ProgramFolders.h"

const int32_t kBackupMaxCounts[kBackupCountChoices] = {1, 2, 3, 4, 6, 10, 20, 30, 50, INT_MAX};
const int32_t kBackupIntervalMinutes[kBackupIntervalChoices] = {1,   2,   5,   10,  15,  20,  30,  45,  60,
                                                                120, 180, 240, 300, 360, 540, 720, 1440};
const char* const kBackupIntervalNames[kBackupIntervalChoices] = {
    "1 minute", "2 minutes", "5 minutes", "10 minutes", "15 minutes", "20 minutes", "30 minutes", "45 minutes",
    "1 hour",   "2 hours",   "3 hours",   "4 hours",    "5 hours",    "6 hours",    "9 hours",    "12 hours",
    "24 hours"};

namespace {

int64_t FileTimeSeconds(const FILETIME& t) {
    ULARGE_INTEGER u;
    u.LowPart = t.dwLowDateTime;
    u.HighPart = t.dwHighDateTime;
    return static_cast<int64_t>(u.QuadPart / 10000000ULL);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The stamp's digits when the name (without its extension) ends in one, else empty.
std::string StampDigits(const std::string& base) {
    if (base.size() < static_cast<size_t>(kBackupStampLength)) return {};
    const char* s = base.c_str() + base.size() - kBackupStampLength;
    static const char kShape[] = " 00-00-00 0000";
    std::string digits;
    for (int i = 0; i < kBackupStampLength; ++i) {
        if (kShape[i] == '0') {
            if (!IsDigit(s[i])) return {};
            digits += s[i];
        } else if (s[i] != kShape[i]) {
            return {};
        }
    }
    return digits;
}

// The name's base (before the last dot of the file name) and extension (with its dot).
void SplitName(const std::string& name, std::string& base, std::string& ext) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        base = name;
        ext.clear();
    } else {
        base = name.substr(0, dot);
        ext = name.substr(dot);
    }
}

template <typename Visit>
void VisitTree(const std::string& folder, Visit&& visit) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(WideFileName(folder + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    std::vector<std::string> subfolders;
    do {
        const std::string name = NarrowFileName(data.cFileName);
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (name != "." && name != "..") subfolders.push_back(folder + name + "\\");
        } else {
            visit(folder + name, data);
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
    for (const std::string& sub : subfolders) VisitTree(sub, visit);
}

int CompareNoCase(const std::string& a, const std::string& b) {
    return lstrcmpiA(a.c_str(), b.c_str());
}

// True when the sub-folder (and what it holds) is now empty and was removed.
bool RemoveIfEmpty(const std::string& folder) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(WideFileName(folder + "*").c_str(), &data);
    bool empty = true;
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = NarrowFileName(data.cFileName);
            if (name == "." || name == "..") continue;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                if (!RemoveIfEmpty(folder + name + "\\")) empty = false;
            } else {
                empty = false;
            }
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    return empty && RemoveDirectoryW(WideFileName(folder).c_str()) != 0;
}

}  // namespace

std::string GetBackupFolder() {
    std::string folder = Options().loadSave.backupFolder;
    if (folder.empty()) folder = GetAppFolder(kAppFolderDocuments) + "Backup";
    if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
    return folder;
}

TBackupSettings CurrentBackupSettings() {
    const TLoadSaveOptions& o = Options().loadSave;
    TBackupSettings s;
    s.Enabled = (o.flags & kBackupEnabledFlag) != 0;
    s.SeparateFolders = (o.flags & kBackupSubfoldersFlag) != 0;
    s.MaxFilesIndex = std::clamp(o.backupMaxFiles, 0, kBackupCountChoices - 1);
    s.MinDiffIndex = std::clamp(o.backupMinDiff, 0, kBackupIntervalChoices - 1);
    s.MaxAmountMB = std::max(o.backupMaxAmount, 1);
    s.Folder = GetBackupFolder();
    return s;
}

std::string FormatBackupStamp(int year, int month, int day, int hour, int minute) {
    char text[32];
    std::snprintf(text, sizeof text, " %02d-%02d-%02d %02d%02d", ((year % 100) + 100) % 100, month % 100, day % 100,
                  hour % 100, minute % 100);
    return text;
}

std::string FormatBackupStamp(const std::string& path) {
    SYSTEMTIME local{};
    WIN32_FILE_ATTRIBUTE_DATA data;
    FILETIME localTime;
    if (GetFileAttributesExW(WideFileName(path).c_str(), GetFileExInfoStandard, &data) &&
        FileTimeToLocalFileTime(&data.ftLastWriteTime, &localTime) && FileTimeToSystemTime(&localTime, &local)) {
    } else {
        GetLocalTime(&local);
    }
    return FormatBackupStamp(local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute);
}

std::string MakeBackupFileName(const std::string& docPath, const std::string& stampSource) {
    const std::string folder = ExtractFilePath(docPath);
    std::string base, ext;
    SplitName(ExtractFileName(docPath), base, ext);
    return folder + base + FormatBackupStamp(stampSource) + ext;
}

std::string OriginalNameOfBackup(const std::string& backupPath) {
    std::string base, ext;
    SplitName(ExtractFileName(backupPath), base, ext);
    if (StampDigits(base).empty()) return {};
    return base.substr(0, base.size() - kBackupStampLength) + ext;
}

std::vector<TBackupFile> ListBackupFiles(const std::string& folder) {
    std::vector<TBackupFile> files;
    VisitTree(folder, [&](const std::string& path, const WIN32_FIND_DATAW& data) {
        std::string base, ext;
        SplitName(NarrowFileName(data.cFileName), base, ext);
        const std::string digits = StampDigits(base);
        if (digits.empty()) return;
        TBackupFile f;
        f.Path = path;
        f.Document = base.substr(0, base.size() - kBackupStampLength) + ext;
        f.Stamp = digits;
        f.Written = FileTimeSeconds(data.ftLastWriteTime);
        f.Size = (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        files.push_back(std::move(f));
    });
    std::sort(files.begin(), files.end(), [](const TBackupFile& a, const TBackupFile& b) {
        const int byName = CompareNoCase(a.Document, b.Document);
        if (byName != 0) return byName < 0;
        if (a.Stamp != b.Stamp) return a.Stamp < b.Stamp;
        if (a.Written != b.Written) return a.Written < b.Written;
        return a.Path < b.Path;
    });
    return files;
}

std::vector<std::string> BackupDocumentNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const TBackupFile& f : ListBackupFiles(folder))
        if (names.empty() || CompareNoCase(names.back(), f.Document) != 0) names.push_back(f.Document);
    return names;
}

int64_t BackupFolderSize(const std::string& folder) {
    int64_t total = 0;
    VisitTree(folder, [&](const std::string&, const WIN32_FIND_DATAW& data) {
        total += (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    });
    return total;
}

bool BackupFolderEmpty(const std::string& folder) {
    bool empty = true;
    VisitTree(folder, [&](const std::string&, const WIN32_FIND_DATAW&) { empty = false; });
    return empty;
}

void RemoveEmptyBackupFolders(const std::string& folder) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(WideFileName(folder + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    std::vector<std::string> subfolders;
    do {
        const std::string name = NarrowFileName(data.cFileName);
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != "." && name != "..")
            subfolders.push_back(folder + name + "\\");
    } while (FindNextFileW(find, &data));
    FindClose(find);
    for (const std::string& sub : subfolders) RemoveIfEmpty(sub);
}

void PruneBackupGroups(const std::vector<TBackupFile>& files, int32_t keep, const std::string& making) {
    for (size_t start = 0; start < files.size();) {
        size_t end = start;
        while (end < files.size() && CompareNoCase(files[end].Document, files[start].Document) == 0) ++end;
        const bool own = !making.empty() && CompareNoCase(files[start].Document, making) == 0;
        const int64_t excess = static_cast<int64_t>(end - start) - (own ? keep - 1 : keep);
        for (int64_t i = 0; i < excess; ++i) DeleteFileW(WideFileName(files[start + i].Path).c_str());
        start = end;
    }
}

void PruneBackups(const std::string& folder, int32_t keep) {
    PruneBackupGroups(ListBackupFiles(folder), keep, std::string());
    RemoveEmptyBackupFolders(folder);
}

void DeleteBackupsOf(const std::string& folder, const std::vector<std::string>& documents) {
    for (const TBackupFile& f : ListBackupFiles(folder))
        for (const std::string& name : documents)
            if (CompareNoCase(f.Document, name) == 0) {
                DeleteFileW(WideFileName(f.Path).c_str());
                break;
            }
    RemoveEmptyBackupFolders(folder);
}

void DeleteAllBackups(const std::string& folder) {
    for (const TBackupFile& f : ListBackupFiles(folder)) DeleteFileW(WideFileName(f.Path).c_str());
    RemoveEmptyBackupFolders(folder);
    ForceFolder(folder);
}

int32_t GrowBackupLimit(int32_t limitMB, int64_t neededBytes) {
    int64_t limit = std::max<int64_t>(limitMB, 1);
    while (limit * 1048576 < neededBytes && limit < INT_MAX) limit = std::max(limit + 1, limit * 120 / 100);
    return static_cast<int32_t>(std::min<int64_t>(limit, INT_MAX));
}
