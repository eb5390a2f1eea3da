// Format records: merge operations, comparisons with font face groups, line spacing, the default records.
#include <gtest/gtest.h>

#include "document/formatting/FormatOps.h"
#include "document/fonts/FontQueries.h"

namespace {

// Fonts 1 and 2 are one face registered for two character sets; 3 is another face.
class FaceGroupsFixture : public testing::Test {
protected:
    // Install returns the services it replaces. They are kept in old_ so that TearDown can put
    // them back and the stubs do not reach other tests.
    void SetUp() override {
        TFontServices q;
        q.sameFaceGroup = [](int32_t a, int32_t b) { return a <= 2 && b <= 2; };
        q.charset = [](int32_t font) -> uint8_t { return font == 3 ? 2 : 0; };
        old_ = Install<TFontServices>(q);
    }
    void TearDown() override { Install<TFontServices>(old_); }

    TFontServices old_;
};

// Returns a copy, so a test can change properties without touching the shared default record.
TCharFormatRec Plain() {
    return DefaultCharFormat;
}

}  // namespace

TEST(FormatRecords, DefaultsAreAsTheEngineStartsThem) {
    EXPECT_EQ(DefaultCharFormat[cpSize], 24);
    EXPECT_EQ(DefaultCharFormat[cpCharStyle], -1);
    EXPECT_EQ(DefaultCharFormat[cpScale], 100);
    EXPECT_EQ(DefaultCharFormat[cpColor], kAutoColorValue);
    EXPECT_EQ(DefaultCharFormat[cpHighlight], kAutoColorValue);
    EXPECT_EQ(DefaultCharFormat[cpBold], 0);
    EXPECT_NE(DefaultCharFormat[cpLanguage], kUndefined);
    EXPECT_TRUE(IsCharFormatClear(UndefinedCharFormat));
    EXPECT_EQ(StyleBaseCharFormat[cpFont], kUndefined);
    EXPECT_EQ(StyleBaseCharFormat[cpSize], kUndefined);
    // Zero is a defined value. The style base is thus a mixture: font and size are left open while
    // the language is set.
    EXPECT_EQ(StyleBaseCharFormat[cpLanguage], 0);
    EXPECT_EQ(BoldLabelCharFormat[cpBold], 1);
    EXPECT_EQ(DefaultParFormat.LineSpacing, 240);
    EXPECT_EQ(DefaultParFormat.LineSpacingMultiple, 1);
    EXPECT_EQ(DefaultParFormat.OutlineLevel, 9);
    EXPECT_EQ(DefaultParFormat.AutoList, 0);
    EXPECT_EQ(DefaultParFormat.BackColor, kAutoColorValue);
    EXPECT_EQ(DefaultTableParFormat.InTable, 1);
    EXPECT_TRUE(IsParFormatClear(UndefinedParFormat));
    // Paragraph properties are addressed by index here: 0 is the first-line indent and 5 the
    // alignment.
    EXPECT_TRUE(IsParPropUndefined(StyleBaseParFormat, 0));
    EXPECT_TRUE(IsParPropUndefined(StyleBaseParFormat, 5));
    EXPECT_EQ(StyleBaseParFormat.KeepWithNext, 0);
    EXPECT_EQ(StyleBaseParFormatWidow.WidowControl, 1);
}

TEST(CharFormatOps, IntersectionOfBoldAndPlainLeavesBoldUndefined) {
    TCharFormatRec bold = Plain(), plain = Plain();
    bold[cpBold] = 1;
    // The result replaces the first argument. Bold is 1 against 0 and becomes undefined, while the
    // equal size and scale stay; the second record is left as it was, which the last check relies
    // on.
    IntersectCharFormats(bold, plain);
    EXPECT_EQ(bold[cpBold], kUndefined);
    EXPECT_EQ(bold[cpSize], 24);
    EXPECT_EQ(bold[cpScale], 100);
    EXPECT_TRUE(CharFormatHasUndefined(bold));
    EXPECT_FALSE(CharFormatHasUndefined(plain));
}

TEST_F(FaceGroupsFixture, FontsOfOneFaceGroupCountAsOne) {
    TCharFormatRec a = Plain(), b = Plain();
    a[cpFont] = 1;
    b[cpFont] = 2;
    EXPECT_TRUE(CharFormatsEqual(a, b));
    IntersectCharFormats(a, b);
    EXPECT_EQ(a[cpFont], 1);  // the first format's font is kept
    b[cpFont] = 3;
    EXPECT_FALSE(CharFormatsEqual(a, b));
    // The first record still holds font 1 and the second now has 3, another face, so no common
    // font is left.
    IntersectCharFormats(a, b);
    EXPECT_EQ(a[cpFont], kUndefined);
    // An undefined font is never of a face group, but two undefined values are equal.
    b[cpFont] = kUndefined;
    EXPECT_TRUE(CharFormatsEqual(a, b));
    TCharFormatRec c = Plain(), d = Plain();
    c[cpFont] = 2;
    d[cpFont] = 1;
    d[cpItalic] = 1;
    // Takes out of the first record what the second has as well. Fonts 2 and 1 differ as numbers
    // but share a face, so the font goes too.
    RemoveEqualCharProps(c, d);
    EXPECT_EQ(c[cpFont], kUndefined);
    EXPECT_EQ(c[cpItalic], 0);  // differs: kept
    EXPECT_EQ(c[cpSize], kUndefined);
}

