// The Unicode block table, its search and the private use area.
#include <gtest/gtest.h>

#include "foundation/FormatRec.h"
#include "foundation/strings/UnicodeRanges.h"

TEST(UnicodeRanges, TheTableIsSortedWithoutOverlapsAndLeavesTheKnownGaps) {
    for (int i = 0; i < kUnicodeRangeCount; ++i) {
        EXPECT_LE(kUnicodeRanges[i].first, kUnicodeRanges[i].last) << i;
        if (i > 0) {
            EXPECT_LT(kUnicodeRanges[i - 1].last, kUnicodeRanges[i].first) << i;
        }
    }
    // Every code of every block is found in its own block, and the codes between blocks in none.
    int gapCodes = 0;
    for (int32_t code = 0; code <= 0xFFFF; ++code) {
        const int32_t found = FindUnicodeRange(code);
        if (found == kUndefined) {
            ++gapCodes;
            continue;
        }
        ASSERT_GE(found, 0);
        ASSERT_LT(found, kUnicodeRangeCount);
        ASSERT_GE(code, kUnicodeRanges[found].first);
        ASSERT_LE(code, kUnicodeRanges[found].last);
    }
    // The gaps: 0000-001F, 07C0-08FF, 18B0-18FF, 1A20-1CFF, 2C60-2C7F, 2DE0-2DFF, 2FE0-2FEF, A4D0-A6FF,
    // A720-A7FF, A830-ABFF, D7B0-D7FF, FFF0-FFFF.
    EXPECT_EQ(gapCodes, 0x20 + 0x140 + 0x50 + 0x2E0 + 0x20 + 0x20 + 0x10 + 0x230 + 0xE0 + 0x3D0 + 0x50 + 0x10);
}

TEST(UnicodeRanges, FindUnicodeRange) {
    struct {
        int32_t code;
        int32_t range;
    } const cases[] = {
        {0x001F, kUndefined}, {0x0020, 0},
        {0x007F, 0},          {0x00A0, 1},
        {0x0800, kUndefined}, {0x2190, 60},
        {0xD7AF, 105},        {0xE000, 109},
        {0xFFEF, 119},        {0xFFF0, kUndefined},
        {0xFFFF, kUndefined}, {0x10000, kUndefined},
        {-1, kUndefined},     {kUndefined, kUndefined},
    };
    for (const auto& c : cases) EXPECT_EQ(FindUnicodeRange(c.code), c.range) << std::hex << c.code;
    EXPECT_STREQ(kUnicodeRanges[0].name, "Basic Latin");
    EXPECT_STREQ(kUnicodeRanges[119].name, "Halfwidth and Fullwidth Forms");
}

TEST(UnicodeRanges, IsPrivateUseChar) {
    EXPECT_FALSE(IsPrivateUseChar(0xDFFF));
    EXPECT_TRUE(IsPrivateUseChar(0xE000));
    EXPECT_TRUE(IsPrivateUseChar(0xF020));
    EXPECT_TRUE(IsPrivateUseChar(0xF8FF));
    EXPECT_FALSE(IsPrivateUseChar(0xF900));
}
