// The operating-system additions: optional functions, the platform start-up, showing a window
// without animation and the value helpers.
#include <gtest/gtest.h>

#include <windows.h>
#include <ole2.h>

#include <cstring>

#include "foundation/program/WinAdditions.h"

// Checks each helper against the Windows call or macro it stands beside. The start-up is not
// called here: its test expects it to have run already on this thread. The animation setting
// belongs to the whole session, so the test that switches it reads the value first and writes it
// back last.
TEST(WinAdditions, OptionalFunctionsAreLoaded) {
    const TOptionalApi& api = OptionalApi();
    EXPECT_NE(api.MonitorFromWindow, nullptr);
    EXPECT_NE(api.GetMonitorInfoA, nullptr);
    EXPECT_NE(api.RegisterDeviceNotificationA, nullptr);
    EXPECT_NE(api.UnregisterDeviceNotification, nullptr);
    EXPECT_NE(api.ImmGetContext, nullptr);
    EXPECT_NE(api.ImmReleaseContext, nullptr);
    EXPECT_NE(api.ImmGetCompositionStringW, nullptr);
    // Stops the test on null, since the pointer is called just below.
    ASSERT_NE(api.SHGetFolderPathA, nullptr);
    char path[MAX_PATH] = {};
    EXPECT_EQ(api.SHGetFolderPathA(nullptr, 5, nullptr, 0, path), 0);
    EXPECT_NE(path[0], '\0');
    // The loaded pointer is the system's own function.
    HMONITOR primary = MonitorFromWindow(GetDesktopWindow(), MONITOR_DEFAULTTOPRIMARY);
    EXPECT_EQ(api.MonitorFromWindow(GetDesktopWindow(), MONITOR_DEFAULTTOPRIMARY), primary);
}

TEST(WinAdditions, ThePlatformStartUpRan) {
    EXPECT_EQ(HorizontalScrollBarHeight(), GetSystemMetrics(SM_CYHSCROLL));
    EXPECT_EQ(VerticalScrollBarWidth(), GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_GT(HorizontalScrollBarHeight(), 0);
    // OLE is already started on this thread: a second start says so and must be balanced.
    HRESULT again = OleInitialize(nullptr);
    EXPECT_EQ(again, S_FALSE);
    // S_FALSE counts as success, so this start also needs its own OleUninitialize, or the thread's
    // count stays one too high.
    if (SUCCEEDED(again)) OleUninitialize();
    WNDCLASSEXA info = {};
    info.cbSize = sizeof info;
    // GetModuleHandleA loads nothing, so the library must already be in the process to be found
    // here.
    EXPECT_TRUE(GetClassInfoExA(GetModuleHandleA("comctl32.dll"), "SysListView32", &info));
}

namespace {

int MinimizeAnimation() {
    // Starting at -1 keeps a failed query apart from the real answers 0 and 1.
    ANIMATIONINFO info = {sizeof info, -1};
    SystemParametersInfoA(SPI_GETANIMATION, sizeof info, &info, 0);
    return info.iMinAnimate;
}

void SetMinimizeAnimation(int on) {
    ANIMATIONINFO info = {sizeof info, on};
    // The last argument 0 changes the setting without saving it to the user's profile or
    // announcing it to other windows.
    SystemParametersInfoA(SPI_SETANIMATION, sizeof info, &info, 0);
}

}  // namespace

TEST(WinAdditions, TheAnimationIsOffOnlyWhileTheWindowIsShown) {
    const int original = MinimizeAnimation();
    SetMinimizeAnimation(1);
    // Wine keeps the animation off whatever is set; Windows lets the switching be seen.
    const int on = MinimizeAnimation();
    if (on == 1) {
        DisableWindowAnimation();
        EXPECT_EQ(MinimizeAnimation(), 0);
        RestoreWindowAnimation();
        EXPECT_EQ(MinimizeAnimation(), 1);
    }

    HWND wnd = CreateWindowExA(0, "STATIC", "w", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(wnd, nullptr);
    // As with ShowWindow, the result tells whether the window was visible before, not whether
    // showing it worked.
    EXPECT_FALSE(ShowWindowNoAnimation(wnd, SW_SHOWNOACTIVATE));  // it was hidden
    EXPECT_TRUE(IsWindowVisible(wnd));
    // Compared with the value read back, not with 1, so it also holds where the animation cannot
    // be turned on.
    EXPECT_EQ(MinimizeAnimation(), on);
    DestroyWindow(wnd);

    // Restoring must bring back the state found before disabling: 0 here, so simply turning the
    // animation on would fail.
    SetMinimizeAnimation(0);  // an animation that was off stays off
    DisableWindowAnimation();
    RestoreWindowAnimation();
    EXPECT_EQ(MinimizeAnimation(), 0);
    SetMinimizeAnimation(original);
}

TEST(WinAdditions, SmallSystemValues) {
    // A 32-bit tick count read as signed turns negative after about 24.9 days of uptime.
    EXPECT_GE(GetPositiveTickCount(), 0);
    BOOL snap = FALSE;
    SystemParametersInfoA(SPI_GETSNAPTODEFBUTTON, 0, &snap, 0);
    EXPECT_EQ(GetSnapToDefaultButton(), snap != FALSE);
}

TEST(WinAdditions, ValueHelpers) {
    // The first argument is the low half, the second the high half; the result has its top bit set
    // and is negative.
    static_assert(MakeLong(0x1234, 0xABCD) == static_cast<int32_t>(0xABCD1234));
    // Red takes the lowest byte: 1 + (2 << 8) + (3 << 16).
    static_assert(ColorRGB(1, 2, 3) == 0x030201);
    EXPECT_EQ(ColorRGB(0x12, 0x34, 0x56), static_cast<uint32_t>(RGB(0x12, 0x34, 0x56)));
    EXPECT_EQ(ColorGreen(0x00563412), 0x34);
    EXPECT_EQ(ColorBlue(0x00563412), 0x56);
    struct Case {
        int32_t v;
        int32_t x, y;
    } cases[] = {
        {0x00020001, 1, 2},
        {static_cast<int32_t>(0xFFFEFFFF), -1, -2},  // signed halves
        {static_cast<int32_t>(0x80007FFF), 32767, -32768},
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        TPoint32 p = LongToPoint(c.v);
        EXPECT_EQ(p.x, c.x) << std::hex << c.v;
        EXPECT_EQ(p.y, c.y) << std::hex << c.v;
        // The way back must cut x to 16 bits: an x of -1 or-ed in whole would fill the upper half
        // with ones and lose y.
        EXPECT_EQ(PointToLong(p), c.v);
    }
}

TEST(WinAdditions, ZeroBytesClearsExactlyTheBlock) {
    // Starting one byte in makes the block unaligned, and lengths 0 to 11 leave varied remainders
    // after whole words. The bytes on both sides act as guards; the furthest, at index 12, still
    // lies within the 16.
    for (size_t n = 0; n <= 11; ++n) {
        unsigned char buf[16];
        std::memset(buf, 0xAB, sizeof buf);
        ZeroBytes(buf + 1, n);
        EXPECT_EQ(buf[0], 0xAB);
        for (size_t i = 0; i < n; ++i) EXPECT_EQ(buf[1 + i], 0) << n;
        EXPECT_EQ(buf[1 + n], 0xAB) << n;
    }
    ZeroBytes(nullptr, 4);  // nothing to do
}
