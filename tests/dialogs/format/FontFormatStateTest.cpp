// The font dialog's change rules on its working record: exclusions, the white swap of emboss and
// engrave, spacing and kerning proposals, and undefined (mixed) properties handed back undefined.
#include <gtest/gtest.h>

#include <functional>

#include "dialogs/format/FontFormatState.h"
#include "document/formatting/FormatOps.h"

namespace fontformatstatetest {

namespace {

// Colours are COLORREF values with red in the lowest byte, so 0x0000FF is red, not blue.
constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kWhite = 0xFFFFFF;

// A record with no property mixed: everything 0 except size 24 half-points (12 pt), automatic
// colour and a language. The automatic colour is what the emboss and engrave rules start from, and
// the language is set so that its absence from the result can be seen.
TFontFormatState Plain(uint8_t options = 0) {
    TFontFormatState s;
    for (int i = 0; i < kCharPropCount; ++i) s.rec[i] = 0;
    s.rec[cpSize] = 24;
    s.rec[cpColor] = kAutoColorValue;
    s.rec[cpLanguage] = 1033;
    s.options = options;
    return s;
}

}  // namespace

// Every case takes a fresh plain state, applies setUp and then change, and compares a single
// property of Result(). Side effects on other properties therefore need a case of their own, as
// with emboss changing the colour and clearing outline.
TEST(FontFormatState, ChangeRulesGiveTheRecordTheDialogHandsBack) {
    struct Case {
        const char* name;
        uint8_t options;
        std::function<void(TFontFormatState&)> setUp;   // the record before the change
        std::function<void(TFontFormatState&)> change;  // what the user did
        int prop;
        int32_t expected;
    };
    const auto none = [](TFontFormatState&) {};
    // The units differ by property. Spacing is in twentieths of a point: 1 pt is 20, and -150
    // hundredths, or -1.5 pt, is -30. The offset is in whole points, so Lower gives -3. Size and
    // kerning are in half-points: 10.5 pt is 21, 10.7 pt is 21.4 and rounds to 21, 10.8 pt is 21.6
    // and rounds to 22.
    const Case cases[] = {
        {"emboss on automatic text turns it white", 0, none, [](auto& s) { s.SetCheck(cpEmboss, tsChecked); }, cpColor,
         kWhite},
        {"unchecking emboss turns white back to automatic", 0, [](auto& s) { s.SetCheck(cpEmboss, tsChecked); },
         [](auto& s) { s.SetCheck(cpEmboss, tsUnchecked); }, cpColor, kAutoColorValue},
        {"emboss keeps red text red", 0, [](auto& s) { s.rec[cpColor] = kRed; },
         [](auto& s) { s.SetCheck(cpEmboss, tsChecked); }, cpColor, kRed},
        {"engrave turns automatic text white too", 0, none, [](auto& s) { s.SetCheck(cpEngrave, tsChecked); }, cpColor,
         kWhite},
        {"engrave clears emboss", 0, [](auto& s) { s.SetCheck(cpEmboss, tsChecked); },
         [](auto& s) { s.SetCheck(cpEngrave, tsChecked); }, cpEmboss, 0},
        {"shadow clears emboss", 0, [](auto& s) { s.SetCheck(cpEmboss, tsChecked); },
         [](auto& s) { s.SetCheck(cpShadow, tsChecked); }, cpEmboss, 0},
        {"shadow on white text makes it automatic", 0, [](auto& s) { s.rec[cpColor] = kWhite; },
         [](auto& s) { s.SetCheck(cpShadow, tsChecked); }, cpColor, kAutoColorValue},
        {"emboss clears outline", 0, [](auto& s) { s.rec[cpOutline] = 1; },
         [](auto& s) { s.SetCheck(cpEmboss, tsChecked); }, cpOutline, 0},
        {"double strikeout clears strikeout", 0, [](auto& s) { s.rec[cpStrike] = 1; },
         [](auto& s) { s.SetCheck(cpDoubleStrike, tsChecked); }, cpStrike, 0},
        {"small caps clears all caps", 0, [](auto& s) { s.rec[cpAllCaps] = 1; },
         [](auto& s) { s.SetCheck(cpSmallCaps, tsChecked); }, cpAllCaps, 0},
        {"unchecking small caps leaves a mixed all caps alone", 0, [](auto& s) { s.rec[cpAllCaps] = kUndefined; },
         [](auto& s) { s.SetCheck(cpSmallCaps, tsUnchecked); }, cpAllCaps, kUndefined},
        {"three-state: unchecking small caps clears all caps", kFontDlgThreeState,
         [](auto& s) { s.rec[cpAllCaps] = kUndefined; }, [](auto& s) { s.SetCheck(cpSmallCaps, tsUnchecked); },
         cpAllCaps, 0},
        {"three-state: graying all caps grays small caps", kFontDlgThreeState, none,
         [](auto& s) { s.SetCheck(cpAllCaps, tsGrayed); }, cpSmallCaps, kUndefined},
        {"subscript stores 2", 0, none, [](auto& s) { s.SetScriptCheck(2, tsChecked); }, cpVertPos, 2},
        {"graying superscript makes the script undefined", 0, [](auto& s) { s.rec[cpVertPos] = 2; },
         [](auto& s) { s.SetScriptCheck(1, tsGrayed); }, cpVertPos, kUndefined},
        {"Expanded on normal spacing gives 1 pt", 0, none, [](auto& s) { s.ChooseSpacing(skExpanded); }, cpSpacing, 20},
        {"Expanded on mixed spacing gives 1 pt", 0, [](auto& s) { s.rec[cpSpacing] = kUndefined; },
         [](auto& s) { s.ChooseSpacing(skExpanded); }, cpSpacing, 20},
        {"Compressed after Expanded 2 pt gives -2 pt", 0, [](auto& s) { s.rec[cpSpacing] = 40; },
         [](auto& s) { s.ChooseSpacing(skCompressed); }, cpSpacing, -40},
        {"the spacing edit in hundredths of a point", 0, none, [](auto& s) { s.SetSpacingHundredthsPt(-150); },
         cpSpacing, -30},
        {"Lower on normal position gives -3 pt", 0, none, [](auto& s) { s.ChoosePosition(skCompressed); }, cpOffset,
         -3},
        {"kerning on 12 pt text proposes 12 pt", 0, none, [](auto& s) { s.SetKerningCheck(tsChecked); }, cpKerning, 24},
        {"kerning on a mixed size proposes 10 pt", 0, [](auto& s) { s.rec[cpSize] = kUndefined; },
         [](auto& s) { s.SetKerningCheck(tsChecked); }, cpKerning, 20},
        {"the kerning edit rounds to half-points", 0, none, [](auto& s) { s.SetKerningTenths(108); }, cpKerning, 22},
        {"size 10.5 pt is 21 half-points", 0, none, [](auto& s) { s.SetSizeTenths(105); }, cpSize, 21},
        {"size 10.7 pt rounds to 10.5", 0, none, [](auto& s) { s.SetSizeTenths(107); }, cpSize, 21},
        {"an emptied size edit keeps the size", 0, none, [](auto& s) { s.SetSizeTenths(std::nullopt); }, cpSize, 24},
        {"three-state: an emptied size edit leaves it undefined", kFontDlgThreeState, none,
         [](auto& s) { s.SetSizeTenths(std::nullopt); }, cpSize, kUndefined},
        {"Clear on the colour makes it undefined", kFontDlgThreeState, none, [](auto& s) { s.Clear(cpColor); }, cpColor,
         kUndefined},
        {"a mixed size is handed back undefined", 0, [](auto& s) { s.rec[cpSize] = kUndefined; },
         [](auto& s) { s.SetCheck(cpBold, tsChecked); }, cpSize, kUndefined},
        {"the language is never handed back", 0, none, [](auto& s) { s.SetCheck(cpItalic, tsChecked); }, cpLanguage,
         kUndefined},
    };
    for (const Case& c : cases) {
        TFontFormatState s = Plain(c.options);
        c.setUp(s);
        c.change(s);
        // Result() is read rather than rec because the two can differ: the language stays 1033 in
        // the working record's setup but is handed back undefined.
        EXPECT_EQ(s.Result()[c.prop], c.expected) << c.name;
    }
}

// The font is held twice, as a record property and as a name, and Clear has to reset both; a name
// left behind would contradict the undefined property.
TEST(FontFormatState, ClearingTheFontEmptiesItsName) {
    TFontFormatState s = Plain(kFontDlgThreeState);
    s.fontName = L"Arial";
    s.Clear(cpFont);
    EXPECT_EQ(s.rec[cpFont], kUndefined);
    EXPECT_EQ(s.fontName, L"");
}

// Reads one record through the functions that fill the controls. An empty optional means an empty
// edit, tsGrayed a mixed check box, and -1 no kind chosen.
TEST(FontFormatState, ControlsShowUndefinedAsEmptyOrGrayed) {
    TCharFormatRec rec = Plain().rec;
    rec[cpSize] = kUndefined;
    rec[cpBold] = kUndefined;
    rec[cpVertPos] = 2;
    rec[cpSpacing] = -40;
    rec[cpKerning] = 0;
    EXPECT_EQ(SizeEditTenths(rec), std::nullopt);
    // The size is undefined here, so the proposal falls back to 10 pt, given as 100 tenths.
    EXPECT_EQ(KerningProposalTenths(rec), 100);
    EXPECT_EQ(CheckStateOf(rec[cpBold]), tsGrayed);
    // The second argument is the stored value that counts as checked. Both script boxes read the
    // same property, so with 2 stored the box for 1 is unchecked and the box for 2 is checked.
    EXPECT_EQ(CheckStateOf(rec[cpVertPos], 1), tsUnchecked);  // superscript
    EXPECT_EQ(CheckStateOf(rec[cpVertPos], 2), tsChecked);    // subscript
    EXPECT_EQ(ShiftKindOf(rec[cpSpacing]), skCompressed);
    // Twentieths of a point become hundredths: -40 is -2 pt, shown as -200.
    EXPECT_EQ(SpacingEditHundredthsPt(rec), -200);
    // Kerning 0 means kerning is off, so the edit is empty instead of showing 0.
    EXPECT_EQ(KerningEditTenths(rec), std::nullopt);
    EXPECT_EQ(ShiftKindOf(kUndefined), -1);

    rec[cpSize] = 21;
    rec[cpKerning] = 24;
    // Half-points become tenths of a point by a factor of 5: 21 gives 105 and 24 gives 120.
    EXPECT_EQ(SizeEditTenths(rec), 105);
    EXPECT_EQ(KerningEditTenths(rec), 120);
}

TEST(FontFormatState, UnderlineListKeepsItsOrderAndColourFollowsTheStyle) {
    // Stored style numbers are not list positions: style 2 sits at index 1 and style 43 at the
    // last index. A mixed style and a number the list does not hold, such as 5, both give -1.
    EXPECT_EQ(UnderlineListIndex(0), 0);
    EXPECT_EQ(UnderlineListIndex(2), 1);  // word before single
    EXPECT_EQ(UnderlineListIndex(43), kUnderlineListCount - 1);
    EXPECT_EQ(UnderlineListIndex(kUndefined), -1);
    EXPECT_EQ(UnderlineListIndex(5), -1);
    TCharFormatRec rec = Plain().rec;
    // The plain record has no underline, so its colour is disabled. Three-state editing enables it
    // even then, and any other case needs an underline style, as set below.
    EXPECT_FALSE(UnderlineColorEnabled(rec, 0));
    EXPECT_TRUE(UnderlineColorEnabled(rec, kFontDlgThreeState));
    rec[cpUnderline] = 1;
    EXPECT_TRUE(UnderlineColorEnabled(rec, 0));
}

TEST(ReadyGuard, SuppressesChangesUntilEveryExitPath) {
    bool ready = true;
    try {
        TReadyGuard guard(ready);
        EXPECT_FALSE(ready);
        // Leaves the guard's scope by an exception. Because it is caught just below, the stack is
        // unwound and the guard's destructor runs, which must set the flag back to true.
        throw 1;
    } catch (int) {
    }
    EXPECT_TRUE(ready);
}

}  // namespace fontformatstatetest
