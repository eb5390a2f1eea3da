// The program's location and data folders and the recursive folder operations.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "foundation/TestFolder.h"
#include "foundation/program/CmdLineSwitches.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/strings/StringList.h"
#include "foundation/files/TempFiles.h"

namespace {

// Runs the program's folder functions against the real shell folders and against throwaway folders
// filled by each test, then compares the resulting paths, listings and files. An overridden
// program location outlives the call that sets it, so a test that sets one has to clear it before
// it ends. Listings are joined into one string with the base folder cut off, which keeps the
// expected text independent of where the test folder lies. The cut goes by length alone, so each
// entry must begin with that base.
std::string Listed(const TStringList& list, const std::string& base) {
    std::string s;
    for (int i = 0; i < list.Count(); ++i) s += (i ? "|" : "") + list[i].substr(base.size());
    return s;
}

}  // namespace

TEST(ProgramFolders, TheProgramIsThisExecutable) {
    EXPECT_TRUE(ProgramFile().ends_with("foundation_tests.exe")) << ProgramFile();
    EXPECT_EQ(ProgramFolder(), ExtractFilePath(ProgramFile()));
    EXPECT_EQ(ProgramFolder().back(), '\\');
    EXPECT_EQ(ProgramDrive(), ExtractFileDrive(ProgramFile()));
    // Compared with the drive's own answer instead of a fixed value, so the test also holds when
    // run from a removable drive.
    EXPECT_EQ(RunsFromRemovableDrive(), IsRemovableDrive(ProgramFile()));
}

TEST(ProgramFolders, TheDocumentsFolderOfTheProgram) {
    // Taken before the override, to show at the end that clearing it brings the same folder back.
    std::string docs = GetAppFolder(kAppFolderDocuments);
    std::string personal = GetShellFolder(kShellFolderPersonal);
    ASSERT_FALSE(personal.empty());
    EXPECT_NE(personal.back(), '\\');
    EXPECT_EQ(docs, personal + "\\Velmoran\\");
    EXPECT_TRUE(FolderExists(docs));
    // A number outside the known kinds gives an empty string, not some default folder.
    EXPECT_EQ(GetAppFolder(6), "");
    EXPECT_EQ(GetAppFolder(-1), "");

    TestFolder dir;
    // With true as the second argument the program counts as portable, and its own folder serves
    // as the documents folder.
    OverrideProgramLocation(dir.Path("Velmoran.exe"), true);
    EXPECT_EQ(GetAppFolder(kAppFolderDocuments), dir.Dir());
    ClearProgramLocationOverride();
    EXPECT_EQ(GetAppFolder(kAppFolderDocuments), docs);
}

TEST(ProgramFolders, EveryKindOfDataFolder) {
    const std::string personal = GetShellFolder(kShellFolderPersonal) + "\\Velmoran\\";
    const std::string common = GetShellFolder(0x23) + "\\Velmoran\\";
    const std::string user = GetShellFolder(0x1A) + "\\Velmoran\\";
    // The position in this array is the kind passed to GetAppFolder, so the order of the entries
    // matters.
    const std::string expected[kAppFolderKinds] = {common, common + "Hidden\\", common + "Public\\",
                                                   user,   personal,            personal + "Spellcheck\\"};
    for (int kind = 0; kind < kAppFolderKinds; ++kind) {
        EXPECT_EQ(GetAppFolder(kind), expected[kind]) << kind;
        EXPECT_TRUE(FolderExists(GetAppFolder(kind))) << kind;
    }
    // Portable: the program's own folder for the folders of their own, the rest below them.
    TestFolder dir;
    OverrideProgramLocation(dir.Path("Velmoran.exe"), true);
    const std::string portable[kAppFolderKinds] = {dir.Dir(), dir.Dir() + "Hidden\\", dir.Dir() + "Public\\",
                                                   dir.Dir(), dir.Dir(),              dir.Dir() + "Spellcheck\\"};
    // This round also makes each portable folder known, which the check after the deletion below
    // depends on.
    for (int kind = 0; kind < kAppFolderKinds; ++kind) EXPECT_EQ(GetAppFolder(kind), portable[kind]) << kind;
    // Once known, a folder is answered without touching the disk, even when it has gone since.
    DeleteFolderTree(dir.Dir() + "Spellcheck\\");
    EXPECT_EQ(GetAppFolder(kAppFolderSpellcheck), dir.Dir() + "Spellcheck\\");
    EXPECT_FALSE(FolderExists(dir.Dir() + "Spellcheck\\"));
    ClearProgramLocationOverride();
    // Full paths below the test's folder, so these deletions do not depend on the override that
    // has just been cleared.
    DeleteFolderTree(dir.Dir() + "Hidden\\");
    DeleteFolderTree(dir.Dir() + "Public\\");
}

