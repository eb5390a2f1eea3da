// The e-book style sheet's declarations: em lengths, paragraph and character rules, borders, the page rule.
#include <gtest/gtest.h>

#include "document/formatting/BorderSet.h"
#include "document/formatting/FormatOps.h"
#include "formats/ebook/EbookCss.h"
#include "foundation/numbers/Format.h"

namespace {

// Marks every property undefined because zero counts as a set value: a LeftIndent of 0 is written
// as margin-left:0, while an undefined one writes nothing. Each test then sets just what it
// expects to see.
TParFormatRec NoParProps() {
    TParFormatRec f{};
    for (int i = 0; i < kParPropCount; ++i) SetParPropUndefined(f, i);
    return f;
}

// Undefined must differ from 0 here too, since a cpBold of 0 is written as font-weight:normal.
TCharFormatRec NoCharProps() {
    TCharFormatRec f{};
    for (int i = 0; i < kCharPropCount; ++i) f[i] = kUndefined;
    return f;
}

// Font lookup for the tests that leave cpFont undefined, so their expected strings name no family.
TCssFont NoFont(int32_t) {
    return {};
}

TEST(EbookCss, TwipsAsEmOfTheBaseSize) {
    const struct {
        int32_t twips, base;
        const char* em;
    } cases[] = {
        {720, 24, "3em"},     {120, 24, ".5em"},     {0, 24, "0"},         {-120, 24, "-.5em"},
        {1234, 22, "5.609em"}, {30, 24, ".125em"},   {7, 22, ".0318em"},   {26400, 22, "120em"},
    };
    // The base is in half-points, so one em is base * 10 twips: 720 / 240 gives 3em and 1234 / 220
    // gives 5.609em. A fraction drops its leading zero, and 0 is written without a unit.
    for (const auto& c : cases) EXPECT_EQ(TwipsToEm(c.twips, c.base), c.em) << c.twips << " " << c.base;
}

TEST(EbookCss, AStyleSheetNeverTakesTheLocalesDecimalComma) {
    // The separator is shared by the whole process. The checks below are EXPECT, not ASSERT, so a
    // failed one still reaches the line that puts it back.
    const char saved = FormatSettings().decimalSeparator;
    FormatSettings().decimalSeparator = ',';
    EXPECT_EQ(TwipsToEm(120, 24), ".5em");
    EXPECT_EQ(TwipsToEm(1234, 22), "5.609em");
    FormatSettings().decimalSeparator = saved;
}

TEST(EbookCss, ParagraphDeclarationsInPropertyOrder) {
    TParFormatRec f = NoParProps();
    f.FirstIndent = 720;
    f.LeftIndent = 0;
    f.LineSpacing = 360;
    // With the multiple set, 240 stands for single spacing, so 360 becomes 150%.
    f.LineSpacingMultiple = 1;
    f.Alignment = 3;
    f.KeepWithNext = 1;
    f.WidowControl = 1;
    f.SpaceAfter = 120;
    EXPECT_EQ(ParFormatToCss(f, 24),
              "text-indent:3em;margin-left:0;line-height:150%;text-align:justify;page-break-after:avoid;"
              "widows:2;orphans:2;margin-bottom:.5em;");
    EXPECT_EQ(ParFormatToCss(NoParProps(), 24), "");
}

TEST(EbookCss, CharacterDeclarationsOfAnElementRule) {
    TCharFormatRec f = NoCharProps();
    f[cpSize] = 24;
    f[cpBold] = 0;
    f[cpUnderline] = 1;
    // An element rule gives its size as a percentage of 22 half-points, not of the base passed in:
    // 24 / 22 is 109%.
    EXPECT_EQ(CharFormatToCss(f, true, 24, kUndefined, NoFont),
              "font-size:109%;font-weight:normal;text-decoration:underline;");
    f[cpSize] = kUndefined;
    f[cpUnderline] = kUndefined;
    f[cpStrike] = 1;
    EXPECT_EQ(CharFormatToCss(f, true, 24, kUndefined, NoFont), "font-weight:normal;text-decoration:line-through;");
}

TEST(EbookCss, ASuperscriptWithAZeroOffsetStaysRaised) {
    TCharFormatRec f = NoCharProps();
    f[cpVertPos] = 1;
    f[cpOffset] = 0;
    const std::string css = CharFormatToCss(f, false, 24, kUndefined, NoFont);
    // In CSS the later of two equal declarations wins, so a vertical-align written for the zero
    // offset would cancel the super.
    EXPECT_EQ(css, "vertical-align:super;");
    f[cpVertPos] = 0;
    f[cpOffset] = 3;
    // An offset that is not zero has to come last to take effect: 3 points of the 12-point base
    // make .25em.
    EXPECT_EQ(CharFormatToCss(f, false, 24, kUndefined, NoFont), "vertical-align:baseline;vertical-align:.25em;");
}

TEST(EbookCss, SizesAsEmOfTheBaseAndTheLineHeightAfterThem) {
    TCharFormatRec f = NoCharProps();
    f[cpSize] = 36;
    EXPECT_EQ(CharFormatToCss(f, false, 24, 480, NoFont), "font-size:1.5em;line-height:200%;");
    f[cpVertPos] = 2;  // lowered text is drawn at 65 %
    // 36 / 24 is 1.5em, and 65 % of that is .975em.
    EXPECT_EQ(CharFormatToCss(f, false, 24, kUndefined, NoFont), "font-size:.975em;vertical-align:sub;");
}

TEST(EbookCss, FontFamiliesAreQuotedAndGetTheirGenericFamily) {
    TCharFormatRec f = NoCharProps();
    f[cpFont] = 1;
    auto roman = [](int32_t) { return TCssFont{"Times New Roman", 0x12, true, false}; };
    EXPECT_EQ(CharFormatToCss(f, false, 24, kUndefined, roman), "font-family:\"Times New Roman\",serif;");
    auto symbol = [](int32_t) { return TCssFont{"Symbol", 0x52, true, true}; };
    EXPECT_EQ(CharFormatToCss(f, false, 24, kUndefined, symbol), "font-family:Symbol;");
    auto missing = [](int32_t) { return TCssFont{"No\"Such;Font", 0x22, false, false}; };
    // A quote or semicolon in the name would end the string or the declaration early, so both are
    // dropped.
    EXPECT_EQ(CharFormatToCss(f, false, 24, kUndefined, missing), "font-family:NoSuchFont;");
}

TEST(EbookCss, BordersCarryTheirWidth) {
    TBorderRec single{20, kSingleBorderLine, 0x0000FF, 40};
    // The width is measured against 22 half-points: 20 / 220 is .0909em. Red sits in the low byte
    // of the colour.
    EXPECT_EQ(BorderToCss(single, "border"), "border:solid .0909em red;");
    TBorderRec automatic{30, 3, kAutoColorValue, 40};
    EXPECT_EQ(BorderToCss(automatic, "border-top"), "border-top:double .136em;");
    TBorderRec none{20, kNoBorderLine, 0, 0};
    EXPECT_EQ(BorderToCss(none, "border-left"), "border-left:none;");
    EXPECT_EQ(BordersToCss(single, single, single, single), "border:solid .0909em red;");
    // One differing side rules out the shorthand. Arguments and output both run left, right, top,
    // bottom.
    EXPECT_EQ(BordersToCss(single, none, single, single),
              "border-left:solid .0909em red;border-right:none;border-top:solid .0909em red;"
              "border-bottom:solid .0909em red;");
    EXPECT_EQ(PaddingToCss(110, 110, 110, 110), "padding:.5em;");
    // The arguments run left, right, top, bottom, but the CSS shorthand runs top, right, bottom,
    // left, so 0, 220, 110, 0 comes out as .5em 1em 0 0.
    EXPECT_EQ(PaddingToCss(0, 220, 110, 0), "padding:.5em 1em 0 0;");
}

TEST(EbookCss, PageMarginsTypedWithACommaAreWrittenWithAPoint) {
    // The typed text is kept apart from its comma, so the leading zero stays here, unlike in em
    // lengths.
    EXPECT_EQ(EbookPageRule("0,5", "0,5", "0,5", "0,5", 2), "@page{margin:0.5cm 0.5cm 0.5cm 0.5cm}");
    EXPECT_EQ(EbookPageRule("1", "2", "3", "4", 0), "@page{margin:1% 2% 3% 4%}");
    EXPECT_EQ(EbookPageRule("1", "1", "1", "1", 5), "@page{margin:1px 1px 1px 1px}");
}

}  // namespace
