// The steps after the protected part: the program to run after exit, the clean-up that keeps safe copies, the
// safe copies of documents an exception left open, and the elevated relaunch once.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/ElevatedRelaunch.h"
#include "app/ShellState.h"
#include "app/Startup.h"
#include "foundation/program/Processes.h"
#include "foundation/files/TempFiles.h"

namespace {

std::string gLog;

TAfterExitActions RecordingActions() {
    TAfterExitActions a;
    a.runPendingProgram = [] { gLog += "run;"; };
    a.refreshSafeCopies = [] { gLog += "safe copies;"; };
    a.cleanTempFolder = [](bool keep) { gLog += keep ? "clean keeping safe copies;" : "clean all;"; };
    a.relaunchElevated = [] { gLog += "relaunch;"; };
    return a;
}

class TShellStateScope {
public:
    TShellStateScope() : saved_(ShellState()) {}
    ~TShellStateScope() {
        ShellState() = saved_;
        SetRunAfterExitProgram("", "");
    }

private:
    TShellState saved_;
};

void WriteByteFile(const std::string& path) {
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    ::WriteFile(f, "x", 1, &written, nullptr);
    CloseHandle(f);
}

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

TEST(AfterExit, StepsFollowTheDriveAndTheExit) {
    struct TCase {
        const char* what;
        bool drivePull, driveGone, relaunch, program, documentsLeftOpen;
        const char* log;
    };
    const TCase cases[] = {
        {"a plain exit", false, false, false, false, false, "clean keeping safe copies;"},
        {"an exception left documents open", false, false, false, false, true,
         "safe copies;clean keeping safe copies;"},
        {"program after exit and relaunch", false, false, true, true, false, "run;clean keeping safe copies;relaunch;"},
        {"closing for a drive removal", true, false, true, true, false, "clean keeping safe copies;"},
        {"the drive is gone", true, true, true, true, true, ""},
    };
    for (const TCase& c : cases) {
        TShellStateScope scope;
        TShellState& s = ShellState();
        s.closingForDriveRemoval = c.drivePull;
        s.programDriveGone = c.driveGone;
        s.elevatedRelaunchPending = c.relaunch;
        s.elevatedRelaunchDone = false;
        if (c.program) SetRunAfterExitProgram("C:\\setup.exe", "/quiet");
        gLog.clear();
        RunAfterExitSteps(RecordingActions(), c.documentsLeftOpen);
        EXPECT_EQ(c.log, gLog) << c.what;
    }
}

TEST(AfterExit, TheRelaunchHappensOnce) {
    TShellStateScope scope;
    ShellState().elevatedRelaunchPending = true;
    ShellState().elevatedRelaunchDone = false;
    gLog.clear();
    RunAfterExitSteps(RecordingActions(), false);
    RunAfterExitSteps(RecordingActions(), false);
    EXPECT_EQ("clean keeping safe copies;relaunch;clean keeping safe copies;", gLog);
}

// The real clean-up: temporary files go, safe copies stay for the next start.
TEST(AfterExit, CleanUpKeepsSafeCopies) {
    const std::string temp = GetUniqueTempFileName(".tmp");
    const std::string rtf = GetUniqueTempFileName(".rtf");
    const std::string safe = GetUniqueTempFileName(".vqd");
    const std::string safeUpper = GetUniqueTempFileName(".VQD");
    for (const std::string& f : {temp, rtf, safe, safeUpper}) WriteByteFile(f);
    CleanTempFolder(true);
    EXPECT_FALSE(Exists(temp));
    EXPECT_FALSE(Exists(rtf));
    EXPECT_TRUE(Exists(safe));
    EXPECT_TRUE(Exists(safeUpper));
    CleanTempFolder(false);
    EXPECT_FALSE(Exists(safe));
    EXPECT_FALSE(Exists(safeUpper));
}

// A copy that comes up still not elevated finds the fresh mark and does not relaunch again.
TEST(ElevatedRelaunch, AtMostOnce) {
    char buffer[MAX_PATH];
    GetTempPathA(sizeof buffer, buffer);
    const std::string folder = std::string(buffer) + "VelmoranRelaunchTest\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    ClearElevatedRelaunchMark(folder);
    EXPECT_TRUE(TakeElevatedRelaunchTurn(folder));   // the first start relaunches
    EXPECT_FALSE(TakeElevatedRelaunchTurn(folder));  // its copy, not elevated either, does not
    EXPECT_TRUE(TakeElevatedRelaunchTurn(folder));   // a later start may again
    ClearElevatedRelaunchMark(folder);
    // A mark left long ago does not count.
    EXPECT_TRUE(TakeElevatedRelaunchTurn(folder));
    HANDLE f = CreateFileA((folder + "VrqElevatedRelaunch.mark").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    FILETIME old = {0, 0x01000000};
    SetFileTime(f, nullptr, nullptr, &old);
    CloseHandle(f);
    EXPECT_TRUE(TakeElevatedRelaunchTurn(folder));
    ClearElevatedRelaunchMark(folder);
    // No folder to mark in: no relaunch rather than an endless one.
    EXPECT_FALSE(TakeElevatedRelaunchTurn(folder + "missing\\"));
    RemoveDirectoryA(folder.c_str());
}
