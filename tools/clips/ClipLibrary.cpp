// The clip library's model.
//
// A rescan builds a whole new tree and compares it with the one the pane shows: equal trees keep the old one, a
// tree whose folders are unchanged keeps the old folder objects with the new clip lists, and only changed folders
// replace the tree. Links (junctions and symbolic links) are not followed: one that points at a parent would make
// the tree endless; a depth cap stands behind that for a file system that does not mark its links.
#include "tools/clips/ClipLibrary.h"

#include <windows.h>

#include <algorithm>

#include "foundation/files/ProgramFolders.h"
#include "foundation/strings/CompareLocale.h"
#include "tools/clips/InlinePreviewCache.h"

namespace {

// Reads a directory tree into folder objects, reports how far it differs from the tree already
// held, and searches a tree by typed prefix. Rescan scans into a separate root, compares the two,
// then adopts either the new clip lists or the whole new tree, and lastly lets an existing preview
// cache drop outdated thumbnails. The library is one instance made on demand. Searches hand out
// plain pointers to folder objects, which dangle once a rescan replaces the root.
constexpr int kMaxFolderDepth = 32;
constexpr char kImagesFolder[] = "Images";

std::string WithBackslash(std::string path) {
    if (path.empty() || path.back() != '\\') path += '\\';
    return path;
}

std::string LastComponent(const std::string& path) {
    std::string p = path;
    while (!p.empty() && p.back() == '\\') p.pop_back();
    const size_t slash = p.find_last_of("\\/");
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

// Local time of day: 14:30:05.250 gives ((14 * 60 + 30) * 60 + 5) * 1000 + 250 = 52205250. The
// largest value is below 86400000, so it fits 32 bits. When the conversion fails, the current
// local time stands in.
int32_t TimeOfDayMs(const FILETIME& written) {
    FILETIME local{};
    SYSTEMTIME t{};
    if (!FileTimeToLocalFileTime(&written, &local) || !FileTimeToSystemTime(&local, &t)) GetLocalTime(&t);
    return ((t.wHour * 60 + t.wMinute) * 60 + t.wSecond) * 1000 + t.wMilliseconds;
}

bool SameName(const std::string& a, const std::string& b) {
    return CompareTextLoc(a, b) == 0;
}

// Folders are paired by index, and the pairing stops at the shorter list. The older objects stay
// where they are, so pointers to them remain valid; the newer tree is left without its lists.
void MoveClipLists(TClipLibFolder& older, TClipLibFolder& newer) {
    older.clips = std::move(newer.clips);
    for (size_t i = 0; i < older.folders.size() && i < newer.folders.size(); ++i)
        MoveClipLists(*older.folders[i], *newer.folders[i]);
}

bool PrefixMatches(const std::string& name, const std::string& text) {
    return name.size() >= text.size() && CompareTextLoc(std::string_view(name).substr(0, text.size()), text) == 0;
}

// Handing out the pointer itself lets ClipLibraryExists test for the library without making one.
std::unique_ptr<TClipLibrary>& LibraryInstance() {
    static std::unique_ptr<TClipLibrary> library;
    return library;
}

}  // namespace

// Uses the same conversion as the scan, so its result can be compared with the stamps in the clip
// lists.
int32_t ClipTimeStamp(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        FILETIME now{};
        GetSystemTimeAsFileTime(&now);
        return TimeOfDayMs(now);
    }
    return TimeOfDayMs(data.ftLastWriteTime);
}

void TClipLibFolder::Scan(const std::string& folderPath) {
    ScanAt(folderPath, 0);
}

void TClipLibFolder::ScanAt(const std::string& folderPath, int depth) {
    folders.clear();
    // Made before the listing below, so that a newly created folder already appears in this scan.
    if (!parent) ForceFolder(WithBackslash(folderPath) + kImagesFolder);
    // The root's name is fixed, so two scans never differ by the root's own name.
    name = parent ? LastComponent(folderPath) : "Clip Library";
    clips.clear();
    path = WithBackslash(folderPath);
    std::vector<std::unique_ptr<TClipLibFolder>> found;
    WIN32_FIND_DATAA entry{};
    HANDLE find = FindFirstFileA((path + "*.*").c_str(), &entry);
    // A directory that cannot be listed ends up as a folder with no clips and no subfolders.
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string entryName = entry.cFileName;
            if (entryName == "." || entryName == "..") continue;
            if (entry.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) continue;
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // The root has depth 0, so a folder at depth 32 still gets its clips listed but
                // none of its subfolders.
                if ((entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) || depth >= kMaxFolderDepth) continue;
                auto child = std::make_unique<TClipLibFolder>(this);
                child->ScanAt(path + entryName, depth + 1);
                found.push_back(std::move(child));
            } else {
                clips.emplace_back(entryName, TimeOfDayMs(entry.ftLastWriteTime));
            }
        } while (FindNextFileA(find, &entry));
        FindClose(find);
    }
    // The comparison and the moving of clip lists pair entries by index, so the order must come
    // from the names and not from the file system.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return CompareTextLoc(a->name, b->name) < 0; });
    folders = std::move(found);
    std::stable_sort(clips.begin(), clips.end(),
                     [](const auto& a, const auto& b) { return CompareTextLoc(a.first, b.first) < 0; });
}

