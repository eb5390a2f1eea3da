// The off-screen buffer a window keeps between paints: one context while the size holds, a new one for a new size,
// nothing left behind.
#include <windows.h>

#include <gtest/gtest.h>

#include "graphics/GdiScope.h"

namespace {

SIZE BitmapSize(HDC dc) {
    BITMAP info{};
    GetObject(GetCurrentObject(dc, OBJ_BITMAP), sizeof info, &info);
    return SIZE{info.bmWidth, info.bmHeight};
}

long GdiObjects() {
    return static_cast<long>(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS));
}

}  // namespace

TEST(PaintBuffer, KeepsItsContextAndPixelsWhileTheSizeHolds) {
    const long before = GdiObjects();
    {
        TPaintBuffer buffer;
        HDC first = buffer.Get(24, 300);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(BitmapSize(first).cx, 24);
        EXPECT_EQ(BitmapSize(first).cy, 300);
        SetPixelV(first, 3, 200, RGB(10, 200, 30));
        HDC again = buffer.Get(24, 300);
        EXPECT_EQ(again, first);
        EXPECT_EQ(GetPixel(again, 3, 200), RGB(10, 200, 30));

        HDC resized = buffer.Get(24, 500);
        ASSERT_NE(resized, nullptr);
        EXPECT_EQ(BitmapSize(resized).cy, 500);
        // One context and one bitmap at a time, whatever the sizes asked for.
        EXPECT_LE(GdiObjects() - before, 2);
    }
    EXPECT_EQ(GdiObjects(), before);
}

TEST(PaintBuffer, FreedBufferIsMadeAgain) {
    const long before = GdiObjects();
    TPaintBuffer buffer;
    ASSERT_NE(buffer.Get(10, 10), nullptr);
    buffer.Free();
    EXPECT_EQ(GdiObjects(), before);
    HDC dc = buffer.Get(10, 10);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(BitmapSize(dc).cx, 10);
    buffer.Free();
    buffer.Free();
    EXPECT_EQ(GdiObjects(), before);
}
