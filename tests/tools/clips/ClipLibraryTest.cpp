// The clip library's scan of real folders, the rescan results, the names by prefix and the icon cache.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "tools/clips/ClipIconCache.h"
#include "tools/clips/ClipLibrary.h"

namespace {

// A library root in the temporary folder, not created; removed with everything in it afterwards.
class TTempLibrary {
public:
    // The process number and tick count keep runs apart. GetTempPathA ends its path with a
    // backslash, so the name follows directly. The library lies one level down in a folder of its
    // own, and neither level exists yet.
    TTempLibrary() {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        root_ = std::string(temp) + "ClipLibTest" + std::to_string(GetCurrentProcessId()) + "_" +
                std::to_string(GetTickCount64()) + "\\Clip Library";
    }
    // Cuts off the last part of the path, so the folder made around the library goes as well.
    ~TTempLibrary() { Remove(root_.substr(0, root_.find_last_of('\\'))); }
    // A copy would remove the same folder a second time, perhaps while the first object is still
    // in use.
    TTempLibrary(const TTempLibrary&) = delete;
    TTempLibrary& operator=(const TTempLibrary&) = delete;

    const std::string& Root() const { return root_; }
    std::string Path(const std::string& relative) const { return root_ + "\\" + relative; }
    void File(const std::string& relative, const std::string& content = "x") const {
        SaveStringToFile(Path(relative), content);
    }

private:
    static void Remove(const std::string& folder) {
        // Empties the folder from the bottom up, since RemoveDirectoryA takes only empty folders.
        // If nothing was ever created, the search fails and the last call has no effect.
        WIN32_FIND_DATAA e{};
        HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &e);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                const std::string name = e.cFileName;
                // Windows lists the folder itself and its parent too; following either would lead
                // out of the tree or round in a circle.
                if (name == "." || name == "..") continue;
                const std::string full = folder + "\\" + name;
                // DeleteFileA refuses read-only files, so the attributes are reset first. The
                // tests below on the entry's kind use those read by the search.
                SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                // A link to a folder is removed as a link, without going into it. The link test
                // points one back at the library root, which would otherwise be walked through
                // again.
                if ((e.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !(e.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                    Remove(full);
                else if (e.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveDirectoryA(full.c_str());
                else
                    DeleteFileA(full.c_str());
            } while (FindNextFileA(h, &e));
            // The search handle must be closed before the folder is removed, because an open one
            // keeps the folder in place.
            FindClose(h);
        }
        RemoveDirectoryA(folder.c_str());
    }

    std::string root_;
};

// Keeps the order of the list, so comparing the result tests the sorting too.
std::vector<std::string> FolderNames(const TClipLibFolder& f) {
    std::vector<std::string> names;
    for (const auto& sub : f.folders) names.push_back(sub->name);
    return names;
}

std::vector<std::string> ClipNames(const TClipLibFolder& f) {
    std::vector<std::string> names;
    for (const auto& [name, time] : f.clips) names.push_back(name);
    return names;
}

using TNames = std::vector<std::string>;

// Moves a file's last-write time by whole days, keeping its time of day.
void ShiftWriteDate(const std::string& path, int days) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    // A fatal assertion leaves just this helper, not the test that called it.
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    FILETIME written{};
    GetFileTime(h, nullptr, nullptr, &written);
    // Joins the two halves into one 64-bit number, so that a carry or borrow passes between them.
    ULARGE_INTEGER t{};
    t.LowPart = written.dwLowDateTime;
    t.HighPart = written.dwHighDateTime;
    // File times count units of 100 nanoseconds, 10,000,000 to a second. A negative number of days
    // wraps in the unsigned cast, and the wrapped sum comes out as a subtraction: -3 gives a time
    // three days earlier.
    t.QuadPart += static_cast<uint64_t>(days) * 24 * 3600 * 10'000'000ull;
    written.dwLowDateTime = t.LowPart;
    written.dwHighDateTime = t.HighPart;
    SetFileTime(h, nullptr, nullptr, &written);
    CloseHandle(h);
}

}  // namespace

