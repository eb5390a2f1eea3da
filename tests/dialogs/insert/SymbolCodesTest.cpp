// The symbol window's code box: what counts as a code in either radix, and the text after the radix changes.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/insert/SymbolCodes.h"

// Checks the conversions between a symbol code typed as text and its number. ParseSymbolCode
// returns an empty optional for text it refuses, while SwitchSymbolCodeRadix goes from text to
// text and hands back unchanged what it does not convert. FormatSymbolCode gives the canonical
// spelling, and SymbolFieldCharCode maps a field's code to the character it shows.
TEST(SymbolCodes, ReadsOnlyDigitsOfTheRadixThatFitThirtyTwoBits) {
    struct {
        const char* text;
        bool hex;
        int32_t code;  // -1: no code
    } const cases[] = {
        {"169", false, 169},
        {"A9", true, 169},
        {"a9", true, 169},
        {"00065", false, 65},
        {"2147483647", false, 2147483647},
        {"7FFFFFFF", true, 0x7FFFFFFF},
        {"", false, -1},
        {"", true, -1},
        {"FFFFFFFFF", true, -1},
        {"80000000", true, -1},
        {"2147483648", false, -1},
        {"-5", false, -1},
        {"+5", false, -1},
        {" 5", false, -1},
        {"A9", false, -1},
        {"0x41", true, -1},
        {"1234567890123456789012345678901234567890", false, -1},
    };
    for (const auto& c : cases) {
        const std::optional<int32_t> code = ParseSymbolCode(c.text, c.hex);
        // A negative expectation marks a refusal, so it is tested through has_value and never
        // compared. Hexadecimal 80000000 is one past the largest int32_t and must be refused, not
        // wrapped to a negative code.
        if (c.code < 0)
            EXPECT_FALSE(code.has_value()) << '"' << c.text << "\" hex " << c.hex;
        else
            EXPECT_EQ(code, c.code) << '"' << c.text << "\" hex " << c.hex;
    }
}

TEST(SymbolCodes, SwitchingTheRadixRewritesOnlyCodesFrom32To65535) {
    struct {
        const char* text;
        bool toHex;
        const char* expected;
    } const cases[] = {
        {"169", true, "A9"},  {"A9", false, "169"},     {"32", true, "20"},       {"65535", true, "FFFF"},
        {"31", true, "31"},   {"65536", true, "65536"}, {"1F", false, "1F"},      {"10000", false, "10000"},
        {"", true, ""},       {"-5", true, "-5"},       {"abc", true, "abc"},     {"0169", true, "A9"},
    };
    // The text is read in the radix opposite to the target: "A9" to decimal is read as hexadecimal
    // and gives 169, while "10000" read that way is 65536, one past the limit, and stays.
    for (const auto& c : cases)
        EXPECT_EQ(SwitchSymbolCodeRadix(c.text, !c.toHex, c.toHex), c.expected) << c.text << " to hex " << c.toHex;
}

TEST(SymbolCodes, HexadecimalIsUpperCaseWithoutPrefixOrLeadingZeros) {
    EXPECT_EQ(FormatSymbolCode(0xF041, true), "F041");
    EXPECT_EQ(FormatSymbolCode(0x20, true), "20");
    EXPECT_EQ(FormatSymbolCode(61505, false), "61505");
}

TEST(SymbolCodes, ASymbolFieldsLowCodeInASymbolFontIsItsPrivateUseCharacter) {
    // With a symbol font, codes up to 0xFF move up by 0xF000, so 0x41 becomes 0xF041; 0x100 is the
    // first to stay.
    EXPECT_EQ(SymbolFieldCharCode(0x41, true), 0xF041);
    EXPECT_EQ(SymbolFieldCharCode(0xFF, true), 0xF0FF);
    EXPECT_EQ(SymbolFieldCharCode(0x100, true), 0x100);
    EXPECT_EQ(SymbolFieldCharCode(0x41, false), 0x41);
}