TEST(ProgramFolders, FolderTestsLeaveTheCurrentDirectoryAlone) {
    TestFolder dir;
    // Noted first and compared last, so a call in between that moved the current directory would
    // show.
    const std::string before = GetCurrentFolder();
    EXPECT_TRUE(FolderExists(dir.Dir()));
    // The same folder without its trailing backslash; both spellings have to be accepted.
    EXPECT_TRUE(FolderExists(dir.Dir().substr(0, dir.Dir().size() - 1)));
    EXPECT_FALSE(FolderExists(dir.Path("missing")));
    EXPECT_FALSE(FolderExists(""));
    SaveStringToFile(dir.Path("file"), "x");
    EXPECT_FALSE(FolderExists(dir.Path("file")));
    EXPECT_GT(GetClusterSize(dir.Dir()), 0);
    EXPECT_EQ(GetCurrentFolder(), before);
}

TEST(ProgramFolders, ForceFolderCreatesMissingParents) {
    TestFolder dir;
    ForceFolder(dir.Path("a\\b\\c\\"));
    EXPECT_TRUE(FolderExists(dir.Path("a\\b\\c")));
    // Here a\b already exists and the path has no trailing backslash; only the last folder is left
    // to create.
    ForceFolder(dir.Path("a\\b\\d"));
    EXPECT_TRUE(FolderExists(dir.Path("a\\b\\d")));
    ForceFolder("");  // nothing
}

TEST(ProgramFolders, AddTrailingBackslash) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"C:\\a", "C:\\a\\"}, {"C:\\a\\", "C:\\a\\"}, {"", ""}, {"C:", "C:\\"}};
    for (const Case& c : cases) {
        std::string s = c.in;
        AddTrailingBackslash(s);
        EXPECT_EQ(s, c.out);
    }
}

TEST(ProgramFolders, ListFilesInTreeSizesAndDeletion) {
    TestFolder dir;
    const std::string root = dir.Path("tree\\");
    ForceFolder(root + "sub\\deeper");
    ForceFolder(root + "empty");
    ForceFolder(root + "onlytext");
    // One file of 1000 bytes and three of a single byte; the size check below counts on exactly
    // these.
    SaveStringToFile(root + "a.rtf", std::string(1000, 'a'));
    SaveStringToFile(root + "b.txt", "b");
    SaveStringToFile(root + "sub\\c.rtf", "c");
    SaveStringToFile(root + "onlytext\\d.txt", "d");

    TStringList all;
    ListFilesInTree(root, "*.rtf", all, true);
    // Subfolders first, then the folder's own files; folders without a match are listed. The
    // order among siblings is the file system's.
    ASSERT_EQ(all.Count(), 5);
    EXPECT_EQ(all[4], root + "a.rtf");
    EXPECT_LT(all.IndexOf(root + "sub\\deeper\\"), all.IndexOf(root + "sub\\c.rtf"));
    // Sorted so that the whole list can be compared whatever order the siblings came in.
    all.Sort();
    EXPECT_EQ(Listed(all, root), "a.rtf|empty\\|onlytext\\|sub\\c.rtf|sub\\deeper\\");
    // With false, folders without a match are left out, so only the four files count. The root is
    // given without its backslash this time.
    TStringList files;
    ListFilesInTree(dir.Path("tree"), "*.*", files, false);
    EXPECT_EQ(files.Count(), 4);

    const int64_t cluster = GetClusterSize(root);
    ASSERT_GT(cluster, 0);
    // Rounds up to whole clusters, as files occupy them on disk. With clusters of 4096 bytes, 1000
    // and 1 both become 4096, and the four files make 16384.
    auto rounded = [cluster](int64_t n) { return (n + cluster - 1) / cluster * cluster; };
    EXPECT_EQ(GetFolderTreeSize(root), rounded(1000) + 3 * rounded(1));
    EXPECT_FALSE(GetFolderSizeText(root).empty());

    DeleteFolderTree(root);
    EXPECT_FALSE(PathExists(dir.Path("tree")));
    DeleteFolderTree(dir.Path("tree"));  // already gone: nothing happens
}

