// Number formats of page numbers, notes and lists, level-numbers texts and typed list numbers.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "document/fields/NumberFormats.h"

TEST(NumberFormats, FormatPageNumber) {
    struct Case {
        int32_t N;
        int32_t Style;
        std::string Text;
    };
    // Letters repeat once per round of 26: 27 is "AA", and 52 is still round two, (52 - 1) / 26 +
    // 1 = 2. Letters and Roman numerals have no zero or negatives and give an empty text, while
    // decimal prints them. Styles without a meaning of their own, 7 and 255, come out as upper
    // Roman. 26 * 255 is the last number of round 255 and is still spelled out; INT_MAX would need
    // over 82 million letters.
    const Case cases[] = {
        {1, pnDecimal, "1"},          {10, pnDecimal, "10"},       {0, pnDecimal, "0"},
        {-3, pnDecimal, "-3"},        {1, pnLowerLetter, "a"},     {27, pnUpperLetter, "AA"},
        {52, pnLowerLetter, "zz"},    {0, pnLowerLetter, ""},      {-1, pnUpperLetter, ""},
        {4, pnLowerRoman, "iv"},      {1999, pnUpperRoman, "MCMXCIX"}, {0, pnUpperRoman, ""},
        {9, 7, "IX"},                 {9, 255, "IX"},
        // Numbers from files that would make enormous texts are written in decimal.
        {40000, pnUpperRoman, "40000"}, {INT_MAX, pnLowerLetter, "2147483647"},
        {26 * 255, pnUpperLetter, std::string(255, 'Z')},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatPageNumber(c.N, c.Style), c.Text) << c.N << " in " << c.Style;
}

