// The comparison locale and the case tests on words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/strings/CompareLocale.h"

TEST(CompareLocale, PushAdjustsAndPopRestores) {
    struct Case {
        // The table pairs each pushed value with what CompareLocale() then answers. 0x0C0C and
        // 0x0409 come back as pushed, while 0 and 0x19 turn into 0x400, and 0x93 and 0x0476 into
        // 0x409.
        LCID32 pushed, current;
    } cases[] = {{0, 0x400}, {0x0C0C, 0x0C0C}, {0x93, 0x409}, {0x0476, 0x409}, {0x19, 0x400}, {0x0409, 0x409}};
    for (const Case& c : cases) {
        // Read anew for each case, so the pop is checked against the state just before its own
        // push.
        LCID32 before = CompareLocale();
        PushCompareLocale(c.pushed);
        EXPECT_EQ(CompareLocale(), c.current) << std::hex << c.pushed;
        PopCompareLocale();
        EXPECT_EQ(CompareLocale(), before);
    }
    {
        TCompareLocaleScope outer(0x0407);
        TCompareLocaleScope inner(0x040C);
        EXPECT_EQ(CompareLocale(), 0x040Cu);
    }
    // The scopes end in reverse order of declaration, inner first, so both locales are gone here.
    // The fixed 0x400 also requires that earlier tests in the same process left their pushes
    // balanced.
    EXPECT_EQ(CompareLocale(), 0x400u);
}

TEST(CompareLocale, CaseFlagsAndLengths) {
    EXPECT_EQ(CompareTextLoc("abc", "ABC"), 0);
    EXPECT_NE(CompareStrLoc("abc", "ABC"), 0);
    EXPECT_EQ(CompareStrLoc("a", "b"), -1);
    EXPECT_EQ(CompareStrLoc("b", "a"), 1);
    EXPECT_TRUE(SameTextLoc("Paris", "pARIS"));
    // The limit of 3 keeps the differing fourth characters out of the comparison.
    EXPECT_EQ(StrLCompareLoc("abcX", "abcY", 3), 0);
    EXPECT_EQ(StrLCompareTextLoc("ABCx", "abcy", 3), 0);
    // "ab" ends before the limit is reached, so it counts as the shorter text and comes first.
    EXPECT_EQ(StrLCompareLoc("ab", "abc", 3), -1);
    EXPECT_EQ(CompareTextLocW(L"\x0416uk", L"\x0436UK"), 0);
    EXPECT_EQ(StrLCompareTextLocW(L"\x0416u", L"\x0436Ux", 2), 0);
    // Embedded zeros count in whole-string comparison.
    EXPECT_NE(CompareStrLoc(std::string("a\0b", 3), std::string("a\0c", 3)), 0);
}

// In string sort, a hyphen weighs like any other character; word sort gives it less weight.
// Long sorts order texts by their keys; the keys must order every pair as the comparison does.
TEST(CompareLocale, SortKeysOrderTextsAsTheComparisonDoes) {
    // Bytes above 0x7F are written as escapes. The literal "\xf1" "and\xfa" is cut in two because
    // the "a" would otherwise be read as another hex digit of the escape.
    const std::vector<std::string> texts = {"apple", "Apple", "APPLE", "apples", "app", "co-op", "coop", "co op",
                                            "don't", "dont", "r\xe9sum\xe9", "resume", "R\xc9SUM\xc9", "\xe6ther",
                                            "aether", "zebra", "Zulu", "10", "9", "1.5", "", "a b c", "a-b-c", "\xdf",
                                            "ss", "\xf1" "and\xfa", "nandu", "x's", "xs"};
    // Both comparisons are reduced to -1, 0 or 1, since std::string::compare promises only the
    // sign of its result.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    // Each pair is tried in both directions, and each text against itself. "apple" and "Apple"
    // must get equal keys, because CompareTextLoc ignores case.
    for (const std::string& a : texts)
        for (const std::string& b : texts) {
            const int byKeys = sign(TextSortKeyLoc(a).compare(TextSortKeyLoc(b)));
            EXPECT_EQ(byKeys, sign(CompareTextLoc(a, b))) << '"' << a << "\" against \"" << b << '"';
        }
}

TEST(CompareLocale, WordSortWeighsHyphensLess) {
    // In string sort the hyphen itself sorts before "o", giving -1. In word sort the letters tie
    // first, and the hyphen then puts "co-op" after "coop".
    EXPECT_EQ(CompareTextLoc("co-op", "coop"), -1);
    EXPECT_EQ(CompareTextLocWordSort("co-op", "coop"), 1);
}

