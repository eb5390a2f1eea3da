// Where the program lives, its data folders and the recursive folder operations.
#include "foundation/files/ProgramFolders.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <set>

#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"
#include "foundation/FolderEntries.h"
#include "foundation/program/ProductName.h"
#include "foundation/strings/StringList.h"
#include "foundation/program/WinAdditions.h"

namespace {

// The location is worked out once and kept while known is true; a default-constructed value stands
// for "not asked yet".
struct TProgramLocation {
    bool known = false;
    std::string file, folder, drive;
    bool portable = false;
};

TProgramLocation gLocation;
std::string gAppFolders[kAppFolderKinds];  // GetAppFolder by kind, empty until first asked

std::string ModuleFileName() {
    std::wstring name(MAX_PATH, L'\0');
    // GetModuleFileNameW returns the length when the name fits and the buffer size when it was cut
    // off, so only a smaller result is whole. The buffer doubles from 260 characters up to 33280,
    // the first size past the limit, and then the search gives up with an empty name.
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0) return {};
        if (n < name.size()) {
            name.resize(n);
            return NarrowFileName(name);
        }
        if (name.size() >= 32768) return {};
        name.resize(name.size() * 2);
    }
}

void SetLocation(const std::string& file, bool portable) {
    gLocation.file = file;
    gLocation.folder = ExtractFilePath(file);
    gLocation.drive = ExtractFileDrive(file);
    gLocation.portable = portable;
    gLocation.known = true;
    // The data folders are derived from the location, so a new one makes the cached paths stale.
    for (std::string& f : gAppFolders) f.clear();
}

const TProgramLocation& Location() {
    if (!gLocation.known) {
        std::string file = ModuleFileName();
        SetLocation(file, IsRemovableDrive(file));
    }
    return gLocation;
}

}  // namespace

const std::string& ProgramFile() {
    return Location().file;
}

const std::string& ProgramFolder() {
    return Location().folder;
}

const std::string& ProgramDrive() {
    return Location().drive;
}

bool RunsFromRemovableDrive() {
    return Location().portable;
}

void OverrideProgramLocation(const std::string& programFile, bool portable) {
    SetLocation(programFile, portable);
}

void ClearProgramLocationOverride() {
    // With known false again, the next call of Location asks Windows for the real program file.
    gLocation = TProgramLocation();
    for (std::string& f : gAppFolders) f.clear();
}

namespace {

constexpr int kShellFolderAppData = 0x1A;
constexpr int kShellFolderCommonAppData = 0x23;

// The shell folder and the program's name, else the personal folder and the name; without either (a
// stripped-down system) the program's own folder, so the result is never a relative path.
std::string ShellFolderOfProgram(int csidl) {
    std::string folder = GetShellFolder(csidl);
    if (folder.empty()) folder = GetShellFolder(kShellFolderPersonal);
    // ProgramFolder already ends with a backslash, so it goes back as it is, without the program's
    // name.
    if (folder.empty()) return ProgramFolder();
    return folder + "\\" + kProductName + "\\";
}

// The Hidden, Public and Spellcheck kinds go through GetAppFolder, which creates and caches their
// parent first. The three base kinds never call back, so the recursion is one level deep.
std::string ComputeAppFolder(int kind) {
    const bool portable = RunsFromRemovableDrive();
    switch (kind) {
        case kAppFolderCommon:
            return portable ? ProgramFolder() : ShellFolderOfProgram(kShellFolderCommonAppData);
        case kAppFolderCommonHidden:
            return GetAppFolder(kAppFolderCommon) + "Hidden\\";
        case kAppFolderCommonPublic:
            return GetAppFolder(kAppFolderCommon) + "Public\\";
        case kAppFolderUserData:
            return portable ? ProgramFolder() : ShellFolderOfProgram(kShellFolderAppData);
        case kAppFolderDocuments:
            return portable ? ProgramFolder() : ShellFolderOfProgram(kShellFolderPersonal);
        case kAppFolderSpellcheck:
            return GetAppFolder(kAppFolderDocuments) + "Spellcheck\\";
        default:
            return {};
    }
}

}  // namespace

// Computed and created once; afterwards answered without touching the disk.
std::string GetAppFolder(int kind) {
    if (kind < 0 || kind >= kAppFolderKinds) return {};
    // Computing a derived kind fills another element of the array during this call; the array
    // never moves, so the reference stays valid.
    std::string& folder = gAppFolders[kind];
    if (folder.empty()) {
        std::string path = ComputeAppFolder(kind);
        ForceFolder(path);
        folder = path;
    }
    return folder;
}

std::string GetShellFolder(int csidl) {
    // The wide function, so that a folder outside the code page (a user's name) comes back whole.
    wchar_t buf[MAX_PATH + 1] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, 0, buf))) return {};
    std::string path = NarrowFileName(buf);
    while (path.size() > 3 && path.back() == '\\') path.pop_back();
    return path;
}

