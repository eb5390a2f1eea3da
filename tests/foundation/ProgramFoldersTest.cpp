// The program's location and data folders, the recursive folder operations and the search for
// another running instance.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "TestFolder.h"
#include "app/ProgramFolders.h"
#include "foundation/CmdLineSwitches.h"
#include "foundation/Files.h"
#include "foundation/StringList.h"
#include "foundation/TempFiles.h"

namespace {

// Checks the folder functions against each other and inside scratch folders, then starts this
// executable a second time to have a real second process to find. The two processes meet through
// two named events that share a prefix, which the child receives after kHelperArg. The parent
// creates both events before starting the child, waits for "ready", makes its checks while the
// child's marked window exists, and signals "quit". The child is itself a test here, picked by a
// gtest filter, and skips itself when the switch is absent.
const char kHelperArg[] = "--instance-helper=";

// Cuts base.size() characters off each entry without comparing them, so the entries must really
// start with base; substr throws on an entry shorter than that.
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
    EXPECT_EQ(RunsFromRemovableDrive(), IsRemovableDrive(ProgramFile()));
}

TEST(ProgramFolders, TheDocumentsFolderOfTheProgram) {
    std::string docs = GetAppFolder(kAppFolderDocuments);
    std::string personal = GetShellFolder(kShellFolderPersonal);
    // Stops here on an empty path because back() on an empty string is undefined.
    ASSERT_FALSE(personal.empty());
    EXPECT_NE(personal.back(), '\\');
    EXPECT_EQ(docs, personal + "\\Velmoran\\");
    EXPECT_TRUE(FolderExists(docs));
    EXPECT_EQ(GetAppFolder(3), "");  // not known yet

    TestFolder dir;
    OverrideProgramLocation(dir.Path("Velmoran.exe"), true);
    EXPECT_EQ(GetAppFolder(kAppFolderDocuments), dir.Dir());
    // The override outlives the TestFolder unless it is cleared. The check before this is an
    // EXPECT, so the clearing is reached even when that check fails.
    ClearProgramLocationOverride();
    EXPECT_EQ(GetAppFolder(kAppFolderDocuments), docs);
}

TEST(ProgramFolders, FolderTestsLeaveTheCurrentDirectoryAlone) {
    TestFolder dir;
    const std::string before = GetCurrentFolder();
    EXPECT_TRUE(FolderExists(dir.Dir()));
    // Dir() ends in a backslash; dropping it checks that both spellings of the folder are
    // recognised.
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
    ForceFolder(dir.Path("a\\b\\d"));
    EXPECT_TRUE(FolderExists(dir.Path("a\\b\\d")));
    ForceFolder("");  // nothing
}

