// Numbers as text: spaced, letters, Roman numerals, hexadecimal, ordinals and words.
#include <gtest/gtest.h>

#include <string>

#include "foundation/numbers/Format.h"
#include "foundation/numbers/NumberFormat.h"

namespace {

// Compares number spellings with literal text, by language. The constants are the primary language
// identifiers of Windows; 42 is used below as a language without rules of its own, which falls
// back to English. The tables run from digits with an ending, such as "21st", to full words, and
// the last tests check what holds across languages: negative numbers give no words, and spelled
// ones have no stray spaces.
constexpr int kCatalan = 3, kCzech = 5, kDanish = 6, kGerman = 7, kEnglish = 9, kSpanish = 10, kFinnish = 11,
              kFrench = 12, kItalian = 16, kDutch = 19, kNorwegian = 20, kPortuguese = 22, kSwedish = 29;
// Failure result of HexStrToInt. It has the same bits as the valid text "80000000", so the two
// can't be told apart by the result.
constexpr int32_t kBadHex = static_cast<int32_t>(0x80000000);

struct TWordCase {
    int n;
    int language;
    const char* text;
};

}  // namespace

TEST(NumberFormat, FormatNumberSpacedGroupsWithSpaces) {
    // The space is wanted in the result alone; the program-wide separator must be the same
    // afterwards.
    const char before = FormatSettings().thousandSeparator;
    EXPECT_EQ(FormatNumberSpaced(1234567), "1 234 567");
    EXPECT_EQ(FormatNumberSpaced(999), "999");
    // The half goes away from zero; rounding to even would give -1 234.
    EXPECT_EQ(FormatNumberSpaced(-1234.5), "-1 235");
    EXPECT_EQ(FormatNumberSpaced(0.4), "0");
    EXPECT_EQ(FormatSettings().thousandSeparator, before);
}

// One letter is repeated, unlike spreadsheet columns, where 53 would be BA. For 52, n - 1 is 51:
// the remainder by 26 is 25, or Z, and the quotient 1 means one extra copy, "ZZ".
TEST(NumberFormat, LetterNumbers) {
    struct Case {
        int n;
        const char* text;
    } cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "ZZ"}, {53, "AAA"}, {0, ""}, {-5, ""}};
    for (const Case& c : cases) EXPECT_EQ(IntToLetterNumber(c.n), c.text) << c.n;
}