TEST(ClipLibrary, AMissingRootIsCreatedWithItsImagesFolder) {
    TTempLibrary lib;
    TClipLibrary library;
    // 2 stands for a newly built tree, 1 for changed clip lists in the same tree and 0 for no
    // change.
    EXPECT_EQ(library.Rescan(lib.Root()), 2);
    EXPECT_TRUE(FolderExists(lib.Path("Images")));
    ASSERT_NE(library.root, nullptr);
    EXPECT_EQ(library.root->name, "Clip Library");
    // A folder's path ends in a backslash, while the root passed in has none.
    EXPECT_EQ(library.root->path, lib.Root() + "\\");
    EXPECT_EQ(FolderNames(*library.root), TNames{"Images"});
    EXPECT_EQ(library.Rescan(lib.Root()), 0);
}

TEST(ClipLibrary, HiddenEntriesAreNeverListedAndNamesAreSorted) {
    TTempLibrary lib;
    ForceFolder(lib.Path("Symbols\\Greek"));
    ForceFolder(lib.Path("Secret"));
    ForceFolder(lib.Path("Tables"));
    lib.File("zeta.rtf");
    lib.File("Alpha.rtf");
    lib.File("hidden.rtf");
    lib.File("Symbols\\Greek\\pi.rtf");
    SetFileAttributesA(lib.Path("hidden.rtf").c_str(), FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesA(lib.Path("Secret").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY);
    TClipLibrary library;
    // This also adds the Images folder, which the test did not make but expects in the list below.
    library.Rescan(lib.Root());
    const TClipLibFolder& root = *library.root;
    EXPECT_EQ(FolderNames(root), (TNames{"Images", "Symbols", "Tables"}));
    EXPECT_EQ(ClipNames(root), (TNames{"Alpha.rtf", "zeta.rtf"}));
    // The search ignores case and does without the backslash at the end of the stored path.
    const TClipLibFolder* greek = library.root->FindByPath(lib.Path("SYMBOLS\\greek"));
    ASSERT_NE(greek, nullptr);
    EXPECT_EQ(ClipNames(*greek), TNames{"pi.rtf"});
    // A folder deeper down counts as in Symbols, and the Images folder counts as in itself; the
    // root is in neither sense part of Images.
    EXPECT_TRUE(greek->IsInSymbolsFolder());
    EXPECT_FALSE(greek->IsInImagesFolder());
    EXPECT_TRUE(root.folders[0]->IsInImagesFolder());
    EXPECT_FALSE(root.IsInImagesFolder());
}

TEST(ClipLibrary, RescanTellsWhatChanged) {
    TTempLibrary lib;
    ForceFolder(lib.Path("Letters"));
    lib.File("Letters\\greeting.rtf");
    lib.File("sign.rtf");
    TClipLibrary library;
    ASSERT_EQ(library.Rescan(lib.Root()), 2);
    // Plain pointers into the tree that the library owns, kept to see whether the same objects
    // survive a rescan. They hold for the results 0 and 1; a result of 2 replaces the tree.
    TClipLibFolder* root = library.root.get();
    const TClipLibFolder* letters = root->FindByPath(lib.Path("Letters"));
    ASSERT_NE(letters, nullptr);

    // Saved again at the same time of day on another date: no change.
    ShiftWriteDate(lib.Path("sign.rtf"), -3);
    EXPECT_EQ(library.Rescan(lib.Root()), 0);

    // A renamed clip: the folder objects stay, with the new list.
    ASSERT_TRUE(MoveFileA(lib.Path("Letters\\greeting.rtf").c_str(), lib.Path("Letters\\welcome.rtf").c_str()));
    EXPECT_EQ(library.Rescan(lib.Root()), 1);
    EXPECT_EQ(library.root.get(), root);
    EXPECT_EQ(root->FindByPath(lib.Path("Letters")), letters);
    // Read through the old pointer, which shows that the list was changed inside the existing
    // folder object.
    EXPECT_EQ(ClipNames(*letters), TNames{"welcome.rtf"});

    // A new subfolder: a new tree.
    ForceFolder(lib.Path("Letters\\Old"));
    EXPECT_EQ(library.Rescan(lib.Root()), 2);
    // Searches from library.root again, because root and letters belonged to the tree just
    // replaced.
    EXPECT_NE(library.root->FindByPath(lib.Path("Letters\\Old")), nullptr);
}

TEST(ClipLibrary, LinksToFoldersAreNotFollowed) {
    TTempLibrary lib;
    ForceFolder(lib.Path("Images"));
    lib.File("one.rtf");
    // Windows may refuse to make links without the needed right, so the test is skipped then. The
    // link leads back to the root, and a scan that followed it would find the library inside
    // itself.
    if (!CreateSymbolicLinkA(lib.Path("Loop").c_str(), lib.Root().c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY))
        GTEST_SKIP() << "no symbolic links here";
    TClipLibrary library;
    library.Rescan(lib.Root());
    EXPECT_EQ(FolderNames(*library.root), TNames{"Images"});
}

TEST(ClipLibrary, NamesByTypedPrefix) {
    TTempLibrary lib;
    ForceFolder(lib.Path("Letters"));
    ForceFolder(lib.Path("Legal"));
    lib.File("Letters\\Regards.rtf");
    lib.File("Letters\\Reply.rtf");
    lib.File("Legal\\Release.rtf");
    lib.File("Other.rtf");
    TClipLibrary library;
    library.Rescan(lib.Root());
    std::vector<std::pair<std::string, TClipLibFolder*>> found;
    // Case does not matter for the prefix, and folders are returned as full paths with their final
    // backslash.
    CollectClipNames(*library.root, "le", cnmFolders, nullptr, found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].first, lib.Path("Legal\\"));
    EXPECT_EQ(found[1].first, lib.Path("Letters\\"));
    // Emptied before each search, so that the counts cover one call alone.
    found.clear();
    // Matches Release, Reply and Regards from the start of the name. Other.rtf has no "re" at its
    // start and stays out.
    CollectClipNames(*library.root, "RE", cnmAllClips, nullptr, found);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].first, lib.Path("Legal\\Release.rtf"));
    EXPECT_EQ(found[1].first, lib.Path("Letters\\Reply.rtf"));  // a folder's clips from the last
    found.clear();
    TClipLibFolder* letters = library.root->FindByPath(lib.Path("Letters"));
    // The folder argument narrows the search to Letters, so Release.rtf from Legal drops out and
    // two names remain.
    CollectClipNames(*library.root, "re", cnmCurrentFolderClips, letters, found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].second, letters);
    found.clear();
    CollectClipNames(*library.root, "Regards.rtf", cnmAllClips, nullptr, found);  // the extension is not typed
    EXPECT_TRUE(found.empty());
}

TEST(ClipIconCache, IconFilesOwnTheirIconsOtherExtensionsShareOne) {
    TTempLibrary lib;
    ForceFolder(lib.Root());
    lib.File("a.rtf");
    lib.File("b.RTF");
    lib.File("a.ico");
    lib.File("b.ico");
    TClipIconCache cache;
    HICON__* first = cache.GetIcon(lib.Path("a.rtf"));
    // The same handle comes back for both spellings of the extension, and the second request adds
    // no entry.
    EXPECT_EQ(cache.GetIcon(lib.Path("b.RTF")), first);
    EXPECT_EQ(cache.Count(), 1u);
    cache.GetIcon(lib.Path("a.ico"));
    cache.GetIcon(lib.Path("b.ico"));
    // The one shared entry and one for each of the two icon files make 3.
    EXPECT_EQ(cache.Count(), 3u);
    cache.GetIcon(lib.Path("A.ICO"));  // cached under its lower-case path
    EXPECT_EQ(cache.Count(), 3u);
}
