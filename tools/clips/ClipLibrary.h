// The clip library: the folder tree of clips on disk, its scan and the comparison that tells how much of the
// interface a rescan changed, and the search of clip and folder names by typed prefix.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// One folder of the library; its subfolders are owned.
class TClipLibFolder {
public:
    explicit TClipLibFolder(TClipLibFolder* parent) : parent(parent) {}

    // Fills the folder from the disk; the root makes sure its "Images" folder exists.
    void Scan(const std::string& folderPath);
    TClipLibFolder* FindByPath(const std::string& folderPath);
    // Whether the folder's top-level ancestor below the root (or the folder itself) has the name; never the root.
    bool IsUnderTopFolder(const std::string& topName) const;
    bool IsInImagesFolder() const { return IsUnderTopFolder("Images"); }
    bool IsInSymbolsFolder() const { return IsUnderTopFolder("Symbols"); }

    std::string name;
    std::string path;  // with a trailing backslash
    TClipLibFolder* parent;
    // File names sorted, each with its last-write time of day in milliseconds (the date is not kept).
    std::vector<std::pair<std::string, int32_t>> clips;
    std::vector<std::unique_ptr<TClipLibFolder>> folders;  // sorted by name

private:
    void ScanAt(const std::string& folderPath, int depth);
};

// 0 equal, 1 only clip lists differ, 2 the folders differ.
int CompareClipFolderTrees(const TClipLibFolder& newer, const TClipLibFolder& older);

class TClipLibrary {
public:
    // Scans the root again; keeps the folder objects when only clips changed. 0, 1 or 2 as the comparison.
    int Rescan(const std::string& rootPath);

    std::unique_ptr<TClipLibFolder> root;
};

// The program's library; nil until first asked for.
TClipLibrary& ClipLibrary();
bool ClipLibraryExists();

// What typing a clip's name finds: mode 1 clips of every folder, 3 clips of the current folder, other modes
// folders; each a path with its folder.
enum TClipNameMode : int { cnmFolders = 0, cnmAllClips = 1, cnmCurrentFolderClips = 3 };
void CollectClipNames(TClipLibFolder& folder, const std::string& text, int mode, const TClipLibFolder* current,
                      std::vector<std::pair<std::string, TClipLibFolder*>>& result);

// A file's last-write time of day in milliseconds; the current time when it cannot be read.
int32_t ClipTimeStamp(const std::string& path);

// The "ClipLib" flags.
enum TClipLibFlag : uint8_t {
    clfThumbnails = 0x01,
    clfShowPreview = 0x02,
    clfReplaceClipNames = 0x04,  // "Replace clip names as you type"
};
