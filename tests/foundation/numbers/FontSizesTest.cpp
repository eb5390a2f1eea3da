// The standard font sizes: a stored list is sorted, holds each size once and only sizes from 1 to 1000 points.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/numbers/FontSizes.h"
#include "foundation/settings/Options.h"

namespace {

TEST(FontSizesTest, AStoredListIsSortedDeduplicatedAndBounded) {
    const std::vector<int32_t> defaults = DefaultFontSizes();
    struct Case {
        std::vector<int32_t> stored, expected;
    };
    const Case cases[] = {
        {{12, 1, 12, 3000}, {12}},
        {{48, 2, 2000, 20, 2001, 0, -4}, {2, 20, 48, 2000}},
        {{}, defaults},
        {{1, 2001}, defaults},  // nothing usable is left
    };
    for (const Case& c : cases) {
        std::vector<int32_t> sizes = c.stored;
        NormalizeFontSizes(sizes);
        EXPECT_EQ(c.expected, sizes);
    }
}

TEST(FontSizesTest, TheOptionsStartWithTheDefaultList) {
    const std::vector<int32_t> expected = {16, 18, 20, 22, 24, 28, 32, 36, 40, 44, 48, 52, 56, 72, 96, 144};
    EXPECT_EQ(expected, DefaultFontSizes());
    EXPECT_EQ(expected, TOptions().fontSizes);
}

}  // namespace