TEST(ProgramFolders, AddTrailingBackslash) {
    struct Case {
        const char* in;
        // "C:" alone means the current directory of that drive and "C:\" its root. An empty path
        // must stay empty, as a lone backslash would name a root folder.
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
    SaveStringToFile(root + "a.rtf", std::string(1000, 'a'));
    SaveStringToFile(root + "b.txt", "b");
    SaveStringToFile(root + "sub\\c.rtf", "c");
    SaveStringToFile(root + "onlytext\\d.txt", "d");

    TStringList all;
    // Two matching files plus three folders without a match (sub\deeper, empty, onlytext) give the
    // five entries. The folder sub is not listed itself, since c.rtf matches in it.
    ListFilesInTree(root, "*.rtf", all, true);
    // Subfolders first, then the folder's own files; folders without a match are listed. The
    // order among siblings is the file system's.
    ASSERT_EQ(all.Count(), 5);
    EXPECT_EQ(all[4], root + "a.rtf");
    EXPECT_LT(all.IndexOf(root + "sub\\deeper\\"), all.IndexOf(root + "sub\\c.rtf"));
    all.Sort();
    EXPECT_EQ(Listed(all, root), "a.rtf|empty\\|onlytext\\|sub\\c.rtf|sub\\deeper\\");
    TStringList files;
    // With false, folders are left out: only the four files count, although empty and sub\deeper
    // hold nothing. The root is passed without its backslash this time.
    ListFilesInTree(dir.Path("tree"), "*.*", files, false);
    EXPECT_EQ(files.Count(), 4);

    const int64_t cluster = GetClusterSize(root);
    ASSERT_GT(cluster, 0);
    // Rounds up to whole clusters. With 4096-byte clusters, 1000 bytes become (1000 + 4095) / 4096
    // = 1 cluster, and so does a single byte, so the four files take 16384 bytes.
    auto rounded = [cluster](int64_t n) { return (n + cluster - 1) / cluster * cluster; };
    EXPECT_EQ(GetFolderTreeSize(root), rounded(1000) + 3 * rounded(1));
    EXPECT_FALSE(GetFolderSizeText(root).empty());

    DeleteFolderTree(root);
    EXPECT_FALSE(PathExists(dir.Path("tree")));
    DeleteFolderTree(dir.Path("tree"));  // already gone: nothing happens
}

// ---------------------------------------------------------------- another running instance

// Run only as the helper process: shows a marked window until the parent signals.
TEST(ProgramFoldersHelper, MarkedWindow) {
    std::string events;
    for (const std::string& p : CmdLineParams())
        if (p.starts_with(kHelperArg)) events = p.substr(sizeof kHelperArg - 1);
    if (events.empty()) GTEST_SKIP() << "only run as the helper of OnlyAnotherProcessCountsAsARunningInstance";
    HWND wnd = CreateWindowExA(0, "STATIC", "helper", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(wnd, nullptr);
    // GetPropA returns null for a missing property, so the marker needs a non-null value.
    SetPropA(wnd, kInstanceMarker, reinterpret_cast<HANDLE>(1));
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, (events + "ready").c_str());
    HANDLE quit = OpenEventA(SYNCHRONIZE, FALSE, (events + "quit").c_str());
    ASSERT_NE(ready, nullptr);
    ASSERT_NE(quit, nullptr);
    // Must come after the window is marked, because the parent searches as soon as this event is
    // set.
    SetEvent(ready);
    // WAIT_OBJECT_0 + 1 means a message has arrived, which is dispatched before waiting again. The
    // quit event, or 30 seconds without either, ends the loop, so the helper does not linger if
    // its parent dies.
    while (MsgWaitForMultipleObjects(1, &quit, FALSE, 30000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    RemovePropA(wnd, kInstanceMarker);
    DestroyWindow(wnd);
    CloseHandle(ready);
    CloseHandle(quit);
}

TEST(ProgramFolders, OnlyAnotherProcessCountsAsARunningInstance) {
    HWND own = CreateWindowExA(0, "STATIC", "own", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(own, nullptr);
    SetPropA(own, kInstanceMarker, reinterpret_cast<HANDLE>(1));
    // This process already shows a marked window, yet nothing may be found. The window stays
    // marked below, so the later search must pick the helper's window over it.
    EXPECT_EQ(FindRunningInstance(kFindAnyInstance), nullptr);

    const std::string events = "VelmoranInstanceTest" + std::to_string(GetCurrentProcessId());
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, (events + "ready").c_str());
    HANDLE quit = CreateEventA(nullptr, TRUE, FALSE, (events + "quit").c_str());
    std::string cmd = "\"" + ProgramFile() + "\" --gtest_brief=1 --gtest_filter=ProgramFoldersHelper.MarkedWindow " +
                      kHelperArg + events;
    // The helper's own test report would only clutter this one.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE nul =
        CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = nul;
    si.hStdError = nul;
    PROCESS_INFORMATION pi = {};
    // Handle inheritance must be on for the child to receive the standard handles set in si.
    BOOL started = CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    // The child holds its own inherited copy, so this one can go before the ASSERT that may leave
    // the test.
    CloseHandle(nul);
    ASSERT_TRUE(started);
    ASSERT_EQ(WaitForSingleObject(ready, 60000), WAIT_OBJECT_0);

    HWND found = static_cast<HWND>(FindRunningInstance(kFindAnyInstance));
    ASSERT_NE(found, nullptr);
    DWORD process = 0;
    GetWindowThreadProcessId(found, &process);
    EXPECT_EQ(process, pi.dwProcessId);
    EXPECT_EQ(FindRunningInstance(1), nullptr);  // the other modes are not known yet

    // While it runs, its temporary files are left alone.
    const std::string leftover = GetTempFolder() + "~VrqInstanceTest.tmp";
    SaveStringToFile(leftover, "x");
    // Must run before quit is signalled, since it is the live helper that keeps the file from
    // being removed.
    CleanTempFolder();
    EXPECT_TRUE(FileExists(leftover));

    SetEvent(quit);
    // Until the process has ended, GetExitCodeProcess reports STILL_ACTIVE instead of the test
    // result.
    WaitForSingleObject(pi.hProcess, 60000);
    DWORD exitCode = 1;
    GetExitCodeProcess(pi.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    CloseHandle(ready);
    CloseHandle(quit);
    DeleteFileA(leftover.c_str());
    RemovePropA(own, kInstanceMarker);
    DestroyWindow(own);
}
