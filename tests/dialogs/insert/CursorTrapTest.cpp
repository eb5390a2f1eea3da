// The grid's drag guard frees the pointer on every way out, an exception included.
#include <gtest/gtest.h>

#include <windows.h>

#include <stdexcept>

#include "dialogs/insert/CursorTrap.h"

namespace {

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECT Clip() {
    RECT clip;
    GetClipCursor(&clip);
    return clip;
}

// A plain visible window with a client area of 300 x 160 at (120, 140).
struct TGridWindow {
    TGridWindow() {
        window = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 120, 140, 300, 160,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~TGridWindow() { DestroyWindow(window); }
    HWND window;
};

}  // namespace

TEST(CursorTrap, ConfinesToTheGridWidenedAndFreesOnEveryExit) {
    TGridWindow grid;
    ASSERT_NE(grid.window, nullptr);
    const RECT free = Clip();
    {
        TCursorTrap trap(grid.window);
        EXPECT_EQ(GetCapture(), grid.window);
        const RECT expected{120, 138, 420, 302};
        EXPECT_TRUE(SameRect(Clip(), expected)) << Clip().left << ',' << Clip().top << ',' << Clip().right << ','
                                                << Clip().bottom;
    }
    EXPECT_TRUE(SameRect(Clip(), free));
    EXPECT_EQ(GetCapture(), nullptr);

    // A drag that ends by an exception (a fault inside a mouse handler) frees the pointer as well.
    try {
        TCursorTrap trap(grid.window);
        throw std::runtime_error("fault mid-drag");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(SameRect(Clip(), free));
    EXPECT_EQ(GetCapture(), nullptr);
}

// The capture lost to another window mid-drag (Alt+Tab): the guard leaves that window's capture alone.
TEST(CursorTrap, ACaptureTakenByAnotherWindowIsLeftAlone) {
    TGridWindow grid;
    TGridWindow other;
    {
        TCursorTrap trap(grid.window);
        SetCapture(other.window);
    }
    EXPECT_EQ(GetCapture(), other.window);
    ReleaseCapture();
    RECT clip = Clip();
    EXPECT_GE(clip.right - clip.left, GetSystemMetrics(SM_CXSCREEN));
}
