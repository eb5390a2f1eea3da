// Safe copies on real files: when one is written, an encrypted document's copy, and a child process (this test
// executable in a mode of its own) killed mid-save, mid-safe-copy and after a safe copy: the document's file
// stays as it was and the next run lists the copy and opens it restored.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "TypeAtStart.h"
#include "app/DocDispatcher.h"
#include "app/SafeCopies.h"
#include "app/Startup.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/DocPos.h"
#include "editing/EditOperationCodes.h"
#include "editing/OperationArgs.h"
#include "editing/undo/UndoFlags.h"
#include "foundation/runtime/Memory.h"
#include "formats/DocSave.h"
#include "formats/save/SaveCommands.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/streams/EncryptionManager.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/files/TempFiles.h"

namespace safecopiestest {

namespace {

constexpr char kChildMode[] = "VELMORAN_SAFE_COPY_CHILD";

std::string FileBytes(const std::string& path) {
    std::string bytes;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<missing>";
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(h);
    return bytes;
}

// A folder outside the temporary folders (a save there would be treated as a save of a temporary file): beside
// this executable, as the current folder may be one an earlier test or the program itself moved to.
std::string WorkFolder(const std::string& tag) {
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = ExtractFilePath(path);
    AddTrailingBackslash(folder);
    folder += "safecopies-" + tag + "-" + std::to_string(GetCurrentProcessId()) + "\\";
    ForceFolder(folder);
    return folder;
}

// Typed at the start of the document, as the user would.
void Edit(TDoc& doc, const std::string& text) {
    apptest::TypeAtStart(doc, text);
    ASSERT_TRUE(doc.Modified);
}

// The dispatcher for one test, with every question answered No.
class TDispatcherScope {
public:
    static int AnswerNo(const std::string&, TMsgKind, uint16_t) { return mrNo; }
    TDispatcherScope() : asking_(Install<TAskUserServices>(TAskUserServices{&AnswerNo})) {
        Options().loadSave.flags &= ~0x10u;  // no backups
        InstallDispatcherDocServices();
        CreateDocDispatcher();
    }
    ~TDispatcherScope() {
        FreeDocDispatcher();
        RemoveDispatcherDocServices();
        Install<TAskUserServices>(asking_);
    }

private:
    TAskUserServices asking_;
    TOptionsScope options_;
};

TDoc& OpenRtf(const std::string& path, const std::string& text) {
    SaveStringToFile(path, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 " + text + "\\par}");
    EXPECT_TRUE(DocDispatcher()->OpenDocument(path, 7, odOrdinary));
    return *DocDispatcher()->FindOpenDoc(path, true);
}

// The RTF writer's stand-in in the child: a part of the file, flushed, then the parent is told and the child
// waits to be killed.
HANDLE gStallEvent = nullptr;
uint8_t StallingWriter(TDocSaveContext& ctx) {
    for (int i = 0; i < 200000; ++i) WriteByte(ctx, static_cast<uint8_t>('a' + i % 26));
    FlushBuffer(ctx);
    SetEvent(gStallEvent);
    Sleep(INFINITE);
    return 0;
}

std::string ExecutablePath() {
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// The working files of safe writes ("~Vr????.tmp") in a folder.
std::vector<std::string> WorkingFiles(const std::string& folder) {
    std::vector<std::string> found;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "~Vr????.tmp").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return found;
    do found.push_back(folder + data.cFileName);
    while (FindNextFileA(find, &data));
    FindClose(find);
    return found;
}

// This executable started in a child mode, with the event it sets at its point; the handles go with it.
struct TChild {
    HANDLE ready = nullptr;
    PROCESS_INFORMATION pi{};
    bool started = false;
    TChild(const std::string& mode, const std::string& folder) {
        const std::string eventName = "VelmoranSafeCopyChild" + std::to_string(GetCurrentProcessId());
        ready = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
        SetEnvironmentVariableA(kChildMode, (mode + "|" + folder + "|" + eventName).c_str());
        std::string cmd =
            "\"" + ExecutablePath() + "\" --gtest_also_run_disabled_tests --gtest_filter=SafeCopyChild.*";
        STARTUPINFOA si{};
        si.cb = sizeof si;
        started = CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi) != FALSE;
        SetEnvironmentVariableA(kChildMode, nullptr);
    }
    ~TChild() {
        if (started) {
            CloseHandle(pi.hThread);
            CloseHandle(pi.hProcess);
        }
        CloseHandle(ready);
    }
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;
};

// Runs the child in a mode, waits until it has reached the point to die at, and kills it. The half-written
// working files a killed write leaves are removed afterwards, as they would lie about for ever.
void RunAndKill(const std::string& mode, const std::string& folder, bool removeLeftovers = true) {
    const std::vector<std::string> before = WorkingFiles(GetTempFolder());
    TChild child(mode, folder);
    ASSERT_TRUE(child.started);
    // Only a guard against a child that never gets there; the test asserts nothing about time.
    HANDLE waits[2] = {child.ready, child.pi.hProcess};
    const DWORD woke = WaitForMultipleObjects(2, waits, FALSE, 120000);
    EXPECT_EQ(woke, WAIT_OBJECT_0) << mode << ": the child ended or hung before its point";
    TerminateProcess(child.pi.hProcess, 9);
    WaitForSingleObject(child.pi.hProcess, 30000);
    if (!removeLeftovers) return;
    for (const std::string& left : WorkingFiles(GetTempFolder()))
        if (std::find(before.begin(), before.end(), left) == before.end()) DeleteFileA(left.c_str());
    for (const std::string& left : WorkingFiles(folder)) DeleteFileA(left.c_str());
}

// Runs the child in a mode to its own end; its exit code.
DWORD RunToItsEnd(const std::string& mode, const std::string& folder) {
    TChild child(mode, folder);
    if (!child.started) return ~0u;
    // Only a guard against a child that hangs; the test asserts nothing about time.
    if (WaitForSingleObject(child.pi.hProcess, 120000) != WAIT_OBJECT_0) TerminateProcess(child.pi.hProcess, 9);
    DWORD code = 0;
    GetExitCodeProcess(child.pi.hProcess, &code);
    return code;
}

bool Listed(const std::string& copy) {
    for (const std::string& path : CollectSafeCopies())
        if (lstrcmpiA(path.c_str(), copy.c_str()) == 0) return true;
    return false;
}

}  // namespace