TEST(ProgramFolders, SplitFolderPath) {
    TStringList list;
    SplitFolderPath("C:\\a\\b\\", list);
    // Four items: "C", an empty one between the colon and the backslash, "a" and "b". The trailing
    // backslash adds no item.
    EXPECT_EQ(Listed(list, ""), "C||a|b");
    // The list still holds the four items from before; the call has to empty it even when the path
    // has no parts.
    SplitFolderPath("", list);
    EXPECT_EQ(list.Count(), 0);
}

TEST(ProgramFolders, EmptyFolders) {
    TestFolder dir;
    EXPECT_TRUE(FolderIsEmpty(dir.Dir()));
    CreateDirectoryA(dir.Path("empty").c_str(), nullptr);
    CreateDirectoryA(dir.Path("full").c_str(), nullptr);
    CreateDirectoryA(dir.Path("full\\inner").c_str(), nullptr);
    EXPECT_FALSE(FolderIsEmpty(dir.Dir()));
    // Holding nothing but an empty folder is enough to count as not empty.
    EXPECT_FALSE(FolderIsEmpty(dir.Path("full")));
    RemoveEmptySubfolders(dir.Dir());
    EXPECT_FALSE(FolderExists(dir.Path("empty")));
    EXPECT_TRUE(FolderExists(dir.Path("full\\inner")));  // one level only
}

// Source a.txt, sub\b.txt; the destination already has a.txt with other content.
TEST(ProgramFolders, CopyFolderTree) {
    struct Case {
        // Decides about files the destination already has: 0 keeps them, 1 replaces them.
        int mode;
        bool move;
        const char* destA;  // the destination's a.txt afterwards
        bool sourceA, sourceB;  // still in the source afterwards
    } cases[] = {
        {0, false, "old", true, true},
        {1, false, "new", true, true},
        {0, true, "old", false, false},  // the destination's file wins, the source's goes
        {1, true, "new", false, false},
    };
    for (const Case& c : cases) {
        // New folders for each case, because a move takes the source apart.
        TestFolder dir;
        const std::string src = dir.Path("src\\"), dst = dir.Path("dst\\");
        ForceFolder(src + "sub\\");
        ForceFolder(dst);
        SaveStringToFile(src + "a.txt", "new");
        SaveStringToFile(src + "sub\\b.txt", "b");
        SaveStringToFile(dst + "a.txt", "old");
        CopyFolderTree(src, dst, c.mode, c.move);
        std::string a, b;
        TStringList files;
        ListFilesInTree(dst, "*", files, false);
        // b.txt arrives in every case, as nothing in the destination stands in its way. With one
        // subfolder and one file the order is fixed, so no sorting is needed.
        EXPECT_EQ(Listed(files, dst), "sub\\b.txt|a.txt") << c.mode << c.move;
        HANDLE h = CreateFileA((dst + "a.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        char buf[8] = {};
        DWORD n = 0;
        ReadFile(h, buf, sizeof buf, &n, nullptr);
        CloseHandle(h);
        // n is the number of bytes read, so the text needs no terminator, and 8 bytes are ample
        // for "old" or "new".
        EXPECT_EQ(std::string(buf, n), c.destA) << c.mode << c.move;
        EXPECT_EQ(FileExists(src + "a.txt"), c.sourceA) << c.mode << c.move;
        EXPECT_EQ(FileExists(src + "sub\\b.txt"), c.sourceB) << c.mode << c.move;
        // A move takes the emptied subfolder away too, not just its files.
        EXPECT_EQ(FolderExists(src + "sub"), !c.move) << c.mode << c.move;
    }
}

// A destination inside the source: what the copy creates there is not copied again.
TEST(ProgramFolders, CopyFolderTreeIntoItself) {
    TestFolder dir;
    ForceFolder(dir.Path("inner\\"));
    SaveStringToFile(dir.Path("a.txt"), "a");
    ForceFolder(dir.Path("copy\\"));
    // The destination is itself a subfolder of the source, so it is copied as copy\copy but stays
    // empty. Following the new entries as well would nest copies without end.
    CopyFolderTree(dir.Dir(), dir.Path("copy\\"), 0, false);
    TStringList files;
    ListFilesInTree(dir.Dir(), "*", files, true);
    EXPECT_EQ(Listed(files, dir.Dir()), "copy\\copy\\|copy\\inner\\|copy\\a.txt|inner\\|a.txt");
}
