// Manual two-sided printing: the two passes, the stored per-printer answers and the driver's duplex mode.
#include <gtest/gtest.h>

#include "print/TwoSidedPrinting.h"

namespace {

// Units as 1-based page numbers, 0 for a blank page.
std::vector<int32_t> Numbers(const std::vector<int32_t>& units) {
    std::vector<int32_t> pages;
    // Units count from zero, so unit 4 becomes page 5. The blank marker is tested before the 1 is
    // added and becomes 0, a number no real page has.
    for (int32_t u : units) pages.push_back(u == kBlankUnit ? 0 : u + 1);
    return pages;
}

TEST(TwoSidedPrinting, PassesFollowTheStackingCode) {
    // With five units, codes 0 and 1 print the odd pages first, codes 2 and 3 the even ones, and
    // codes 0 and 3 run that first pass backwards. The second pass runs backwards in each row, and
    // an odd count puts its blank in the first pass.
    struct TCase {
        uint8_t stacking;
        int32_t units;
        std::vector<int32_t> pass1, pass2;
    } cases[] = {
        {0, 5, {0, 5, 3, 1}, {4, 2}},
        {1, 5, {1, 3, 5, 0}, {4, 2}},
        {2, 5, {2, 4, 0}, {5, 3, 1}},
        {3, 5, {0, 4, 2}, {5, 3, 1}},
        {0, 4, {3, 1}, {4, 2}},  // an even count needs no blank
        {1, 1, {1, 0}, {}},
    };
    for (const TCase& c : cases) {
        const auto passes = TwoSidedPasses(c.units, c.stacking, 1, true);
        // The code is cast to int because a uint8_t would be streamed as a character.
        EXPECT_EQ(c.pass1, Numbers(passes[0])) << int(c.stacking) << " " << c.units;
        EXPECT_EQ(c.pass2, Numbers(passes[1])) << int(c.stacking) << " " << c.units;
    }
}

TEST(TwoSidedPrinting, CopiesRepeatThePassOrEachUnit) {
    // Collated copies repeat the whole pass: 1, 3, 0 is followed by 1, 3, 0 again.
    const auto collated = TwoSidedPasses(3, 1, 2, true);
    EXPECT_EQ((std::vector<int32_t>{1, 3, 0, 1, 3, 0}), Numbers(collated[0]));
    EXPECT_EQ((std::vector<int32_t>{2, 2}), Numbers(collated[1]));
    // Uncollated copies double each unit in its place, the blank included.
    const auto uncollated = TwoSidedPasses(3, 0, 2, false);
    EXPECT_EQ((std::vector<int32_t>{0, 0, 3, 3, 1, 1}), Numbers(uncollated[0]));
    // Five pages and two typed copies ask for six sheets.
    EXPECT_EQ(6, TwoSidedSheetCount(5) * 2);
    EXPECT_EQ(1, TwoSidedSheetCount(2));
}

TEST(TwoSidedPrinting, StoredListKeepsTheLatestPrinterFirst) {
    std::vector<std::string> lines;
    StoreTwoSidedOptions(lines, "X", {0, 0, 3});
    StoreTwoSidedOptions(lines, "Y", {1, 1, 0});
    EXPECT_EQ((std::vector<std::string>{"Y", "110", "X", "003"}), lines);
    // Storing X again moves its pair of lines to the front and replaces "003", so a printer never
    // has two pairs.
    StoreTwoSidedOptions(lines, "X", {0, 0, 1});
    EXPECT_EQ((std::vector<std::string>{"X", "001", "Y", "110"}), lines);
    const std::string stored = TwoSidedLinesToSetting(lines);
    EXPECT_EQ("X||001||Y||110", stored);
    EXPECT_EQ(lines, TwoSidedLinesFromSetting(stored));
    TTwoSidedOptions o;
    ASSERT_TRUE(FindTwoSidedOptions(lines, "Y", o));
    EXPECT_EQ((TTwoSidedOptions{1, 1, 0}), o);
    EXPECT_FALSE(FindTwoSidedOptions(lines, "Z", o));
    EXPECT_EQ(TTwoSidedOptions{}, DecodeTwoSidedOptions("10"));  // too short: "000"
}

TEST(TwoSidedPrinting, DuplexModeFollowsBindingAndSheetOrientation) {
    const TTwoSidedOptions book{1, 0, 0}, tablet{1, 1, 0}, manual{0, 0, 1};
    // Changing either the second option or the last argument swaps 2 and 3; changing both gives 2
    // again.
    EXPECT_EQ(2, DuplexModeFor(book, true, false));
    EXPECT_EQ(3, DuplexModeFor(book, true, true));
    EXPECT_EQ(3, DuplexModeFor(tablet, true, false));
    EXPECT_EQ(2, DuplexModeFor(tablet, true, true));
    EXPECT_EQ(1, DuplexModeFor(book, false, false));
    EXPECT_EQ(1, DuplexModeFor(manual, true, false));  // the manual passes print one side at a time
    EXPECT_EQ(0, DuplexModeFor(manual, false, false));
}

}  // namespace
