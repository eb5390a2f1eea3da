// Formats described in words, with a fake of the font, colour, tab, border and list managers.
#include <gtest/gtest.h>

#include <string>

#include "foundation/numbers/DescribeFormatting.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/numbers/Units.h"

namespace {

// Compares the wording for character and paragraph formats with literal text. The tests set a few
// properties in a format that is otherwise undefined and pass it to DescribeFormatting, which asks
// the fake for the names and tables that a property refers to by number. An undefined property
// adds nothing unless a flag asks for defaults; that is different from zero, which often reads as
// a negative such as "not bold". Lengths depend on the unit in the global options, so the fixture
// sets it before each test.
constexpr int32_t U = kUndefined;

// Stands in for the document's tables with fixed answers. The numbers the tests use must match the
// cases here: tab tables 3 and 5, border set 5, lists 10 to 12. Other numbers act as entries that
// don't exist or are empty.
class TFakeNames : public TFormatNames {
public:
    TFakeNames() {
        for (int i = 0; i < kCharPropCount; ++i) default_[i] = 0;
        default_[cpSize] = 24;
        default_[cpColor] = static_cast<int32_t>(kAutoColor);
    }
    std::string FontName(int32_t font) const override {
        return font == 0 ? "Times New Roman" : font == 1 ? "Arial" : "Font" + std::to_string(font);
    }
    // Blue is in the high byte and red in the low one, so 0x800000 is dark blue and 0x00FFFF
    // yellow. The capitals matter: the expected texts show font and highlight colours in lower
    // case, but border and shading colours as returned here.
    std::string ColorName(TColorRef color) const override {
        switch (color) {
            case 0x000000: return "Black";
            case 0x800000: return "Dark Blue";
            case 0x00FFFF: return "Yellow";
            case kAutoColor: return "Auto";
            default: return "RGB";
        }
    }
    const TCharFormatRec& DefaultCharFormat() const override { return default_; }
    // Each stop is a position in twips, 1440 to the inch, and a kind: 0 left, 1 centered, 3
    // decimal. Kind 9 is there to test an unknown one.
    std::vector<TTabStopDesc> TabStops(int32_t tabTable) const override {
        if (tabTable == 3) return {{1440, 0}, {2880, 1}, {4320, 3}};
        if (tabTable == 5) return {{720, 9}};
        return {};
    }
    // Fills the left side alone, 15 twips or 0.75 pt wide, and returns true. The other four
    // entries stay as the caller passed them, and the tests expect those to read as "no border".
    bool Borders(int32_t borderSet, TBorderDesc (&borders)[5]) const override {
        if (borderSet != 5) return false;
        borders[0] = {true, 15, 0x000000};
        return true;
    }
    TListKind ListKind(int32_t list) const override {
        switch (list) {
            case 10: return lkBulleted;
            case 11: return lkNumbered;
            case 12: return lkOutline;
            default: return lkNone;
        }
    }

private:
    TCharFormatRec default_;
};

TCharFormatRec UndefinedChar() {
    TCharFormatRec f;
    for (int i = 0; i < kCharPropCount; ++i) f[i] = U;
    return f;
}

TParFormatRec UndefinedPar() {
    TParFormatRec f;
    for (int i = 0; i < kParPropCount; ++i) SetParPropUndefined(f, i);
    return f;
}

// Lengths in inches unless a test says otherwise; the setting is restored afterwards.
class FormatDescription : public testing::Test {
protected:
    void SetUp() override {
        Options().measurementUnit = muInches;
    }

    std::string Char(const TCharFormatRec& f, int flags = 0) {
        return ::DescribeFormatting(&f, nullptr, "; ", flags, names_);
    }
    std::string Par(const TParFormatRec& f, int flags = 0) {
        return ::DescribeFormatting(nullptr, &f, "; ", flags, names_);
    }

