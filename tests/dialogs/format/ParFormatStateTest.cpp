// The paragraph dialog's change rules: the outdent rule with its range, "Auto" spacing, the line-spacing
// modes, and what the brush and the default template take.
#include <gtest/gtest.h>

#include "dialogs/format/ParFormatState.h"
#include "foundation/numbers/Units.h"

namespace parformatstatetest {

namespace {

// Drives TParFormatState directly, with no dialog window, and checks what lands in its record.
// Each test starts from Plain, which sets the properties to 0 and then gives line spacing 240 with
// the multiple flag 1, that is single spacing, so an undefined value seen later comes from the
// call under test. The tests change the record through the state's methods or SetParProp and read
// it back through Prop and the view functions. Indents and spacing are stored in twips, 1440 to
// the inch.
TParFormatState Plain() {
    TParFormatState s;
    for (int i = 0; i < kParPropCount; ++i) SetParProp(s.rec, i, 0);
    SetParProp(s.rec, ppLineSpacing, 240);
    SetParProp(s.rec, ppLineSpacingMultiple, 1);
    return s;
}

int32_t Prop(const TParFormatState& s, int prop) {
    return GetParProp(s.rec, prop);
}

}  // namespace

TEST(ParFormatState, LeftWithAnOutdentStoresTheFirstLinesPlaceAndReopensAsTyped) {
    const int32_t oneCm = HundredthsCmToTwips(100), twoCm = HundredthsCmToTwips(200);
    TParFormatState s = Plain();
    // Choosing the outdent without a width stores a default first; the 1 cm typed next replaces
    // it.
    s.ChooseFirstLine(flOutdent, std::nullopt);
    EXPECT_EQ(s.SetFirstLineValue(oneCm, flOutdent), flOutdent);
    s.SetLeft(twoCm);
    // The left edit means the place of the leftmost line, so the stored indent is the typed 2 cm
    // plus the 1 cm outdent. Reading back adds the negative first-line indent again: 3 - 1 = 2 cm.
    EXPECT_EQ(Prop(s, ppLeftIndent), twoCm + oneCm);
    EXPECT_EQ(Prop(s, ppFirstIndent), -oneCm);
    EXPECT_EQ(LeftShownTwips(s.rec), twoCm);
    EXPECT_EQ(FirstLineKindOf(s.rec), flOutdent);
    EXPECT_EQ(FirstLineEditTwips(s.rec), oneCm);
}

TEST(ParFormatState, FirstLineChoicesMoveTheLeftIndentBackAndForth) {
    TParFormatState s = Plain();
    SetParProp(s.rec, ppLeftIndent, 1000);
    // With no width given the outdent is 720 twips, and the left indent grows by the same amount,
    // 1000 + 720 = 1720, which keeps the outdented line at 1000.
    s.ChooseFirstLine(flOutdent, std::nullopt);
    EXPECT_EQ(Prop(s, ppFirstIndent), -720);
    EXPECT_EQ(Prop(s, ppLeftIndent), 1720);
    // Leaving the outdent gives its 720 twips back to the left indent; a positive first-line
    // indent does not move it.
    s.ChooseFirstLine(flIndent, 720);
    EXPECT_EQ(Prop(s, ppFirstIndent), 720);
    EXPECT_EQ(Prop(s, ppLeftIndent), 1000);
    // The returned kind is what the width amounts to: 0 turns an indent into none, and a width
    // given with kind -1 makes an indent.
    EXPECT_EQ(s.SetFirstLineValue(0, flIndent), flNone);
    EXPECT_EQ(s.SetFirstLineValue(300, -1), flIndent);
    EXPECT_EQ(Prop(s, ppLeftIndent), 1000);
}

TEST(ParFormatState, ClearingAnOutdentLeavesTheLeftIndentAtTheLeftmostLine) {
    TParFormatState s = Plain();
    SetParProp(s.rec, ppLeftIndent, 1440);
    SetParProp(s.rec, ppFirstIndent, -360);
    // The outdented line stood at 1440 - 360 = 1080, and that becomes the left indent once the
    // outdent is gone.
    s.Clear(ppFirstIndent, true);
    EXPECT_TRUE(IsParPropUndefined(s.rec, ppFirstIndent));
    EXPECT_EQ(Prop(s, ppLeftIndent), 1080);
    s.Clear(ppLineSpacingMultiple, false);  // the line-spacing list takes its value with it
    EXPECT_TRUE(IsParPropUndefined(s.rec, ppLineSpacing));
    EXPECT_EQ(LineSpacingViewOf(s.rec).item, -1);
}

// The left indent is a 16-bit field: with an outdent, the left edit's upper bound keeps it within 22 in.
TEST(ParFormatState, TheLeftRangeKeepsTheStoredIndentWithinItsLimit) {
    TParFormatState s = Plain();
    int32_t min = 0, max = 0;
    LeftRangeTwips(s.rec, min, max);
    EXPECT_EQ(min, -kIndentLimit);
    EXPECT_EQ(max, kIndentLimit);
    SetParProp(s.rec, ppFirstIndent, -kIndentLimit);
    LeftRangeTwips(s.rec, min, max);
    EXPECT_EQ(max, 0);
    // The upper bound is the limit less the outdent: 31680 - 1440 = 30240. Setting the left edit
    // to it adds the outdent back and stores exactly the limit.
    SetParProp(s.rec, ppFirstIndent, -1440);
    LeftRangeTwips(s.rec, min, max);
    s.SetLeft(max);
    EXPECT_EQ(Prop(s, ppLeftIndent), kIndentLimit);
    EXPECT_EQ(LeftShownTwips(s.rec), max);

    // The outdent's own edit and its default are held the same way.
    TParFormatState outdented = Plain();
    // Only 100 twips are left below the limit, so the default outdent of 720 is cut to 100. A
    // positive indent adds nothing to the left indent and may use the whole limit.
    SetParProp(outdented.rec, ppLeftIndent, kIndentLimit - 100);
    EXPECT_EQ(FirstLineMaxTwips(outdented.rec, true), 100);
    EXPECT_EQ(FirstLineMaxTwips(outdented.rec, false), kIndentLimit);
    outdented.ChooseFirstLine(flOutdent, std::nullopt);
    EXPECT_EQ(Prop(outdented, ppFirstIndent), -100);
    EXPECT_EQ(Prop(outdented, ppLeftIndent), kIndentLimit);
}

TEST(ParFormatState, SpacingBelowZeroIsAuto) {
    // Input is in hundredths of a point and the record holds twips: 600 is 6 pt, stored as 120,
    // and 158400 is 1584 pt, exactly the limit. How far below zero the input lies makes no
    // difference.
    struct Case {
        int32_t hundredthsPt;
        int32_t stored;
    } const cases[] = {{-50, kAutoSpacing}, {-100, kAutoSpacing},  {-5, kAutoSpacing}, {0, 0},
                       {600, 120},          {158400, kIndentLimit}};
    for (const Case& c : cases) {
        TParFormatState s = Plain();
        s.SetSpacing(ppSpaceBefore, c.hundredthsPt);
        EXPECT_EQ(Prop(s, ppSpaceBefore), c.stored) << c.hundredthsPt;
    }
}

TEST(ParFormatState, LineSpacingModesStoreAndReopen) {
    // Two properties hold the mode. With multiple 1 the spacing counts 240 to a line, so 1.15
    // lines are 276; with multiple 0 the sign decides, -280 being exactly 14 pt and 280 at least
    // 14 pt.
    struct Case {
        const char* name;
        int kind;       // chosen from the list first; -1 none
        int32_t value;  // then typed in the edit; -1 none
        bool linesMode;
        int32_t spacing, multiple;
        int shownItem;
        int32_t shownEdit;  // -1 empty
    } const cases[] = {
        {"Exactly 14 pt", lsExactly, 1400, false, -280, 0, lsExactly, 1400},
        {"At least 14 pt", lsAtLeast, 1400, false, 280, 0, lsAtLeast, 1400},
        {"Multiple 1.15", lsMultiple, 115, true, 276, 1, lsMultiple, 115},
        {"Double", lsDouble, -1, true, 480, 1, lsDouble, -1},
        {"1.00 lines reopens Single", lsMultiple, 100, true, 240, 1, lsSingle, -1},
        {"Exactly alone", lsExactly, -1, false, -240, 0, lsExactly, 1200},
    };
    for (const Case& c : cases) {
        TParFormatState s = Plain();
        if (c.kind >= 0) s.ChooseLineSpacing(static_cast<TLineSpacingKind>(c.kind));
        // The last argument tells "At least" from "Exactly", since both are typed in points and
        // differ only in the stored sign.
        if (c.value >= 0) s.SetLineSpacingValue(c.value, c.linesMode, c.kind == lsAtLeast);
        EXPECT_EQ(Prop(s, ppLineSpacing), c.spacing) << c.name;
        EXPECT_EQ(Prop(s, ppLineSpacingMultiple), c.multiple) << c.name;
        const TLineSpacingView view = LineSpacingViewOf(s.rec);
        EXPECT_EQ(view.item, c.shownItem) << c.name;
        EXPECT_EQ(view.linesMode, c.linesMode) << c.name;
        // An empty edit is mapped to -1 to fit the table, as for Double, whose list item already
        // says everything.
        EXPECT_EQ(view.edit.value_or(-1), c.shownEdit) << c.name;
    }
}

TEST(ParFormatState, BrushAndTemplateLeaveStyleListAndTableAlone) {
    TParFormatState s = Plain();
    SetParProp(s.rec, ppStyleIndex, 3);
    SetParProp(s.rec, ppOutlineLevel, 2);
    SetParProp(s.rec, ppAlignment, 2);
    SetParProp(s.rec, ppInTable, 1);
    const TParFormatRec copied = s.BrushCopy();
    EXPECT_TRUE(IsParPropUndefined(copied, ppStyleIndex));
    EXPECT_TRUE(IsParPropUndefined(copied, ppOutlineLevel));
    EXPECT_TRUE(IsParPropUndefined(copied, ppInTable));
    EXPECT_EQ(GetParProp(copied, ppAlignment), 2);
    // Unlike the brush copy, the template format keeps the outline level.
    const TParFormatRec forTemplate = s.DefaultTemplateFormat();
    EXPECT_EQ(GetParProp(forTemplate, ppOutlineLevel), 2);
    EXPECT_TRUE(IsParPropUndefined(forTemplate, ppStyleIndex));

    TParFormatState target = Plain();
    SetParProp(target.rec, ppStyleIndex, 7);
    SetParProp(target.rec, ppOutlineLevel, 9);
    // The brush is the raw record, not a BrushCopy, so it still carries style 3, outline level 2
    // and the table flag. PasteFrom itself has to pass over these, while alignment and space after
    // go through.
    TParFormatRec brush = s.rec;
    SetParProp(brush, ppSpaceAfter, 240);
    target.PasteFrom(brush);
    EXPECT_EQ(Prop(target, ppStyleIndex), 7);
    EXPECT_EQ(Prop(target, ppOutlineLevel), 9);
    EXPECT_EQ(Prop(target, ppInTable), 0);
    EXPECT_EQ(Prop(target, ppAlignment), 2);
    EXPECT_EQ(Prop(target, ppSpaceAfter), 240);
}

}  // namespace parformatstatetest