// A folder exists when it can be made the current directory; the previous one comes back.
bool FolderExists(const std::string& folder) {
    if (folder.empty()) return false;
    std::string dir = folder;
    AddTrailingBackslash(dir);
    TCurrentDirScope keep;
    return SetCurrentDirectoryW(WideFileName(dir).c_str()) != 0;
}

void ForceFolder(const std::string& folder) {
    if (folder.empty() || FolderExists(folder)) return;
    std::string dir = folder;
    while (!dir.empty() && dir.back() == '\\') dir.pop_back();
    std::string parent = ExtractFilePath(dir);
    if (!parent.empty() && parent.size() < folder.size() && parent.back() != ':') ForceFolder(parent);
    // The result is dropped, so a caller that must know whether the folder is there has to ask
    // FolderExists.
    CreateDirectoryW(WideFileName(dir).c_str(), nullptr);
}

void AddTrailingBackslash(std::string& path) {
    // An empty path stays empty, because a lone backslash would name the root of the current
    // drive.
    if (!path.empty() && path.back() != '\\') path += '\\';
}

int64_t GetClusterSize(const std::string& folder) {
    TCurrentDirScope keep;
    if (!folder.empty() && !SetCurrentDirectoryW(WideFileName(folder).c_str())) return 0;
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
    // A null root asks about the drive of the current directory, which is why the directory is
    // switched first. An empty folder therefore means the current drive.
    if (!GetDiskFreeSpaceA(nullptr, &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters)) return 0;
    return static_cast<int64_t>(sectorsPerCluster) * bytesPerSector;
}

namespace {

// Calls visit(entry, fullPath) for every entry of a folder (with a trailing backslash). Links to other folders
// (junctions, symbolic links) are the callers' to skip: the walks stay inside the tree they were given.
template <class F>
void ForEachEntry(const std::string& dir, const std::string& mask, F visit) {
    ForEachFolderEntry(dir + mask, [&](const TFolderEntry& entry) {
        visit(entry, dir + entry.name);
        return true;
    });
}

int64_t TreeSize(const std::string& dir, int64_t cluster) {
    int64_t total = 0;
    ForEachEntry(dir, "*", [&](const TFolderEntry& fd, const std::string& full) {
        if (fd.IsFolder()) {
            // A link leading back to a parent folder would send the walk round in circles.
            if (!fd.IsLink()) total += TreeSize(full + "\\", cluster);
        } else {
            int64_t size = fd.size;
            // With 4096-byte clusters, a file of 5000 bytes gives 9095 / 4096 = 2 clusters, so
            // 8192 bytes; an empty file counts 0. A cluster size of 0 means unknown, and the plain
            // sizes are added.
            total += cluster > 0 ? (size + cluster - 1) / cluster * cluster : size;
        }
    });
    return total;
}

// True when the folder held a subfolder or a matching file.
bool ListTree(const std::string& dir, const std::string& mask, TStrings& list, bool withEmptyFolders) {
    bool found = false;
    // Subfolders need a pass of their own with "*", since a mask such as *.txt would hide most of
    // them.
    ForEachEntry(dir, "*", [&](const TFolderEntry& fd, const std::string& full) {
        if (!fd.IsFolder()) return;
        // Set before the link test, so a folder holding only a link does not count as empty.
        found = true;
        if (fd.IsLink()) return;
        std::string sub = full + "\\";
        // ListTree must stay the left operand: it lists the files below, and with the flag first
        // the subfolders would not be walked when empty folders are not wanted.
        if (!ListTree(sub, mask, list, withEmptyFolders) && withEmptyFolders) list.Add(sub);
    });
    ForEachEntry(dir, mask, [&](const TFolderEntry& fd, const std::string& full) {
        if (fd.IsFolder()) return;
        found = true;
        list.Add(full);
    });
    return found;
}

}  // namespace

int64_t GetFolderTreeSize(const std::string& folder) {
    std::string dir = folder;
    AddTrailingBackslash(dir);
    return TreeSize(dir, GetClusterSize(dir));
}

