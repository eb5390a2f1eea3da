// The user name, elevation, the elevated relaunch and the program run after exit.
#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "foundation/program/Processes.h"

namespace {

// Compares the process helpers with what Windows itself reports and checks the relaunch and
// run-after-exit requests. Saved switches and the registered program outlive the call that sets
// them, so tests register values, read back what is built from them, and set them to empty again
// where a later test could see them. The last test starts a real process and recognises it by the
// file it writes.
std::string TempFolder() {
    char buf[MAX_PATH];
    const DWORD n = GetTempPathA(MAX_PATH, buf);
    return std::string(buf, n);
}

bool WaitForFile(const std::string& path, int ms) {
    // Looks every 50 ms, so 10000 allows up to 200 looks; with ms at 0 it returns false without
    // looking.
    for (int waited = 0; waited < ms; waited += 50) {
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
        Sleep(50);
    }
    return false;
}

}  // namespace

TEST(Processes, UserNameIsTheLoggedOnUser) {
    const std::string name = GetWindowsUserName();
    EXPECT_FALSE(name.empty());
    // The Windows call counts the terminating null in its length; a string built with that length
    // would carry the null inside it.
    EXPECT_EQ(name.find('\0'), std::string::npos);
    char env[256] = {};
    if (GetEnvironmentVariableA("USERNAME", env, sizeof env) > 0) {
        EXPECT_EQ(name, env);
    }
}

TEST(Processes, ElevationAgreesWithTheShell) {
    EXPECT_EQ(IsProcessElevated(), IsUserAnAdmin() != FALSE);
}

TEST(Processes, ElevatedRelaunchStartsThisProgramWithTheSavedSwitches) {
    SetSavedSwitches(" /lsi /sfn \"C:\\My Settings\\v.ini\"");
    const TShellStart start = ElevatedRelaunch();
    SetSavedSwitches("");
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    EXPECT_EQ(start.verb, "runas");
    EXPECT_EQ(start.file, self);
    EXPECT_EQ(start.parameters, " /lsi /sfn \"C:\\My Settings\\v.ini\"");
    // The directory must come without a trailing backslash: for C:\T\a.exe it is C:\T, four
    // characters, and the name starts at 5. The next check rules out a directory cut too short.
    EXPECT_EQ(start.directory + "\\" + start.file.substr(start.directory.size() + 1), start.file);
    EXPECT_EQ(start.file.find('\\', start.directory.size() + 1), std::string::npos);
}

TEST(Processes, RunAfterExitCommandLineQuotesThePath) {
    struct Case {
        const char* path;
        const char* params;
        const char* line;
    } cases[] = {
        {"C:\\Program Files\\Setup.exe", "/S", "\"C:\\Program Files\\Setup.exe\" /S"},
        {"C:\\Setup.exe", "", "\"C:\\Setup.exe\""},
        {"\"C:\\Quoted Path\\a.exe\"", "-x y", "\"C:\\Quoted Path\\a.exe\" -x y"},
        {"", "/S", ""},
    };
    // A path already in quotes gets no second pair, and an empty path gives an empty line even
    // when parameters are set.
    for (const Case& c : cases) {
        SetRunAfterExitProgram(c.path, c.params);
        EXPECT_EQ(RunAfterExitCommandLine(), c.line) << c.path;
    }
    SetRunAfterExitProgram("", "");
    EXPECT_EQ(RunAfterExitParams(), "");
}

TEST(Processes, RunPendingProgramWithNothingRegisteredDoesNothing) {
    SetRunAfterExitProgram("", "");
    RunPendingProgram();
    EXPECT_EQ(RunAfterExitProgram(), "");
}

// A copy of the command interpreter in a folder with a space in its name writes a file.
TEST(Processes, RunPendingProgramStartsAProgramWhosePathHasSpaces) {
    // GetTempPathA ends its result with a backslash, so the folder name follows directly.
    const std::string folder = TempFolder() + "Velmoran run test";
    CreateDirectoryA(folder.c_str(), nullptr);
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    const std::string program = folder + "\\cmd.exe";
    ASSERT_TRUE(CopyFileA((std::string(system) + "\\cmd.exe").c_str(), program.c_str(), FALSE));
    const std::string marker = folder + "\\ran.txt";
    // A marker left by an earlier run would end the wait at once, whether or not the program
    // started.
    DeleteFileA(marker.c_str());

    SetRunAfterExitProgram(program, "/c echo ran> \"" + marker + "\"");
    RunPendingProgram();
    EXPECT_EQ(RunAfterExitProgram(), "");  // run once
    EXPECT_TRUE(WaitForFile(marker, 10000));

    // The marker appears as soon as the redirection opens it, while the interpreter may still run;
    // its file cannot be deleted until it has ended, and the folder must be empty to be removed.
    Sleep(200);
    DeleteFileA(marker.c_str());
    DeleteFileA(program.c_str());
    RemoveDirectoryA(folder.c_str());
}