    TFakeNames names_;

private:
    // Built with the fixture, before SetUp changes the unit, and destroyed after the test body, so
    // a test may change the unit again.
    TOptionsScope options_;
};

TEST_F(FormatDescription, NothingDefinedSaysNothing) {
    const TCharFormatRec cf = UndefinedChar();
    const TParFormatRec pf = UndefinedPar();
    EXPECT_EQ(::DescribeFormatting(&cf, &pf, ", ", dfNegativeStates, names_), "");
    EXPECT_EQ(::DescribeFormatting(nullptr, nullptr, ", ", 0, names_), "");
}

TEST_F(FormatDescription, DefaultFontAndSize) {
    // The flag fills both gaps from DefaultCharFormat: font 0 and size 24 in half points, or 12
    // pt. Below, a defined size of 21 wins and the font alone comes from the default.
    EXPECT_EQ(Char(UndefinedChar(), dfDefaultFontAndSize), "font: Times New Roman; font size: 12 pt");
    TCharFormatRec cf = UndefinedChar();
    cf[cpSize] = 21;
    EXPECT_EQ(Char(cf, dfDefaultFontAndSize), "font: Times New Roman; font size: 10.5 pt");
}

TEST_F(FormatDescription, CharacterPropertiesInOrder) {
    TCharFormatRec cf = UndefinedChar();
    cf[cpFont] = 1;
    cf[cpSize] = 21;
    cf[cpBold] = 1;
    cf[cpItalic] = 0;
    cf[cpUnderline] = 3;
    cf[cpUnderlineColor] = 0x800000;
    cf[cpCharStyle] = 5;
    cf[cpSmallCaps] = 1;
    cf[cpAllCaps] = 0;
    cf[cpColor] = 0x800000;
    cf[cpHighlight] = static_cast<int32_t>(kAnyColor);
    cf[cpVertPos] = 1;
    cf[cpScale] = 100;
    // Spacing is in twips, 20 to the point, so 30 is 1.5 pt; the offset below is in whole points
    // and its sign picks up or down.
    cf[cpSpacing] = 30;
    cf[cpOffset] = -3;
    cf[cpKerning] = 24;
    cf[cpLanguage] = 1033;
    EXPECT_EQ(::DescribeFormatting(&cf, nullptr, ", ", 0, names_),
              "font: Arial, font size: 10.5 pt, bold, not italic, double underline, underline color: dark blue, "
              "small caps, no all caps, font color: dark blue, highlight color: (Any), superscript, "
              "no character scaling, character spacing: 1.5 pt, vertical offset down: 3 pt, "
              "kerning: 12 pt and greater");
}

TEST_F(FormatDescription, StrikeAndDoubleStrike) {
    struct TCase {
        // "not strike" appears for a defined zero when negative states are asked for, or when
        // double strike is a defined zero too. With both zero and no flag, the one phrase covers
        // both; the flag gives each its own.
        int32_t strike, doubleStrike;
        int flags;
        const char* text;
    };
    const TCase cases[] = {
        {1, U, 0, "strike"},
        {0, U, 0, ""},
        {0, U, dfNegativeStates, "not strike"},
        {0, 0, 0, "not strike"},
        {0, 0, dfNegativeStates, "not strike; not double strike"},
        {0, 1, 0, "double strike"},
        {0, 1, dfNegativeStates, "not strike; double strike"},
        {U, 0, dfNegativeStates, "not double strike"},
        {1, 1, 0, "strike; double strike"},
    };
    for (const TCase& c : cases) {
        TCharFormatRec cf = UndefinedChar();
        cf[cpStrike] = c.strike;
        cf[cpDoubleStrike] = c.doubleStrike;
        EXPECT_EQ(Char(cf, c.flags), c.text) << c.strike << " " << c.doubleStrike << " " << c.flags;
    }
}

TEST_F(FormatDescription, SingleCharacterProperties) {
    struct TCase {
        int prop;
        int32_t value;
        const char* text;
    };
    // Spacing is rounded to a tenth of a point: 27 twips is 1.35, shown as 1.4. Kerning is cut to
    // whole points: 21 half points is 10.5, shown as 10. A character style and a language have no
    // text.
    const TCase cases[] = {
        {cpBold, 0, "not bold"},
        {cpItalic, 1, "italic"},
        {cpUnderline, 0, "not underline"},
        {cpUnderline, 55, "thick long dash underline"},
        {cpUnderline, 5, ""},  // no such style
        {cpShadow, 1, "shadow"},
        {cpOutline, 0, "no outline"},
        {cpEmboss, 1, "emboss"},
        {cpEngrave, 0, "no engrave"},
        {cpColor, static_cast<int32_t>(kAutoColor), "font color: auto"},
        {cpHighlight, static_cast<int32_t>(kAutoColor), "highlight color: (None)"},
        {cpHighlight, 0x00FFFF, "highlight color: yellow"},
        {cpVertPos, 0, "no scripts"},
        {cpVertPos, 2, "subscript"},
        {cpScale, 150, "character scale: 150%"},
        {cpSpacing, 0, "normal character spacing"},
        {cpSpacing, -20, "character spacing: -1 pt"},
        {cpSpacing, 27, "character spacing: 1.4 pt"},
        {cpOffset, 0, "no vertical offset"},
        {cpOffset, 4, "vertical offset up: 4 pt"},
        {cpKerning, 0, "no kerning"},
        {cpKerning, 21, "kerning: 10 pt and greater"},
        {cpCharStyle, 3, ""},
        {cpLanguage, 1033, ""},
    };
    for (const TCase& c : cases) {
        TCharFormatRec cf = UndefinedChar();
        cf[c.prop] = c.value;
        EXPECT_EQ(Char(cf), c.text) << c.prop << " = " << c.value;
    }
}

TEST_F(FormatDescription, ColorNumbersAndNoBreakSpaces) {
    TCharFormatRec cf = UndefinedChar();
    cf[cpFont] = 0;
    cf[cpSize] = 24;
    cf[cpColor] = 0x800000;
    cf[cpHighlight] = static_cast<int32_t>(kAutoColor);
    // The colour number, 0x800000 in decimal, stands between two \023 characters before the name;
    // a highlight of none gets no number. No-break spaces go inside values, while those after
    // colons and semicolons stay plain. The literal is broken before "blue" because b is a
    // hexadecimal digit and would join the \xA0 escape.
    EXPECT_EQ(Char(cf, dfColorNumbers | dfNoBreakSpaces),
              std::string("font: Times\xA0New\xA0Roman; font size: 12\xA0pt; font color: \023") + "8388608" +
                  "\023 dark\xA0" "blue; highlight color: (None)");
    EXPECT_EQ(Char(cf, dfColorNumbers),
              std::string("font: Times New Roman; font size: 12 pt; font color: \023") + "8388608" +
                  "\023 dark blue; highlight color: (None)");
}

TEST_F(FormatDescription, Indents) {
    struct TCase {
        int32_t first, left, right;
        const char* text;
    };
    // With a negative first-line value the left indent is given for the first line: 1440 - 360 =
    // 1080 twips, or 0.75". With a positive one it stays as stored, 720 or 0.5".
    const TCase cases[] = {
        {-360, 1440, U, "first line outdent: 0.25\"; left indent: 0.75\""},
        {360, 720, U, "first line indent: 0.25\"; left indent: 0.5\""},
        {0, U, U, "no first line indent/outdent"},
        {U, 720, 1440, "left indent: 0.5\"; right indent: 1\""},
    };
    for (const TCase& c : cases) {
        TParFormatRec pf = UndefinedPar();
        // Property 0 is the first-line indent, 1 the left and 4 the right.
        SetParProp(pf, 0, c.first);
        SetParProp(pf, 1, c.left);
        SetParProp(pf, 4, c.right);
        EXPECT_EQ(Par(pf), c.text) << c.first << " " << c.left;
    }
}

TEST_F(FormatDescription, LineSpacing) {
    struct TCase {
        int32_t spacing, multiple;
        const char* text;
    };
    // With multiple 1 the spacing is in 240ths of a line: 300 / 240 = 1.25. With 0 it is in twips,
    // and the sign chooses the rule: -360 is exactly 18 pt, 360 at least 18 pt. Zero reads as
    // exact.
    const TCase cases[] = {
        {240, 1, "single line spacing"},
        {360, 1, "1.5 lines spacing"},
        {480, 1, "double line spacing"},
        {300, 1, "single line spacing multiple: 1.25"},
        {-360, 0, "line spacing exactly: 18 pt"},
        {360, 0, "line spacing at least: 18 pt"},
        {270, 0, "line spacing at least: 13.5 pt"},
        {0, 0, "line spacing exactly: 0 pt"},
        {360, U, ""},  // the pair is described only when both are defined
        {U, 1, ""},
    };
    for (const TCase& c : cases) {
        TParFormatRec pf = UndefinedPar();
        SetParProp(pf, 2, c.spacing);
        SetParProp(pf, 3, c.multiple);
        EXPECT_EQ(Par(pf), c.text) << c.spacing << " " << c.multiple;
    }
}

TEST_F(FormatDescription, SingleParagraphProperties) {
    struct TCase {
        int prop;
        int32_t value;
        const char* text;
    };
    // An alignment of 7 reads as justified, like 3. Outline levels are stored from 0, so 8 prints
    // 9, and 9 means body text. A spacing before of -20 means automatic, not -1 pt. An outline
    // list without a defined level gets level 1. Border set 6 is refused by the fake and reads the
    // same as none.
    const TCase cases[] = {
        {5, 0, "left alignment"},
        {5, 1, "centered alignment"},
        {5, 2, "right alignment"},
        {5, 3, "justified alignment"},
        {5, 7, "justified alignment"},
        {6, 1, "keep with next paragraph"},
        {6, 0, "do not keep with next paragraph"},
        {7, 1, "keep paragraph lines together"},
        {7, 0, "do not keep paragraph lines together"},
        {8, 1, "page break before"},
        {8, 0, "no page break before"},
        {9, 1, "widow/orphan control"},
        {9, 0, "no widow/orphan control"},
        {10, 1, "do not hyphenate"},
        {10, 0, "\"do not hyphenate\" turned off"},
        {11, -20, "spacing before: Auto"},
        {11, 120, "spacing before: 6 pt"},
        {12, 0, "spacing after: 0 pt"},
        {13, 1, "don't add space between paragraphs of the same style"},
        {13, 0, "\"don't add space between paragraphs of the same style\" turned off"},
        {14, 1, "suppress line numbers"},
        {14, 0, "don't suppress line numbers"},
        {15, 4, ""},
        {16, 9, "outline level: body text"},
        {16, 0, "outline level: 1"},
        {16, 8, "outline level: 9"},
        {17, 3, "tab stops: 1\", 2\" centered, 3\" decimal"},
        {17, 5, "tab stops: 0.5\""},  // an unknown kind reads as a left tab
        {17, 0, ""},
        {17, 4, ""},
        {18, 10, "simple bulleted list"},
        {18, 11, "simple numbered list"},
        {18, 12, "outline list (level 1)"},
        {18, 0, ""},
        {18, 99, ""},  // a list that no longer exists
        {19, 2, ""},
        {20, 1, ""},
        {21, 1, ""},
        {22, 0, "no paragraph borders"},
        {22, 6, "no paragraph borders"},
        {22, 5, "paragraph borders: left - 0.75 pt Black, top - no border, right - no border, bottom - no border, "
                "inside - no border"},
        {23, static_cast<int32_t>(kAutoColor), "no paragraph shading"},
        {23, 0x00FFFF, "paragraph shading: Yellow"},
    };
    for (const TCase& c : cases) {
        TParFormatRec pf = UndefinedPar();
        SetParProp(pf, c.prop, c.value);
        EXPECT_EQ(Par(pf), c.text) << c.prop << " = " << c.value;
    }
}

TEST_F(FormatDescription, NegativeStatesOfTabs) {
    TParFormatRec pf = UndefinedPar();
    SetParProp(pf, 17, 0);
    EXPECT_EQ(Par(pf, dfNegativeStates), "no tab stops");
    SetParProp(pf, 17, 4);  // a table without stops
    EXPECT_EQ(Par(pf, dfNegativeStates), "no tab stops");
}

TEST_F(FormatDescription, OutlineListLevel) {
    TParFormatRec pf = UndefinedPar();
    SetParProp(pf, 18, 12);
    // Levels count from 0, so 2 prints as level 3.
    SetParProp(pf, 19, 2);
    EXPECT_EQ(Par(pf), "outline list (level 3)");
}

TEST_F(FormatDescription, NoBreakSpacesInLengthsAndBorders) {
    // Replaces the inches that SetUp chose; 1440 twips are one inch, or 2.54 cm.
    Options().measurementUnit = muCentimeters;
    TParFormatRec pf = UndefinedPar();
    SetParProp(pf, 1, 1440);
    SetParProp(pf, 22, 5);
    EXPECT_EQ(Par(pf, dfNoBreakSpaces),
              "left indent: 2.54\xA0" "cm; paragraph borders: left - 0.75\xA0pt\xA0" "Black, top - no border, "
              "right - no border, bottom - no border, inside - no border");
    EXPECT_EQ(Par(pf, dfNoBreakSpaces | dfColorNumbers),
              std::string("left indent: 2.54\xA0" "cm; paragraph borders: left - 0.75\xA0pt\xA0\023") + "0" +
                  "\023 Black, top - no border, right - no border, bottom - no border, inside - no border");
}

TEST_F(FormatDescription, CharacterThenParagraphWithOneSeparator) {
    TCharFormatRec cf = UndefinedChar();
    cf[cpBold] = 1;
    TParFormatRec pf = UndefinedPar();
    SetParProp(pf, 5, 1);
    SetParProp(pf, 11, -20);
    EXPECT_EQ(::DescribeFormatting(&cf, &pf, " | ", 0, names_), "bold | centered alignment | spacing before: Auto");
}

}  // namespace