TClipLibFolder* TClipLibFolder::FindByPath(const std::string& folderPath) {
    // Stored paths end in a backslash, so the argument gets one too: "C:\Clips" and "C:\Clips\"
    // find the same folder.
    if (SameName(path, WithBackslash(folderPath))) return this;
    for (size_t i = folders.size(); i-- > 0;)
        if (TClipLibFolder* found = folders[i]->FindByPath(folderPath)) return found;
    return nullptr;
}

bool TClipLibFolder::IsUnderTopFolder(const std::string& topName) const {
    if (!parent) return false;
    // Climbs until the parent is the root: from Images\Birds\Small it stops at Images.
    const TClipLibFolder* top = this;
    while (top->parent && top->parent->parent) top = top->parent;
    return SameName(top->name, topName);
}

int CompareClipFolderTrees(const TClipLibFolder& newer, const TClipLibFolder& older) {
    if (!SameName(newer.name, older.name) || newer.folders.size() != older.folders.size()) return 2;
    if (newer.clips.size() != older.clips.size()) return 1;
    int result = 0;
    for (size_t i = 0; i < newer.folders.size(); ++i) {
        const int r = CompareClipFolderTrees(*newer.folders[i], *older.folders[i]);
        // Nothing outranks 2, so it ends the comparison at once. A 1 is only remembered, because a
        // later sibling may still return 2.
        if (r == 2) return 2;
        result = std::max(result, r);
    }
    // The pair test covers name and stamp, so a clip rewritten under the same name counts as
    // changed once its time of day differs.
    for (size_t i = 0; i < newer.clips.size(); ++i)
        if (newer.clips[i] != older.clips[i]) return 1;
    return result;
}

int TClipLibrary::Rescan(const std::string& rootPath) {
    auto fresh = std::make_unique<TClipLibFolder>(nullptr);
    fresh->Scan(rootPath);
    // The first scan has nothing to compare with and reports 2, as if all folders had changed.
    if (!root) {
        root = std::move(fresh);
        return 2;
    }
    const int result = CompareClipFolderTrees(*fresh, *root);
    if (result == 1) MoveClipLists(*root, *fresh);
    if (result == 2) root = std::move(fresh);
    // Asking first avoids making a cache just to prune it. The walk uses root, because by now
    // fresh has been moved away or has lost its clip lists.
    if (result != 0 && InlinePreviewCacheExists()) InlinePreviewCache().DropStale(*root);
    return result;
}

TClipLibrary& ClipLibrary() {
    if (!LibraryInstance()) LibraryInstance() = std::make_unique<TClipLibrary>();
    return *LibraryInstance();
}

bool ClipLibraryExists() {
    return LibraryInstance() != nullptr;
}

// Appends to the result without clearing it, a folder's own matches before those of its
// subfolders. In the current-folder mode the whole tree is still walked, but only the folder that
// is the same object as current adds clips.
void CollectClipNames(TClipLibFolder& folder, const std::string& text, int mode, const TClipLibFolder* current,
                      std::vector<std::pair<std::string, TClipLibFolder*>>& result) {
    const bool clipsWanted = mode == cnmAllClips || mode == cnmCurrentFolderClips;
    if (!clipsWanted) {
        if (PrefixMatches(folder.name, text)) result.emplace_back(folder.path, &folder);
    } else if (mode == cnmAllClips || &folder == current) {
        // Clips are added from the last name to the first.
        for (size_t i = folder.clips.size(); i-- > 0;) {
            const std::string& file = folder.clips[i].first;
            // Only the last extension is cut off: "bird.v2.png" is matched as "bird.v2", so typing
            // "bird.v2.p" does not find it.
            const size_t dot = file.find_last_of('.');
            if (PrefixMatches(dot == std::string::npos ? file : file.substr(0, dot), text))
                result.emplace_back(folder.path + file, &folder);
        }
    }
    for (auto& sub : folder.folders) CollectClipNames(*sub, text, mode, current, result);
}
