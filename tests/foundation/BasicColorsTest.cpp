// The basic colours, the nearest basic colour and the underline-style table.
#include <gtest/gtest.h>

#include "foundation/BasicColors.h"
#include "foundation/interaction/InterfaceText.h"

namespace {

TEST(BasicColors, NearestBasicColor) {
    struct TCase {
        TColorRef c;
        TColorRef excluded;
        int index;
    };
    const TCase cases[] = {
        {0x0000FE, kNoExcludedColor, 6},  // almost red
        {kAutoColor, kNoExcludedColor, 0},
        {0x000000, kNoExcludedColor, 1},
        {0x400000, kNoExcludedColor, 1},  // as near black as dark blue: the first wins
        {0x410000, kNoExcludedColor, 9},
        {0xF0F0F0, kNoExcludedColor, 8},
        {0xFFFFFF, 0xFFFFFF, 8},          // the excluded colour counts when it is the colour itself
        {0xF0F0F0, 0xFFFFFF, 16},         // white left out: light grey
        {0x7F7F7F, 0x808080, 10},         // dark grey left out: dark cyan, the first of three at 129
    };
    for (const TCase& c : cases)
        EXPECT_EQ(NearestBasicColorIndex(c.c, c.excluded), c.index) << std::hex << c.c;
    for (int i = 1; i < kBasicColorCount; ++i) EXPECT_EQ(NearestBasicColorIndex(kBasicColors[i]), i);
}

TEST(BasicColors, CustomColors) {
    EXPECT_FALSE(IsCustomColor(0x0000FF));
    EXPECT_FALSE(IsCustomColor(0xC0C0C0));
    EXPECT_FALSE(IsCustomColor(kAutoColor));
    EXPECT_TRUE(IsCustomColor(0x0000FE));
    EXPECT_TRUE(IsCustomColor(0x123456));
}

TEST(BasicColors, UnderlineStyles) {
    struct TCase {
        int32_t code;
        int index;
        const char* name;
    };
    const TCase cases[] = {
        {0, 0, "not underline"},       {1, 1, "single underline"},       {11, 9, "wave underline"},
        {27, 14, "heavy wave underline"}, {43, 16, "double wave underline"}, {55, 17, "thick long dash underline"},
        {5, -1, nullptr},              {-1, -1, nullptr},                {INT32_MIN, -1, nullptr},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(FindUnderlineIndex(c.code), c.index) << c.code;
        if (c.name) {
            EXPECT_STREQ(txt::kUnderlineNames[c.index], c.name);
        }
    }
}

}  // namespace
