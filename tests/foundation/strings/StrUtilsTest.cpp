// Small string helpers and the format routine.
#include <gtest/gtest.h>

#include "foundation/runtime/Errors.h"
#include "foundation/numbers/Format.h"
#include "foundation/strings/StrUtils.h"

TEST(StrUtils, TrimSpacesRemovesOnlyCode32) {
    // The tab stops the trimming from the right: the space after it goes, but the tab and the
    // inner space stay.
    std::string s = "  a b\t ";
    TrimSpaces(s);
    EXPECT_EQ(s, "a b\t");
    std::wstring w = L"   ";
    TrimSpacesW(w);
    EXPECT_EQ(w, L"");
}

TEST(StrUtils, ReplaceAllSearchesAgainFromTheStart) {
    // Each replacement can form a new match with its neighbours: "a----b" becomes "a---b", then
    // "a--b", then "a-b". A single pass would stop at "a--b".
    EXPECT_EQ(ReplaceAll("a----b", "--", "-"), "a-b");
    EXPECT_EQ(ReplaceAll("aab", "ab", "b"), "b");
    EXPECT_EQ(ReplaceAll("x||y||", "||", "\r\n"), "x\r\ny\r\n");
    // An empty search text leaves the input as it is.
    EXPECT_EQ(ReplaceAll("abc", "", "z"), "abc");
    EXPECT_EQ(ReplaceAllW(L"a--b", L"-", L""), L"ab");
}

TEST(StrUtils, SmallHelpers) {
    // The position counts from 1, so 2 drops one character; a position past the end gives an empty
    // string.
    EXPECT_EQ(CopyTail("hello", 2), "ello");
    EXPECT_EQ(CopyTail("hello", 9), "");
    std::string s = "ab";
    DeleteFirstChar(s);
    EXPECT_EQ(s, "b");
    DeleteLastChar(s);
    EXPECT_EQ(s, "");
    EXPECT_EQ(FormatStr("[%s]", "x"), "[x]");
    EXPECT_EQ(FormatInt("%.3d", 7), "007");
}

TEST(StrUtils, FloatTexts) {
    const char dec = FormatSettings().decimalSeparator;
    // Expected texts are written with a point and converted to the separator in force, so the test
    // does not depend on the machine's regional settings.
    auto D = [dec](std::string s) {
        for (char& c : s)
            if (c == '.') c = dec;
        return s;
    };
    // FloatToStrG keeps five significant digits, whereas FloatToStrDecimals takes the number of
    // decimals; both drop trailing zeros, as "0.5" shows.
    EXPECT_EQ(FloatToStrG(3.14159265), D("3.1416"));
    EXPECT_EQ(FloatToStrDecimals(2, 123.456), D("123.46"));
    EXPECT_EQ(FloatToStrDecimals(2, 0.5), D("0.5"));
    EXPECT_EQ(FloatToStrG(2.54), D("2.54"));
    EXPECT_EQ(FloatToStrG(10000), "10000");
    EXPECT_EQ(FloatToStrG(100000), "1E5");  // more integer digits than the precision
    EXPECT_EQ(FloatToStrG(1234567), D("1.2346E6"));
    EXPECT_EQ(FloatToStrG(0.000001), "1E-6");
    EXPECT_EQ(FloatToStrG(-0.5), D("-0.5"));
    EXPECT_EQ(FloatToStrG(0), "0");
    // Rounding to five digits carries over into a new integer digit, and the zeros after it are
    // dropped.
    EXPECT_EQ(FloatToStrG(9.999996), "10");
}

TEST(Format, TypesWidthsAndPrecisions) {
    const char dec = FormatSettings().decimalSeparator;
    // Fixes the grouping character for the "%n" cases, whose results are computed while the table
    // is being built.
    TThousandSeparatorScope space(' ');
    auto D = [dec](std::string s) {
        for (char& c : s)
            if (c == '.') c = dec;
        return s;
    };
    struct Case {
        // The precision means decimals for "%f" and "%n", but significant digits for "%e": "%.3e"
        // gives 1.23 before the exponent. The exact tie 0.125 rounds up to 0.13, and -0.4 rounded
        // to no decimals loses its sign. "%*d" takes its width from the arguments, and "%1:s"
        // picks an argument by its index from 0.
        std::string got, expected;
    } cases[] = {
        {Format("%d items", {42}), "42 items"},
        {Format("%5d|%-5d|", {-3, 7}), "   -3|7    |"},
        {Format("%.2d:%.2d", {5, 30}), "05:30"},
        {Format("%x %.4x", {255, 10}), "FF 000A"},
        {Format("%u", {-1}), "4294967295"},
        {Format("%s and %s", {"a", std::string("b")}), "a and b"},
        {Format("%.3s", {"abcdef"}), "abc"},
        {Format("%1:s %0:s", {"x", "y"}), "y x"},
        {Format("%*d", {4, 9}), "   9"},
        {Format("100%%", {}), "100%"},
        {Format("%.0n", {1000.0}), "1 000"},
        {Format("%.0n", {65535.0 / 1024}), "64"},
        {Format("%.2n", {16777215.0 / 1048576}), D("16.00")},
        {Format("%n", {1234567.891}), D("1 234 567.89")},
        {Format("%.2f", {0.125}), D("0.13")},
        {Format("%.0f", {-0.4}), "0"},
        {Format("%f", {2.5}), D("2.50")},
        {Format("%g", {10.5}), D("10.5")},
        {Format("%g", {12.0}), "12"},
        {Format("%e", {1234.5}), D("1.23450000000000E+003")},
        {Format("%.3e", {-0.00012345}), D("-1.23E-004")},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

// The cases are a text for a number, a missing argument, a number for a text, an unknown type
// letter and a format that ends right after its percent sign.
TEST(Format, MismatchedArgumentsAreConversionErrors) {
    EXPECT_THROW(Format("%d", {"text"}), EConvertError);
    EXPECT_THROW(Format("%s", {}), EConvertError);
    EXPECT_THROW(Format("%s", {3}), EConvertError);
    EXPECT_THROW(Format("%q", {3}), EConvertError);
    EXPECT_THROW(Format("50%", {}), EConvertError);
}