TEST(SafeCopies, OnlyAModifiedDocumentGetsOneAndAnEncryptedOneIsEncrypted) {
    TDispatcherScope dispatcher;
    const std::string folder = WorkFolder("plain");
    TDoc& doc = OpenRtf(folder + "plain.rtf", "quiet words");
    EXPECT_TRUE(SaveSafeCopy(doc));
    EXPECT_EQ(SafeCopyPathOf(doc), "");
    Edit(doc, "typed");
    EXPECT_TRUE(SaveSafeCopy(doc));
    const std::string copy = SafeCopyPathOf(doc);
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(FileBytes(copy).rfind("{\\rtf", 0), 0u);
    EXPECT_NE(FileBytes(copy).find("quiet words"), std::string::npos);

    TDoc& secret = OpenRtf(folder + "secret.rtf", "private minutes");
    secret.FormatId = ffEncrypted;
    secret.Password = GetEncryptionManager().ProtectString("a long password");
    Edit(secret, "more");
    EXPECT_TRUE(SaveSafeCopy(secret));
    const std::string bytes = FileBytes(SafeCopyPathOf(secret));
    EXPECT_EQ(bytes.substr(0, 10), "987D Divar");
    EXPECT_EQ(bytes.find("private minutes"), std::string::npos);
    DocDispatcher()->RemoveDoc(&doc, true);
    DocDispatcher()->RemoveDoc(&secret, true);
    EXPECT_FALSE(FileExists(copy));
    DeleteFolderTree(folder);
}

// The child's part: does what the mode says up to the point the parent kills it at.
TEST(SafeCopyChild, DISABLED_Run) {
    const char* setting = std::getenv(kChildMode);
    if (!setting) GTEST_SKIP();
    const std::string value = setting;
    const size_t a = value.find('|'), b = value.find('|', a + 1);
    const std::string mode = value.substr(0, a), folder = value.substr(a + 1, b - a - 1);
    gStallEvent = OpenEventA(EVENT_MODIFY_STATE, FALSE, value.substr(b + 1).c_str());
    ASSERT_NE(gStallEvent, nullptr);
    if (mode == "crash") {
        // The start-up's own document services, then an edit and a fault no code catches.
        Install<TAskUserServices>(TAskUserServices{&TDispatcherScope::AnswerNo});
        Options().loadSave.flags &= ~0x10u;
        CreateDocumentServices();
        ASSERT_TRUE(DocDispatcher()->OpenDocument(folder + "doc.rtf", 7, odOrdinary));
        Edit(*DocDispatcher()->FindOpenDoc(folder + "doc.rtf", true), "typed before the crash ");
        *static_cast<volatile int*>(nullptr) = 1;
    }
    TDispatcherScope dispatcher;
    TDoc& doc = *([&] {
        EXPECT_TRUE(DocDispatcher()->OpenDocument(folder + "doc.rtf", 7, odOrdinary));
        return DocDispatcher()->FindOpenDoc(folder + "doc.rtf", true);
    }());
    Edit(doc, "first change ");
    if (mode == "save") {
        RegisterDocWriter(ffRtf, StallingWriter);
        FileSave(doc);
    } else if (mode == "first") {
        RegisterDocWriter(ffRtf, StallingWriter);
        FileSaveAs(doc, folder + "fresh.rtf", false);
    } else {
        ASSERT_TRUE(SaveSafeCopy(doc));
        SaveStringToFile(folder + "copy.txt", SafeCopyPathOf(doc));
        if (mode == "after") {
            SetEvent(gStallEvent);
            Sleep(INFINITE);
        }
        Edit(doc, "second change ");
        RegisterDocWriter(ffRtf, StallingWriter);
        SaveSafeCopy(doc);
    }
    FAIL() << "the child went past its point";
}