TEST(NumberFormats, FormatListNumberText) {
    struct Case {
        int32_t N;
        int32_t Code;
        std::string Text;
    };
    // The symbols run through *, dagger, double dagger and section sign, and each round repeats
    // them once more: 8 gives (8 - 1) % 4 = 3, the section sign, written 7 / 4 + 1 = 2 times.
    // INT_MIN is included because N - 1 would overflow for it. nfDecimalZero pads to two digits
    // and leaves 12 alone.
    const Case cases[] = {
        {6, nfSymbols, "\x86\x86"},  // two daggers
        {1, nfSymbols, "*"},
        {4, nfSymbols, "\xA7"},
        {5, nfSymbols, "**"},
        {7, nfSymbols, "\x87\x87"},
        {8, nfSymbols, "\xA7\xA7"},
        {0, nfSymbols, ""},
        {-1, nfSymbols, ""},
        {INT_MIN, nfSymbols, ""},
        {2000000000, nfSymbols, "2000000000"},
        {3, 30, "\x87"},  // a bullet code reads as the symbols
        {12, nfDecimal, "12"},
        {2, nfUpperRoman, "II"},
        {2, nfLowerRoman, "ii"},
        {3, nfUpperLetter, "C"},
        {3, nfLowerLetter, "c"},
        {5, nfDecimalZero, "05"},
        {0, nfDecimalZero, "00"},
        {12, nfDecimalZero, "12"},
        {3, nfNone, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatListNumberText(c.N, c.Code), c.Text) << c.N << " in " << c.Code;
}

TEST(NumberFormats, BulletAndNumberingCodes) {
    // 22 and 23 are the two sides of the boundary. 255 counts as numbering although 254 and 256
    // are bullets, so a plain "greater than 22" does not describe the rule. The two functions are
    // exact opposites for every code tried.
    for (int32_t code : {0, 1, 4, 9, 22, 255, -1}) {
        EXPECT_FALSE(IsBulletFormat(code)) << code;
        EXPECT_TRUE(IsNumberingFormat(code)) << code;
    }
    for (int32_t code : {23, 24, 254, 256}) {
        EXPECT_TRUE(IsBulletFormat(code)) << code;
        EXPECT_FALSE(IsNumberingFormat(code)) << code;
    }
}

TEST(NumberFormats, BuildLevelNumbersText) {
    // Codes 0 to 8 stand for the number of that level. The result has one byte per level, its
    // position counted from 1: level 0 is at 1 and level 1 at 3. The string is built from a list
    // because a literal would end at the first zero.
    const std::wstring twoLevels{L'\0', L'.', L'\1', L'.'};
    EXPECT_EQ(BuildLevelNumbersText(twoLevels), std::string("\x01\x03"));
    const std::wstring repeated{L'(', L'\2', L')', L'\2'};  // only the first occurrence counts
    EXPECT_EQ(BuildLevelNumbersText(repeated), std::string("\x02"));
    const std::wstring outOfOrder{L'\1', L'-', L'\0'};  // by level, not by position
    EXPECT_EQ(BuildLevelNumbersText(outOfOrder), std::string("\x03\x01"));
    EXPECT_EQ(BuildLevelNumbersText(L"\t\x0A-"), "");  // codes above 8 are literal text
    std::wstring tooFar(300, L'x');
    // Position 300 does not fit in one byte. It is dropped instead of wrapping to 300 - 256 = 44,
    // which would point at a literal x.
    tooFar[299] = L'\0';
    EXPECT_EQ(BuildLevelNumbersText(tooFar), "");
    EXPECT_EQ(BuildLevelNumbersText(L""), "");
}

TEST(NumberFormats, DetectTypedNumbering) {
    struct Case {
        std::wstring Text;
        std::vector<TTypedNumber> Candidates;  // empty: not a number
        std::wstring LevelText;
    };
    // One zero character, the placeholder for level 0. It is built by count, since a literal L"\0"
    // would convert to an empty string.
    const std::wstring zero(1, L'\0');
    // Where a text can be read in two ways, both readings are listed in a fixed order: "c." is
    // Roman 100 before letter 3, and "CC." is Roman 200 before letter 26 + 3 = 29. From 10 on,
    // decimal and zero-padded decimal look the same, so "10." has both, while "05." can only be
    // padded. "ab." is neither Roman nor one letter repeated, "(a." lacks its closing bracket, and
    // the long number exceeds 32 bits.
    const Case cases[] = {
        {L"iv)", {{nfLowerRoman, 4}}, zero + L")"},
        {L"c.", {{nfLowerRoman, 100}, {nfLowerLetter, 3}}, zero + L"."},
        {L"10.", {{nfDecimal, 10}, {nfDecimalZero, 10}}, zero + L"."},
        {L"05.", {{nfDecimalZero, 5}}, zero + L"."},
        {L"1.", {{nfDecimal, 1}}, zero + L"."},
        {L"(a)", {{nfLowerLetter, 1}}, L"(" + zero + L")"},
        {L"(IV)", {{nfUpperRoman, 4}}, L"(" + zero + L")"},
        {L"CC.", {{nfUpperRoman, 200}, {nfUpperLetter, 29}}, zero + L"."},
        {L"Iv.", {{nfUpperRoman, 4}}, zero + L"."},
        {L"aa)", {{nfLowerLetter, 27}}, zero + L")"},
        {L"(a.", {}, L""},
        {L"a", {}, L""},
        {L".", {}, L""},
        {L"()", {}, L""},
        {L"ab.", {}, L""},
        {L"1a.", {}, L""},
        {L"\x00E9.", {}, L""},
        {L"99999999999.", {}, L""},
    };
    for (const Case& c : cases) {
        std::wstring levelText = L"unchanged";
        // Starts with a false entry, so the comparison below also proves that old candidates are
        // removed, even when nothing is found.
        std::vector<TTypedNumber> candidates{{1, 1}};
        const bool found = DetectTypedNumbering(c.Text, levelText, candidates);
        EXPECT_EQ(found, !c.Candidates.empty()) << std::string(c.Text.begin(), c.Text.end());
        EXPECT_EQ(candidates, c.Candidates) << std::string(c.Text.begin(), c.Text.end());
        if (found) {
            EXPECT_EQ(levelText, c.LevelText) << std::string(c.Text.begin(), c.Text.end());
        }
    }
}