TEST(CharFormatOps, FillOverlayAndClear) {
    TCharFormatRec f;
    ClearCharFormat(f);
    EXPECT_TRUE(IsCharFormatClear(f));
    f[cpBold] = 1;
    EXPECT_FALSE(IsCharFormatClear(f));
    TCharFormatRec filled = f;
    // Filling puts the defaults under the record, and overlaying below puts the record over the
    // defaults. Both must end in the same format, which the last check compares.
    FillUndefinedCharFormat(filled, DefaultCharFormat);
    EXPECT_EQ(filled[cpBold], 1);
    EXPECT_EQ(filled[cpSize], 24);
    TCharFormatRec base = DefaultCharFormat;
    OverlayCharFormat(base, f);
    EXPECT_EQ(base[cpBold], 1);
    EXPECT_EQ(base[cpSize], 24);
    EXPECT_TRUE(CharFormatsEqual(base, filled));
}

TEST(ParFormatOps, ClearIsAByteComparison) {
    TParFormatRec f = UndefinedParFormat;
    EXPECT_TRUE(IsParFormatClear(f));
    f.AutoList = 0;  // nil list: defined, so the record is not clear
    EXPECT_FALSE(IsParFormatClear(f));
    EXPECT_FALSE(ParFormatsEqual(f, UndefinedParFormat));
}

TEST(ParFormatOps, RemoveEqualTreatsIndentsAndSpacingAsPairs) {
    struct Case {
        int16_t first, left, otherFirst, otherLeft;
        bool firstUndefined, leftUndefined;
    };
    // A first-line indent goes alone only where both are 0. In the third case the first-line
    // indents are equal at -360, yet the left indents 360 and 720 differ, so both stay. In the
    // last one the left indents agree, but 200 against 0 keeps the pair.
    const Case cases[] = {
        {0, 360, 0, 720, true, false},       // both first-line indents 0: only FirstIndent goes
        {-360, 720, -360, 720, true, true},  // the pair equal: both go
        {-360, 360, -360, 720, false, false},  // a first-line indent of its own stays with its left indent
        {200, 720, 0, 720, false, false},
    };
    for (const Case& c : cases) {
        // Both records start as the same defaults, so the indents are the one thing that can
        // differ.
        TParFormatRec f = DefaultParFormat, other = DefaultParFormat;
        f.FirstIndent = c.first;
        f.LeftIndent = c.left;
        other.FirstIndent = c.otherFirst;
        other.LeftIndent = c.otherLeft;
        RemoveEqualParProps(f, other);
        EXPECT_EQ(IsParPropUndefined(f, 0), c.firstUndefined) << c.first << "/" << c.left;
        EXPECT_EQ(IsParPropUndefined(f, 1), c.leftUndefined) << c.first << "/" << c.left;
    }
    TParFormatRec f = DefaultParFormat, other = DefaultParFormat;
    // Only the spacing differs, 360 against 240. The multiple is 1 in both but must stay, because
    // the spacing number cannot be read without it.
    f.LineSpacing = 360;
    f.Alignment = 3;
    RemoveEqualParProps(f, other);
    EXPECT_EQ(f.LineSpacing, 360);  // the pair differs: both stay
    EXPECT_EQ(f.LineSpacingMultiple, 1);
    EXPECT_EQ(f.Alignment, 3);
    EXPECT_TRUE(IsParPropUndefined(f, 4));   // right indent equal
    EXPECT_TRUE(IsParPropUndefined(f, 23));  // back colour equal
}

TEST(ParFormatOps, FillOverlayIntersect) {
    TParFormatRec pending = UndefinedParFormat;
    pending.Alignment = 1;
    pending.SpaceAfter = 120;
    TParFormatRec f = DefaultParFormat;
    OverlayParFormat(f, pending);
    EXPECT_EQ(f.Alignment, 1);
    EXPECT_EQ(f.SpaceAfter, 120);
    EXPECT_EQ(f.LineSpacing, 240);
    TParFormatRec g = pending;
    FillUndefinedParFormat(g, DefaultParFormat);
    EXPECT_TRUE(ParFormatsEqual(f, g));
    // Alignment (index 5) and space after (index 12) differ from the defaults and become
    // undefined. The line spacing of 240 came from the defaults, so it survives.
    IntersectParFormats(g, DefaultParFormat);
    EXPECT_TRUE(IsParPropUndefined(g, 5));
    EXPECT_TRUE(IsParPropUndefined(g, 12));
    EXPECT_EQ(g.LineSpacing, 240);
}

TEST(ParFormatOps, LineSpacingRules) {
    struct Case {
        int16_t spacing, multiple;
        TLineSpacingRule rule;
        int32_t value;
    };
    // The multiple flag is looked at first: with 1 the spacing counts in 240ths of a line, so 360
    // is 360/240 = 1.5 lines. With 0 the sign decides, negative for exactly and positive for at
    // least, and the value comes back without its sign.
    const Case cases[] = {
        {360, 1, TLineSpacingRule::Multiple, 360},  // one and a half lines
        {-360, 0, TLineSpacingRule::Exactly, 360},  // exactly 18 pt
        {360, 0, TLineSpacingRule::AtLeast, 360},   // at least 18 pt
        {240, 1, TLineSpacingRule::Multiple, 240},
    };
    for (const Case& c : cases) {
        TParFormatRec f = DefaultParFormat;
        f.LineSpacing = c.spacing;
        f.LineSpacingMultiple = c.multiple;
        const TLineSpacing s = GetLineSpacing(f);
        EXPECT_EQ(s.rule, c.rule) << c.spacing << "/" << c.multiple;
        EXPECT_EQ(s.value, c.value) << c.spacing << "/" << c.multiple;
    }
    // −360 twips exactly is 18 points.
    TParFormatRec f = DefaultParFormat;
    f.LineSpacing = -360;
    f.LineSpacingMultiple = 0;
    // A point has 20 twips, so 360 / 20 = 18.
    EXPECT_EQ(GetLineSpacing(f).value / 20, 18);
}
