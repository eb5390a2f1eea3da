// Desktop routines: the work area without a main window, the one-pixel allowance per task-bar edge, the
// copy of a global block (and no copy of nothing or of a freed block), and the word fills.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <cstring>

#include "framework/DesktopUtils.h"

namespace {

uint32_t gEdge = 0;
bool gAutoHide = false;

bool FakeAutoHide(uint32_t& edge) {
    // The edge is filled in even when the answer is no, so the last case shows that an edge alone
    // changes nothing.
    edge = gEdge;
    return gAutoHide;
}

}  // namespace

TEST(DesktopUtilsTest, WithoutAMainWindowTheWorkAreaIsThePrimaryOne) {
    RECT r{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
    const TRect area = GetWorkArea();
    EXPECT_EQ(area.left, r.left);
    EXPECT_EQ(area.top, r.top);
    EXPECT_EQ(area.right, r.right);
    EXPECT_EQ(area.bottom, r.bottom);
}

// At the left or top the origin moves by one and the size shrinks by one, so the far side stays
// put: 10 + 100 and 11 + 99 both end at 110. At the right or bottom only the size shrinks.
TEST(DesktopUtilsTest, AnAutoHidingTaskbarGetsOnePixelAtItsEdge) {
    const TTaskbarTestHooks previous = Install<TTaskbarTestHooks>({&FakeAutoHide});
    struct {
        bool autoHide;
        uint32_t edge;
        int32_t left, top, width, height;
    } cases[] = {{true, ABE_LEFT, 11, 20, 99, 200}, {true, ABE_TOP, 10, 21, 100, 199},
                 {true, ABE_RIGHT, 10, 20, 99, 200}, {true, ABE_BOTTOM, 10, 20, 100, 199},
                 {false, ABE_LEFT, 10, 20, 100, 200}};
    for (const auto& c : cases) {
        gAutoHide = c.autoHide;
        gEdge = c.edge;
        int32_t left = 10, top = 20, width = 100, height = 200;
        AllowForAutoHideTaskbar(left, top, width, height);
        EXPECT_EQ(left, c.left) << c.edge;
        EXPECT_EQ(top, c.top) << c.edge;
        EXPECT_EQ(width, c.width) << c.edge;
        EXPECT_EQ(height, c.height) << c.edge;
    }
    // The checks in the loop do not leave the test when they fail, so the earlier hook is put back
    // in either case.
    Install<TTaskbarTestHooks>(previous);
}

TEST(DesktopUtilsTest, DuplicateGlobalMemoryCopiesTheBytesIntoAMovableBlock) {
    EXPECT_EQ(DuplicateGlobalMemory(nullptr), nullptr);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 300);
    ASSERT_NE(block, nullptr);
    // The handle of a movable block is not an address; the bytes can only be reached while it is
    // locked.
    memset(GlobalLock(block), 0x5A, 300);
    GlobalUnlock(block);
    HGLOBAL copy = DuplicateGlobalMemory(block);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, block);
    // The system may round a block up, so the size can be more than the 300 bytes asked for.
    EXPECT_GE(GlobalSize(copy), 300u);
    const auto* bytes = static_cast<const unsigned char*>(GlobalLock(copy));
    for (int i = 0; i < 300; ++i) ASSERT_EQ(bytes[i], 0x5A) << i;
    GlobalUnlock(copy);
    // The copy belongs to the caller, apart from the source block.
    GlobalFree(copy);
    // A block that is gone has nothing to copy.
    GlobalFree(block);
    EXPECT_EQ(DuplicateGlobalMemory(block), nullptr);
}

TEST(DesktopUtilsTest, FillsAndMovesOfWords) {
    uint32_t words[6] = {1, 2, 3, 4, 5, 6};
    // Fills words 1 and 2 only; the neighbours at 0 and 3 are checked for an overrun on either
    // side.
    FillUndefined(words + 1, 2);
    EXPECT_EQ(words[0], 1u);
    EXPECT_EQ(words[1], 0x80000000u);
    EXPECT_EQ(words[2], 0x80000000u);
    EXPECT_EQ(words[3], 4u);
    FillLongs(words, 1, 7);
    EXPECT_EQ(words[0], 7u);
    uint32_t target[3] = {};
    // Returns the places just past the last word read and the last one written, so a caller can go
    // on from there.
    const auto [read, written] = MoveLongs(words + 3, target, 3);
    EXPECT_EQ(read, words + 6);
    EXPECT_EQ(written, target + 3);
    EXPECT_EQ(target[0], 4u);
    EXPECT_EQ(target[2], 6u);
}
