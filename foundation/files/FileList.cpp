// Recent-file and folder lists, and the abbreviations of stored paths.
#include "foundation/files/FileList.h"

#include <algorithm>
#include <optional>

#include "foundation/strings/CompareLocale.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/settings/Settings.h"

namespace {

bool gDriveAbbreviationOff = false;

// Entry i is stored under the one-character name of code 65 + i: "A" ... "Z", "[", "\", "]", "^".
std::string EntryName(int i) {
    return std::string(1, static_cast<char>(65 + i));
}

bool StartsWithText(const std::string& s, const std::string& prefix) {
    return !prefix.empty() && s.size() >= prefix.size() && CompareTextLoc(s.substr(0, prefix.size()), prefix) == 0;
}

char UpperDriveLetter(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool HasDriveLetter(const std::string& path) {
    return path.size() >= 2 && path[1] == ':';
}

}  // namespace

bool DriveAbbreviationOff() {
    return gDriveAbbreviationOff;
}

void SetDriveAbbreviationOff(bool off) {
    gDriveAbbreviationOff = off;
}

std::string AbbreviatePath(const std::string& path) {
    const std::string docs = GetAppFolder(kAppFolderDocuments);
    if (StartsWithText(path, docs)) return "%" + path.substr(docs.size());
    if (RunsFromRemovableDrive() && !gDriveAbbreviationOff) {
        std::string drive = ExtractFileDrive(path);
        if (!drive.empty() && CompareTextLoc(drive, ProgramDrive()) == 0) return "%%" + path.substr(drive.size());
    }
    return path;
}

// "%%" expands whatever the current mode: a list saved in portable mode stays readable.
std::string ExpandAbbreviatedPath(const std::string& text) {
    if (text.starts_with("%%")) return ProgramDrive() + text.substr(2);
    if (text.starts_with("%")) return GetAppFolder(kAppFolderDocuments) + text.substr(1);
    return text;
}

void FixRemovableDrivePath(std::string& path) {
    if (!RunsFromRemovableDrive() || path.empty() || !HasDriveLetter(path)) return;
    const std::string& folder = ProgramFolder();
    if (!HasDriveLetter(folder) || UpperDriveLetter(path[0]) == UpperDriveLetter(folder[0]) || FileExists(path)) return;
    std::string moved = path;
    moved[0] = folder[0];
    if (FileExists(moved)) path = moved;
}

// ---------------------------------------------------------------- TFileList

void TFileList::SaveToStorage(TSettingsStorage& store) const {
    const int n = std::min(Count(), kMaxEntries);
    store.WriteInteger("Count", n);
    for (int i = 0; i < n; ++i) store.WriteString(EntryName(i), AbbreviatePath(Get(i)));
    if (kind == kFolders) store.WriteBool("Locked", locked);
}

// Read from the last to the first, each inserted at the top: the stored order is kept and
// empty values leave no gap.
void TFileList::LoadFromStorage(TSettingsStorage& store) {
    const int n = store.ReadInteger("Count", 0, kMaxEntries, 0);
    for (int i = n - 1; i >= 0; --i) {
        std::string path = ExpandAbbreviatedPath(store.ReadString(EntryName(i), std::string()));
        if (!path.empty()) Insert(0, path);
    }
    if (kind == kFolders) locked = store.ReadBool("Locked", false);
    CapEntries();
}

void TFileList::AddRecent(const std::string& path) {
    if (locked) return;
    const int limit = std::min(Options().recentFilesCount, kMaxEntries);
    int i = IndexOf(path);
    if (i >= 0)
        Delete(i);
    else
        Truncate(limit - 1);
    if (limit > 0) Insert(0, path);
    CapEntries();
}

void TFileList::Truncate(int n) {
    if (locked) return;
    while (Count() > std::max(n, 0)) Delete(Count() - 1);
}

// The folder test changes the current directory, so it is kept for the whole walk.
void TFileList::RemoveMissing() {
    std::optional<TCurrentDirScope> keepDir;
    if (kind == kFolders) keepDir.emplace();
    for (int i = Count() - 1; i >= 0; --i) {
        const std::string& path = Get(i);
        bool missing = kind == kFolders ? !IsRemovableDrive(path) && !FolderExists(path) : !FileExists(path);
        if (missing) Delete(i);
    }
}

// Whatever was loaded or added, the list never outgrows the names it can be saved under.
void TFileList::CapEntries() {
    while (Count() > kMaxEntries) Delete(Count() - 1);
}
