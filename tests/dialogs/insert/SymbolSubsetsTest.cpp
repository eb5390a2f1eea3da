// The "Subset" list of the symbols window follows the font's characters in their order.
#include <gtest/gtest.h>

#include <vector>

#include "dialogs/insert/SymbolSubsets.h"

TEST(SymbolSubsets, ListsBlocksInCharacterOrderAndSpecialsLast) {
    // 0x7C0 lies between Thaana and Devanagari, in no block.
    const std::vector<uint16_t> codes = {0x41, 0x42, 0x391, 0x3A3, 0x7C0, 0x43, 0xE000};
    const std::vector<TSymbolSubset> subsets = ListSymbolSubsets(codes);
    ASSERT_EQ(subsets.size(), 5u);
    EXPECT_EQ(subsets[0].name, "Basic Latin");
    EXPECT_EQ(subsets[1].name, "Greek and Coptic");
    EXPECT_EQ(subsets[2].name, "Basic Latin");  // a later run of the same block shows again
    EXPECT_EQ(subsets[3].name, "Private Use Area");
    EXPECT_EQ(subsets[4].name, "Specials");
    EXPECT_EQ(subsets[4].number, kSpecialsSubset);
    EXPECT_EQ(SymbolSubsetOf(0x7C0), kSpecialsSubset);

    EXPECT_TRUE(ListSymbolSubsets({0x41, 0x5A}).size() == 1);
    EXPECT_TRUE(ListSymbolSubsets({}).empty());
}

TEST(SymbolSubsets, ASpanRunsFromTheFirstToTheLastCharacterOfTheBlock) {
    const std::vector<uint16_t> codes = {0x41, 0x391, 0x42, 0x7C0, 0x43};
    const TSubsetSpan latin = FindSubsetSpan(codes, SymbolSubsetOf(0x41));
    EXPECT_EQ(latin.first, 0);
    EXPECT_EQ(latin.last, 4);
    const TSubsetSpan specials = FindSubsetSpan(codes, kSpecialsSubset);
    EXPECT_EQ(specials.first, 3);
    EXPECT_EQ(specials.last, 3);
    EXPECT_EQ(FindSubsetSpan(codes, SymbolSubsetOf(0x0410)).first, -1);  // no Cyrillic here
}