TEST(CompareLocale, CaseMappingFollowsTheLocale) {
    EXPECT_EQ(CharUpperLoc('a'), 'A');
    EXPECT_EQ(CharLowerLoc('\xC9'), '\xE9');  // É → é in code page 1252
    EXPECT_EQ(LocaleUpperCase("stra\xdf" "e"), "STRA\xdf" "E");  // length never changes
    EXPECT_EQ(CharUpperLocW(L'\x0436'), L'\x0416');
    EXPECT_EQ(LocaleLowerCaseW(L"\x0416UK"), L"\x0436uk");
    {
        TCompareLocaleScope greek(0x0408);
        EXPECT_EQ(CharUpperLocW(L'\x03B1'), L'\x0391');
        EXPECT_TRUE(IsLowerCaseCharW(L'\x03B1'));
    }
    EXPECT_FALSE(IsCasedChar('1'));
    EXPECT_EQ(CharMatchCase('Q', 'x'), 'X');
    // A model character without case, such as "1", gives the lower-case form, just as a lower-case
    // model would.
    EXPECT_EQ(CharMatchCase('1', 'X'), 'x');
}

// The table stands for LocaleLowerCase only where the locale maps each byte alone.
TEST(CompareLocale, ByteTableLowersAsTheLocaleDoes) {
    std::string all;
    // Byte 0 is left out; the string holds the values 1 to 255 once each.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    for (LCID32 lcid : {0x0409u, 0x0408u, 0x0419u}) {  // code pages 1252, 1253, 1251
        TCompareLocaleScope scope(lcid);
        uint8_t table[256];
        // The table is uninitialized until this call succeeds, so a failure must end the test
        // before the lookups below. The scope still pops its locale on that early return.
        ASSERT_TRUE(LocaleLowerCaseByteTable(table)) << std::hex << lcid;
        std::string mapped = all;
        // The cast to uint8_t is needed where char is signed: a byte such as 0xC9 would otherwise
        // be a negative index.
        for (char& c : mapped) c = static_cast<char>(table[static_cast<uint8_t>(c)]);
        EXPECT_EQ(mapped, LocaleLowerCase(all)) << std::hex << lcid;
    }
    TCompareLocaleScope japanese(0x0411);  // code page 932, two bytes to some characters
    uint8_t table[256];
    EXPECT_FALSE(LocaleLowerCaseByteTable(table));
}

TEST(CompareLocale, WordCaseTests) {
    struct Case {
        const char* word;
        // A word is capitalized when its first letter is its only upper-case one, so "P"
        // qualifies. It is mixed when it has both cases in another pattern, as in "iPod" or
        // "PAris". The last two flags ask only for absence, so "" and "42" satisfy both.
        bool capitalized, mixed, noUpper, noLower;
    } cases[] = {
        {"Paris", true, false, false, false}, {"PAris", false, true, false, false},
        {"paris", false, false, true, false}, {"P", true, false, false, true},
        {"iPod", false, true, false, false},  {"McDonald", false, true, false, false},
        {"PARIS", false, false, false, true}, {"x", false, false, true, false},
        {"", false, false, true, true},       {"42", false, false, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsCapitalizedWord(c.word), c.capitalized) << c.word;
        EXPECT_EQ(IsMixedCaseWord(c.word), c.mixed) << c.word;
        EXPECT_EQ(HasNoUpperCase(c.word), c.noUpper) << c.word;
        EXPECT_EQ(HasNoLowerCase(c.word), c.noLower) << c.word;
    }
    EXPECT_TRUE(IsCapitalizedWordW(L"\x0416uk"));
    EXPECT_TRUE(IsMixedCaseWordW(L"i\x0416"));
}

TEST(CompareLocale, TextsAreSplitAtSpacesApostrophesAndHyphens) {
    EXPECT_TRUE(HasCapitalizedWord("new-York"));
    EXPECT_FALSE(HasCapitalizedWord("o'neil"));
    EXPECT_TRUE(HasCapitalizedWord("l'Amour"));
    EXPECT_TRUE(HasMixedCaseWord("an iPod here"));
    // Taken whole, this text would be mixed because of its second capital. Split at the hyphen, it
    // is two capitalized words and neither is mixed.
    EXPECT_FALSE(HasMixedCaseWord("Paris-Nord"));
    EXPECT_TRUE(HasCapitalizedWordW(L"new-York"));
    EXPECT_FALSE(HasMixedCaseWordW(L"PARIS"));
}
