// Stepping character properties: the size through the standard sizes, by half-points or by percent, the spacing
// from an even value, the limits; code 3 over a selection of one size, of mixed sizes, and at a bare caret.
#include <gtest/gtest.h>

#include <vector>

#include "FormatTestSupport.h"
#include "editing/format/FormatCommandsInternal.h"

namespace {

using format_internal::StepCharValue;

class FontSteppingTest : public formattest::FormatFixture {
protected:
    bool Step(int32_t prop, int32_t step) {
        void* const items[] = {&prop, &step};
        return Run(eoGrowShrinkFont, items);
    }
};

TEST_F(FontSteppingTest, AStepGivesTheNextValueWithinTheLimits) {
    struct Case {
        int prop;
        int32_t value, step, expected;
    };
    const Case cases[] = {
        {cpSize, 26, 2000, 28},      // 13 pt grows to the next standard size, 14 pt
        {cpSize, 144, 2000, 144},    // nothing above 72 pt
        {cpSize, 26, -2000, 24},
        {cpSize, 16, -2000, 16},     // nothing below 8 pt
        {cpSize, 24, 1, 25},
        {cpSize, 24, -30, 2},        // the smallest size
        {cpSize, 1999, 5, 2000},     // the largest size
        {cpSize, 24, 2150, 36},      // 150 %
        {cpSize, 24, 2100, 24},      // 100 %
        {cpSize, 24, -2500, 2},      // a negative percentage ends at the smallest size
        {cpSpacing, 3, 10, 14},      // from 4, the even value nearest to 3
        {cpSpacing, -3, 0, -4},
        {cpSpacing, 19990, 100, 20000},
        {cpOffset, 990, 20, 1000},
        {cpOffset, -990, -20, -1000},
        {cpScale, 100, 10, 110},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, StepCharValue(c.prop, c.value, c.step))
            << "property " << c.prop << " value " << c.value << " step " << c.step;
    }
}

TEST_F(FontSteppingTest, TheStandardSizesAreThoseOfTheOptions) {
    Options().fontSizes = {40, 20, 30};  // as stored, even unsorted
    EXPECT_EQ(30, StepCharValue(cpSize, 26, 2000));
    EXPECT_EQ(20, StepCharValue(cpSize, 26, -2000));
    Options().fontSizes.clear();
    EXPECT_EQ(26, StepCharValue(cpSize, 26, 2000));
}

TEST_F(FontSteppingTest, ASelectionOfOneSizeStepsOnce) {
    Add("<1=26>thirteen {2}");
    Add("<1=144>large{2}");
    Select(0, 0, 0, 8);
    EXPECT_TRUE(Step(cpSize, 2000));
    EXPECT_EQ(28, ValueAt(0, 3, cpSize));
    EXPECT_EQ(26, ValueAt(0, 9, cpSize)) << "the space after the selection";

    Select(1, 0, 1, 5);
    EXPECT_FALSE(Step(cpSize, 2000)) << "72 pt stays 72 pt";
    EXPECT_EQ(144, ValueAt(1, 3, cpSize));
}

TEST_F(FontSteppingTest, MixedSizesStepRunByRun) {
    Add("<1=20>ab<1=30>cd<1=2>ef{2}");
    Add("<1=20>gh{2}");
    Select(0, 1, 1, 1);
    EXPECT_TRUE(Step(cpSize, 2));
    EXPECT_EQ(20, ValueAt(0, 1, cpSize)) << "before the selection";
    EXPECT_EQ(22, ValueAt(0, 2, cpSize));
    EXPECT_EQ(32, ValueAt(0, 4, cpSize));
    EXPECT_EQ(4, ValueAt(0, 6, cpSize));
    EXPECT_EQ(22, ValueAt(1, 1, cpSize));
    EXPECT_EQ(20, ValueAt(1, 2, cpSize)) << "after the selection";

    EXPECT_TRUE(Step(cpSize, -3));
    EXPECT_EQ(19, ValueAt(0, 2, cpSize));
    EXPECT_EQ(29, ValueAt(0, 4, cpSize));
    EXPECT_EQ(2, ValueAt(0, 6, cpSize)) << "held at the smallest size";
}

TEST_F(FontSteppingTest, ABareCaretStepsTheTypingFormatOrItsWord) {
    for (const bool withoutSelection : {false, true}) {
        SCOPED_TRACE(withoutSelection);
        SetUp();
        Add("<1=24>some words{2}");
        Options().optionFlags = withoutSelection ? (Options().optionFlags | ofFormatWithoutSelection)
                                                 : (Options().optionFlags & ~ofFormatWithoutSelection);
        Caret(0, 7);
        ASSERT_EQ(24, doc->CurCharFormat[cpSize]);
        EXPECT_EQ(withoutSelection, Step(cpSize, 2000));
        EXPECT_EQ(withoutSelection ? 28 : 24, ValueAt(0, 8, cpSize));
        EXPECT_EQ(24, ValueAt(0, 3, cpSize)) << "the word before";
        if (!withoutSelection) EXPECT_EQ(28, doc->CurCharFormat[cpSize]);
    }
}

}  // namespace