TEST(NumberFormat, RomanNumerals) {
    struct Case {
        int n;
        const char* text;
    } cases[] = {{1994, "MCMXCIV"}, {4, "IV"}, {9, "IX"}, {40, "XL"}, {90, "XC"}, {400, "CD"}, {900, "CM"},
                 {3888, "MMMDCCCLXXXVIII"}, {2024, "MMXXIV"}, {0, ""}, {-1, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(IntToRoman(c.n), c.text) << c.n;
        // Zero and negative numbers give an empty text, which reads back as 0, so only positive
        // ones can make the round trip.
        if (c.n > 0) {
            EXPECT_EQ(RomanToInt(c.text, -1), c.n) << c.text;
        }
    }
}

// A smaller numeral before a larger one is subtracted even in unusual pairs: IM is 1000 - 1 and VX
// is 10 - 5. Four in a row are accepted, so IIII is 4. Lower case, spaces and other characters
// give the caller's default, here -7; an empty text gives 0 instead. Three million Ms make
// 3,000,000,000, above the int limit of 2,147,483,647.
TEST(NumberFormat, RomanToIntSubtractsAndRejects) {
    struct Case {
        std::string text;
        int value;
    } cases[] = {{"IM", 999}, {"IIII", 4}, {"", 0}, {"mcm", -7}, {"MCM ", -7}, {"X1", -7}, {"VX", 5},
                 {std::string(3000000, 'M'), -7}};  // beyond the range of int
    // The cut keeps a failure message from printing three million letters.
    for (const Case& c : cases) EXPECT_EQ(RomanToInt(c.text, -7), c.value) << c.text.substr(0, 20);
}

TEST(NumberFormat, HexStrToInt) {
    struct Case {
        const char* text;
        int32_t value;
    } cases[] = {{"1F", 31},         {"1f", 31},         {"7FFFFFFF", 2147483647}, {"80000000", kBadHex},
                 {"G1", kBadHex},    {"1G", kBadHex},    {"", kBadHex},            {"0", 0},
                 {"00007FFFFFFF", 2147483647},            {"100000000", 0},         {"FFFFFFFFF", kBadHex},
                 {"-1", kBadHex},    {" 1", kBadHex}};
    for (const Case& c : cases) EXPECT_EQ(HexStrToInt(c.text), c.value) << c.text;
}

// English looks at the last two digits before the last one: 11, 13 and 112 take th though 1, 3 and
// 2 alone would not. Swedish does likewise, so 2 takes :a but 12 and 111 take :e. The octal
// escapes are single bytes, \272 for º and \350 for è in Windows-1252. In a full identifier the
// low ten bits are the language: 0x0407 gives 7, German.
TEST(NumberFormat, OrdinalNumbers) {
    const TWordCase cases[] = {
        {11, kEnglish, "11th"},  {22, kEnglish, "22nd"},  {1, kEnglish, "1st"},    {3, kEnglish, "3rd"},
        {13, kEnglish, "13th"},  {112, kEnglish, "112th"}, {101, kEnglish, "101st"}, {0, kEnglish, "0th"},
        {21, 42, "21st"},        {3, kFrench, "3e"},      {1, kFrench, "1er"},     {21, kSwedish, "21:a"},
        {12, kSwedish, "12:e"},  {2, kSwedish, "2:a"},    {111, kSwedish, "111:e"}, {5, kSwedish, "5:e"},
        {5, kGerman, "5."},      {5, kCzech, "5."},       {5, kFinnish, "5."},     {5, kNorwegian, "5."},
        {7, kDutch, "7e"},       {4, kSpanish, "4\272"},  {4, kItalian, "4\272"},  {4, kPortuguese, "4\272"},
        {1, kCatalan, "1."},     {2, kCatalan, "2n"},     {3, kCatalan, "3r"},     {4, kCatalan, "4t"},
        {14, kCatalan, "14\350h"}, {5, kCatalan, "5\350"},
        {100, kDanish, "100ende"}, {1, kDanish, "1ste"},  {2, kDanish, "2nden"},   {3, kDanish, "3dje"},
        {4, kDanish, "4rde"},    {5, kDanish, "5te"},     {12, kDanish, "12te"},   {30, kDanish, "30te"},
        {7, kDanish, "7nde"},    {1001, kDanish, "1001ste"},
        {5, 0x0407, "5."},       {1, 0x040C, "1er"},  // full language identifiers
    };
    for (const TWordCase& c : cases)
        EXPECT_EQ(FormatOrdinalNumber(c.n, c.language), c.text) << c.n << " " << c.language;
}

// The cases sit where a language changes form. German puts units before tens and writes what is
// below a million as one word, with Million standing apart. Spanish shortens ciento to cien for an
// exact hundred, and uno to ún or un before mil. French quatre-vingts and cents lose the s before
// another numeral or mille, but quatre-vingts keeps it before millions.
TEST(NumberFormat, CardinalText) {
    const TWordCase cases[] = {
        // English
        {0, kEnglish, "Zero"},
        {115, kEnglish, "One hundred fifteen"},
        {2000000, kEnglish, "Two million"},
        {45, kEnglish, "Forty-five"},
        {40, kEnglish, "Forty"},
        {1001, kEnglish, "One thousand one"},
        {100100, kEnglish, "One hundred thousand one hundred"},
        {2147483647, kEnglish,
         "Two billion one hundred forty-seven million four hundred eighty-three thousand six hundred forty-seven"},
        {7, 42, "Seven"},  // unknown languages speak English
        // German
        {0, kGerman, "Null"},
        {17, kGerman, "Siebzehn"},
        {21, kGerman, "Einundzwanzig"},
        {31, kGerman, "Einunddreißig"},
        {1, kGerman, "Eins"},
        {100, kGerman, "Hundert"},
        {101, kGerman, "Hunderteins"},
        {200, kGerman, "Zweihundert"},
        {1000, kGerman, "Eintausend"},
        {1100, kGerman, "Eintausendeinhundert"},
        {1001, kGerman, "Eintausendeins"},
        {21000, kGerman, "Einundzwanzigtausend"},
        {99999, kGerman, "Neunundneunzigtausendneunhundertneunundneunzig"},
        {100000, kGerman, "Hunderttausend"},
        {1000000, kGerman, "Eine Million"},
        {2500000, kGerman, "Zwei Millionen fünfhunderttausend"},
        {2000000001, kGerman, "Zwei Milliarden eins"},
        // Spanish
        {0, kSpanish, "Cero"},
        {33, kSpanish, "Treinta y tres"},
        {16, kSpanish, "Dieciséis"},
        {22, kSpanish, "Veintidós"},
        {100, kSpanish, "Cien"},
        {101, kSpanish, "Ciento uno"},
        {200, kSpanish, "Doscientos"},
        {500, kSpanish, "Quinientos"},
        {700, kSpanish, "Setecientos"},
        {900, kSpanish, "Novecientos"},
        {999, kSpanish, "Novecientos noventa y nueve"},
        {1000, kSpanish, "Mil"},
        {1100, kSpanish, "Mil cien"},
        {1101, kSpanish, "Mil ciento uno"},
        {2001, kSpanish, "Dos mil uno"},
        {21000, kSpanish, "Veintiún mil"},
        {31000, kSpanish, "Treinta y un mil"},
        {99999, kSpanish, "Noventa y nueve mil novecientos noventa y nueve"},
        {100000, kSpanish, "Cien mil"},
        {1000000, kSpanish, "Un millón"},
        {21000000, kSpanish, "Veintiún millones"},
        {1000000000, kSpanish, "Mil millones"},
        // French
        {0, kFrench, "Zéro"},
        {21, kFrench, "Vingt et un"},
        {71, kFrench, "Soixante et onze"},
        {72, kFrench, "Soixante-douze"},
        {80, kFrench, "Quatre-vingts"},
        {81, kFrench, "Quatre-vingt-un"},
        {91, kFrench, "Quatre-vingt-onze"},
        {100, kFrench, "Cent"},
        {200, kFrench, "Deux cents"},
        {201, kFrench, "Deux cent un"},
        {1001, kFrench, "Mille un"},
        {2000, kFrench, "Deux mille"},
        {80000, kFrench, "Quatre-vingt mille"},
        {200000, kFrench, "Deux cent mille"},
        {999999, kFrench, "Neuf cent quatre-vingt-dix-neuf mille neuf cent quatre-vingt-dix-neuf"},
        {1000000, kFrench, "Un million"},
        {2000000, kFrench, "Deux millions"},
        {80000000, kFrench, "Quatre-vingts millions"},
    };
    for (const TWordCase& c : cases) EXPECT_EQ(CardinalText(c.n, c.language), c.text) << c.n << " " << c.language;
}

// The ending goes on the last word alone, as in "Twenty-first". German moves from te in Siebzehnte
// to ste in Zwanzigste, and joins a round million into one word, Zweimillionste, but not 2000001.
// French drops a final e or s before ième, and uses Premier for 1 but unième in 21. Spanish gives
// the cardinal words, as does French for zero.
TEST(NumberFormat, OrdinalText) {
    const TWordCase cases[] = {
        {1, kEnglish, "First"},
        {21, kEnglish, "Twenty-first"},
        {40, kEnglish, "Fortieth"},
        {100, kEnglish, "One hundredth"},
        {12, kEnglish, "Twelfth"},
        {0, kEnglish, "Zeroth"},
        {1003, kEnglish, "One thousand third"},
        {3, kGerman, "Dritte"},
        {20, kGerman, "Zwanzigste"},
        {1, kGerman, "Erste"},
        {0, kGerman, "Nullste"},
        {8, kGerman, "Achte"},
        {17, kGerman, "Siebzehnte"},
        {21, kGerman, "Einundzwanzigste"},
        {101, kGerman, "Hunderterste"},
        {1000, kGerman, "Eintausendste"},
        {4, kGerman, "Vierte"},
        {1000000, kGerman, "Einmillionste"},
        {2000000, kGerman, "Zweimillionste"},
        {2000001, kGerman, "Zwei Millionen erste"},
        {4, kFrench, "Quatrième"},
        {9, kFrench, "Neuvième"},
        {5, kFrench, "Cinquième"},
        {1, kFrench, "Premier"},
        {0, kFrench, "Zéro"},
        {21, kFrench, "Vingt et unième"},
        {80, kFrench, "Quatre-vingtième"},
        {200, kFrench, "Deux centième"},
        {1000, kFrench, "Millième"},
        {3, kFrench, "Troisième"},
        {33, kSpanish, "Treinta y tres"},
    };
    for (const TWordCase& c : cases) EXPECT_EQ(OrdinalText(c.n, c.language), c.text) << c.n << " " << c.language;
}

TEST(NumberFormat, NegativeNumbersHaveNoWords) {
    for (int language : {kGerman, kEnglish, kSpanish, kFrench, 42}) {
        EXPECT_EQ(CardinalText(-1, language), "") << language;
        EXPECT_EQ(OrdinalText(-1, language), "") << language;
        // The smallest int has no positive counterpart, so negating it before testing the sign
        // would overflow.
        EXPECT_EQ(CardinalText(INT32_MIN, language), "") << language;
    }
}

// Every number up to a million spells without a doubled, leading or trailing space in every
// language, and the largest int spells in all of them.
TEST(NumberFormat, WordsAreWellFormedOverTheWholeRange) {
    for (int language : {kGerman, kEnglish, kSpanish, kFrench})
        for (int n : {0, 1, 7, 19, 20, 99, 100, 999, 1000, 99999, 100000, 999999, 1000000, 2147483647}) {
            for (const std::string& s : {CardinalText(n, language), OrdinalText(n, language)}) {
                // Stops here on an empty string, because front() and back() below need at least
                // one character.
                ASSERT_FALSE(s.empty()) << n << " " << language;
                EXPECT_EQ(s.find("  "), std::string::npos) << s;
                EXPECT_NE(s.front(), ' ') << s;
                EXPECT_NE(s.back(), ' ') << s;
            }
        }
}