void DeleteFolderTree(const std::string& folder) {
    std::string dir = folder;
    while (dir.size() > 1 && dir.back() == '\\') dir.pop_back();
    if (dir.empty() || dir == ExtractFileDrive(dir)) return;  // never a whole drive
    // Tested before the walk, because listing through a link would delete the files of the folder
    // it points to.
    DWORD attr = GetFileAttributesW(WideFileName(dir).c_str());
    if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_REPARSE_POINT)) {
        RemoveDirectoryW(WideFileName(dir).c_str());  // a link: removed itself, what it points to stays
        return;
    }
    dir += '\\';
    // RemoveDirectoryW takes only an empty folder, so the contents go first; a file that cannot be
    // deleted keeps its parent folders in place.
    ForEachEntry(dir, "*", [](const TFolderEntry& fd, const std::string& full) {
        if (!fd.IsFolder())
            DeleteFileW(WideFileName(full).c_str());
        else if (fd.IsLink())
            RemoveDirectoryW(WideFileName(full).c_str());  // the link only, not what it points to
        else
            DeleteFolderTree(full);
    });
    dir.pop_back();
    RemoveDirectoryW(WideFileName(dir).c_str());
}

void ListFilesInTree(const std::string& folder, const std::string& mask, TStrings& list, bool withEmptyFolders) {
    std::string dir = folder;
    AddTrailingBackslash(dir);
    ListTree(dir, mask, list, withEmptyFolders);
}

bool FolderIsEmpty(const std::string& folder) {
    std::string dir = folder;
    AddTrailingBackslash(dir);
    bool empty = true;
    ForEachEntry(dir, "*.*", [&](const TFolderEntry&, const std::string&) { empty = false; });
    return empty;
}

void RemoveEmptySubfolders(const std::string& folder) {
    std::string dir = folder;
    AddTrailingBackslash(dir);
    ForEachEntry(dir, "*", [](const TFolderEntry& fd, const std::string& full) {
        // A subfolder holding just an empty folder is not empty itself and stays.
        if (fd.IsFolder() && FolderIsEmpty(full))
            RemoveDirectoryW(WideFileName(full).c_str());
    });
}

void SplitFolderPath(const std::string& path, TStrings& list) {
    list.Clear();
    std::string rest = path;
    while (!rest.empty()) {
        rest.pop_back();
        const size_t sep = rest.find_last_of("\\:");
        const size_t start = sep == std::string::npos ? 0 : sep + 1;
        list.Insert(0, rest.substr(start));
        rest.erase(start);
    }
}

void MoveToRecycleBin(const std::string& path) {
    std::wstring from = WideFileName(path);
    from.push_back(L'\0');  // the list ends with a second zero
    SHFILEOPSTRUCTW op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    // FOF_ALLOWUNDO is what sends the item to the recycle bin; without it FO_DELETE removes it for
    // good.
    op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO;
    SHFileOperationW(&op);
}

namespace {

void CollectTree(const std::string& dir, std::set<std::string>& entries) {
    ForEachEntry(dir, "*", [&](const TFolderEntry& fd, const std::string& full) {
        // Links are recorded but not entered. The paths are built exactly as CopyTree builds them,
        // so its lookups match only if both start from the same source string.
        entries.insert(full);
        if (fd.IsFolder() && !fd.IsLink()) CollectTree(full + "\\", entries);
    });
}

void CopyTree(const std::string& src, const std::string& dst, int mode, bool move,
              const std::set<std::string>& listed) {
    ForEachEntry(src, "*", [&](const TFolderEntry& fd, const std::string& full) {
        // When C:\a is copied into C:\a\b, the entries created there during the walk are not in
        // the set and are passed over.
        if (!listed.count(full)) return;
        const std::string target = dst + fd.name;
        if (fd.IsFolder()) {
            if (fd.IsLink()) return;
            // Fails without harm when the folder is already there, and the two trees merge.
            CreateDirectoryW(WideFileName(target).c_str(), nullptr);
            CopyTree(full + "\\", target + "\\", mode, move, listed);
            // Succeeds only once the folder is empty, so one that still holds a link or an
            // uncopied file stays in the source.
            if (move) RemoveDirectoryW(WideFileName(full).c_str());
            return;
        }
        // Asked before the copy, since afterwards a file just copied would look the same as one
        // that was there already. In mode 0 it tells a refused overwrite, after which a move still
        // deletes the source, from another failure, after which the source is kept.
        const bool existed = GetFileAttributesW(WideFileName(target).c_str()) != INVALID_FILE_ATTRIBUTES;
        const bool copied =
            CopyFileW(WideFileName(full).c_str(), WideFileName(target).c_str(), mode == 1 ? FALSE : TRUE) != 0;
        if (move && (copied || (mode == 0 && existed))) DeleteFileW(WideFileName(full).c_str());
    });
}

}  // namespace

void CopyFolderTree(const std::string& source, const std::string& destination, int mode, bool move) {
    std::string src = source, dst = destination;
    AddTrailingBackslash(src);
    AddTrailingBackslash(dst);
    std::set<std::string> listed;
    // The list must be complete before CopyTree creates anything. CopyTree makes only folders
    // below the destination, so the destination itself has to exist, and a move leaves the top
    // source folder in place.
    CollectTree(src, listed);
    CopyTree(src, dst, mode, move, listed);
}
