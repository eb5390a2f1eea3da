// The shell's folder chooser, answered by a timer of the test's own thread.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "framework/dialogs/BrowseForFolder.h"

namespace {

HWND gChooser = nullptr;

BOOL CALLBACK FindChooser(HWND wnd, LPARAM) {
    char cls[16] = {};
    GetClassNameA(wnd, cls, sizeof cls);
    if (std::string(cls) != "#32770" || !IsWindowVisible(wnd)) return TRUE;
    gChooser = wnd;
    return FALSE;
}

// Presses OK once the chooser is up.
void CALLBACK PressButton(HWND, UINT, UINT_PTR id, DWORD) {
    gChooser = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindChooser, 0);
    if (!gChooser) return;
    KillTimer(nullptr, id);
    PostMessageA(gChooser, WM_COMMAND, IDOK, 0);
}

void CALLBACK PressCancel(HWND, UINT, UINT_PTR id, DWORD) {
    gChooser = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindChooser, 0);
    if (!gChooser) return;
    KillTimer(nullptr, id);
    PostMessageA(gChooser, WM_COMMAND, IDCANCEL, 0);
}

}  // namespace

// Wine's chooser walks the whole shell namespace first (about 4 s): run only when asked.
TEST(BrowseForFolder, StartsAtTheFolderAndReturnsTheChoice) {
    if (!GetEnvironmentVariableA("VELMORAN_SLOW_TESTS", nullptr, 0)) GTEST_SKIP() << "set VELMORAN_SLOW_TESTS to run";
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    std::string folder = std::string(windows) + "\\";
    const UINT_PTR ok = SetTimer(nullptr, 0, 50, PressButton);
    ASSERT_TRUE(BrowseForFolder("Choose", folder));
    KillTimer(nullptr, ok);
    EXPECT_EQ(CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, folder.c_str(), -1, windows, -1), CSTR_EQUAL)
        << folder;

    std::string unchanged = "C:\\";
    const UINT_PTR cancel = SetTimer(nullptr, 0, 50, PressCancel);
    EXPECT_FALSE(BrowseForFolder("Choose", unchanged));
    KillTimer(nullptr, cancel);
    EXPECT_EQ(unchanged, "C:\\");
}
