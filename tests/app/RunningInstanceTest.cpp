// The search for another running instance of the program.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "QuietChild.h"
#include "app/RunningInstance.h"
#include "foundation/program/CmdLineSwitches.h"
#include "foundation/files/Files.h"
#include "foundation/files/TempFiles.h"

namespace {

// Checks that the search for a running instance passes over a marked window of the calling process
// and finds one in another process. The second process is this test executable started again,
// filtered to the helper test and given an event name prefix on its command line. Two named events
// keep the two in step: the helper sets "ready" once its window is marked, and the parent sets
// "quit" when its checks are done.
const char kHelperArg[] = "--instance-helper=";

}  // namespace

// Run only as the helper process: shows a marked window until the parent signals.
TEST(RunningInstanceHelper, MarkedWindow) {
    std::string events;
    // sizeof counts the literal's closing null, so one less is the length of the switch, and what
    // follows it is the prefix.
    for (const std::string& p : CmdLineParams())
        if (p.starts_with(kHelperArg)) events = p.substr(sizeof kHelperArg - 1);
    if (events.empty()) GTEST_SKIP() << "only run as the helper of OnlyAnotherProcessCountsAsARunningInstance";
    HWND wnd = CreateWindowExA(0, "STATIC", "helper", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(wnd, nullptr);
    SetPropA(wnd, kInstanceMarker, reinterpret_cast<HANDLE>(1));
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, (events + "ready").c_str());
    HANDLE quit = OpenEventA(SYNCHRONIZE, FALSE, (events + "quit").c_str());
    ASSERT_NE(ready, nullptr);
    ASSERT_NE(quit, nullptr);
    SetEvent(ready);
    // The result WAIT_OBJECT_0 + 1 means window messages are waiting; they are pumped so that the
    // window stays responsive to other processes. The quit event, or 30 seconds with neither, ends
    // the loop, so a helper whose parent died does not linger.
    while (MsgWaitForMultipleObjects(1, &quit, FALSE, 30000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
    RemovePropA(wnd, kInstanceMarker);
    DestroyWindow(wnd);
    CloseHandle(ready);
    CloseHandle(quit);
}

TEST(RunningInstance, OnlyAnotherProcessCountsAsARunningInstance) {
    HWND own = CreateWindowExA(0, "STATIC", "own", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(own, nullptr);
    SetPropA(own, kInstanceMarker, reinterpret_cast<HANDLE>(1));
    EXPECT_EQ(FindRunningInstance(kFindAnyInstance), nullptr);

    const std::string events = "VelmoranInstanceTest" + std::to_string(GetCurrentProcessId());
    // Both events must exist before the child starts, as it only opens them by name and fails if
    // they are absent.
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, (events + "ready").c_str());
    HANDLE quit = CreateEventA(nullptr, TRUE, FALSE, (events + "quit").c_str());
    PROCESS_INFORMATION pi = {};
    ASSERT_TRUE(
        StartQuietChild("--gtest_filter=RunningInstanceHelper.MarkedWindow " + std::string(kHelperArg) + events, pi));
    ASSERT_EQ(WaitForSingleObject(ready, 60000), WAIT_OBJECT_0);

    HWND found = static_cast<HWND>(FindRunningInstance(kFindAnyInstance));
    ASSERT_NE(found, nullptr);
    DWORD process = 0;
    GetWindowThreadProcessId(found, &process);
    EXPECT_EQ(process, pi.dwProcessId);
    EXPECT_EQ(FindRunningInstance(kFindInstanceToOpen), nullptr);  // its window answers no request

    // While it runs, its temporary files are left alone.
    const std::string leftover = GetTempFolder() + "~VrqInstanceTest.tmp";
    SaveStringToFile(leftover, "x");
    CleanTempFolderIfLastInstance();
    EXPECT_TRUE(FileExists(leftover));

    SetEvent(quit);
    // Until the child has ended its exit code reads as STILL_ACTIVE (259), so a helper that hangs
    // fails the check for 0 too.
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