TEST(SafeCopies, KilledMidSaveLeavesTheDocumentFileAsItWas) {
    const std::string folder = WorkFolder("killsave");
    SaveStringToFile(folder + "doc.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 the saved text\\par}");
    const std::string before = FileBytes(folder + "doc.rtf");
    RunAndKill("save", folder);
    EXPECT_EQ(FileBytes(folder + "doc.rtf"), before);
    DeleteFolderTree(folder);
}

// The first save of a file killed half way: no part of it under the new name, and the working file holding the
// text is gone once the next run has started.
TEST(SafeCopies, KilledDuringAFirstSaveLeavesNoFileAndTheNextStartRemovesTheWorkingFile) {
    const std::string folder = WorkFolder("killfirst");
    SaveStringToFile(folder + "doc.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 the saved text\\par}");
    RunAndKill("first", folder, false);
    EXPECT_FALSE(PathExists(folder + "fresh.rtf"));
    ASSERT_EQ(WorkingFiles(folder).size(), 1u) << "the killed save's working file";
    EXPECT_GT(FileBytes(WorkingFiles(folder)[0]).size(), 1000u);
    {
        TDispatcherScope dispatcher;
        DocDispatcher()->FindSafeCopies();  // the start-up step
    }
    EXPECT_TRUE(WorkingFiles(folder).empty());
    EXPECT_FALSE(PathExists(folder + "fresh.rtf"));
    DeleteFolderTree(folder);
}

TEST(SafeCopies, KilledDuringOrAfterASafeCopyTheNextRunRestoresIt) {
    for (const char* mode : {"copy", "after"}) {
        SCOPED_TRACE(mode);
        const std::string folder = WorkFolder(mode);
        const std::string docPath = folder + "doc.rtf";
        SaveStringToFile(docPath, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 the saved text\\par}");
        const std::string before = FileBytes(docPath);
        RunAndKill(mode, folder);
        const std::string copy = FileBytes(folder + "copy.txt");
        ASSERT_NE(copy, "<missing>");
        EXPECT_EQ(FileBytes(docPath), before);
        // The next run: the copy is listed and opens as the modified document it was, under its own path.
        ASSERT_TRUE(Listed(copy));
        {
            TDispatcherScope dispatcher;
            ASSERT_TRUE(DocDispatcher()->OpenDocument(copy, 7, odRestoreSafeCopy));
            TDoc* restored = DocDispatcher()->FindOpenDoc(docPath, true);
            ASSERT_NE(restored, nullptr);
            EXPECT_TRUE(restored->Modified);
            EXPECT_EQ(restored->FormatId, ffRtf);
            std::wstring text;
            restored->GetParTextW(0, text);
            EXPECT_EQ(text.rfind(L"first change the saved text", 0), 0u) << std::string(text.begin(), text.end());
            EXPECT_EQ(text.find(L"second change"), std::wstring::npos);
            DocDispatcher()->RemoveDoc(restored, true);
        }
        EXPECT_FALSE(FileExists(copy));
        DeleteFolderTree(folder);
    }
}

// A crash writes the safe copy first: the next run offers the document with the edit made just before it, not
// only what the last timed copy held (there was none here).
TEST(SafeCopies, ACrashWritesTheSafeCopiesBeforeTheProcessGoes) {
    const std::string folder = WorkFolder("crash");
    const std::string docPath = folder + "doc.rtf";
    SaveStringToFile(docPath, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 the saved text\\par}");
    const std::string before = FileBytes(docPath);
    const std::vector<std::string> earlier = CollectSafeCopies();
    EXPECT_EQ(RunToItsEnd("crash", folder), 3u) << "the child ends through the crash report";
    EXPECT_EQ(FileBytes(docPath), before);
    // Wine may signal the child's end a moment before it lets go of the copy the child held open.
    std::vector<std::string> made;
    for (int tries = 0; tries < 100 && made.empty(); ++tries) {
        if (tries > 0) Sleep(100);
        for (const std::string& copy : CollectSafeCopies())
            if (std::find(earlier.begin(), earlier.end(), copy) == earlier.end()) made.push_back(copy);
    }
    ASSERT_EQ(made.size(), 1u);
    {
        TDispatcherScope dispatcher;
        ASSERT_TRUE(DocDispatcher()->OpenDocument(made[0], 7, odRestoreSafeCopy));
        TDoc* restored = DocDispatcher()->FindOpenDoc(docPath, true);
        ASSERT_NE(restored, nullptr);
        EXPECT_TRUE(restored->Modified);
        std::wstring text;
        restored->GetParTextW(0, text);
        EXPECT_EQ(text.rfind(L"typed before the crash the saved text", 0), 0u) << std::string(text.begin(), text.end());
        DocDispatcher()->RemoveDoc(restored, true);
    }
    EXPECT_FALSE(FileExists(made[0]));
    DeleteFolderTree(folder);
}

}  // namespace safecopiestest
