// The paragraph dialog from its resource, driven by list choices and typed values: the outdent rule, "Auto"
// spacing, the line-spacing modes, and a left indent that the outdent would push past its limit refused.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/format/ClearMenu.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/format/RecordedBoxes.h"
#include "dialogs/format/ParFormatForm.h"
#include "foundation/OptionsScope.h"
#include "foundation/HelpTopics.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"

namespace parformatformtest {

namespace {

using D = TModalDriver;

// Refers to the recorder's own list, so the checks see the boxes of the dialog just run.
std::vector<std::string>& gBoxes = TRecordedBoxes::texts;

// Each property gets a defined value, so nothing opens blank. 240 with the multiple flag at 1 is
// single line spacing.
TParFormatRec Plain() {
    TParFormatRec rec{};
    for (int i = 0; i < kParPropCount; ++i) SetParProp(rec, i, 0);
    SetParProp(rec, ppLineSpacing, 240);
    SetParProp(rec, ppLineSpacingMultiple, 1);
    return rec;
}

class ParFormatFormTest : public ::testing::Test {
protected:
    // Indents below are typed in centimetres, 567 twips each after rounding; one test switches to
    // inches itself.
    void SetUp() override {
        Options().measurementUnit = muCentimeters;
        gBoxes.clear();
    }
    // The record is changed in place. The 0 passed on means no three-state editing, so the test of
    // "&Clear" makes its own call instead.
    bool Run(TParFormatRec& rec, std::vector<D::TStep> steps) {
        D driver("Paragraph Format", std::move(steps));
        const bool ok = ShowParFormatDialog(rec, 0, kHelpParFormat);
        EXPECT_TRUE(driver.Finished());
        return ok;
    }
    TOptionsScope options_;
    TRecordedBoxes boxes_;
};

}  // namespace

// Only the properties a row lists are compared.
TEST_F(ParFormatFormTest, ChoicesAndTypedValuesGiveTheRecordBack) {
    struct Case {
        const char* name;
        std::vector<D::TStep> steps;
        std::vector<std::pair<int, int32_t>> expected;  // property, value
    };
    // The left indent shown is the edge of the outdented first line, so the stored one adds the
    // outdent: 1134 + 567 = 1701, with -567 for the first line. Choosing "Outdent" alone brings
    // its default of 720. Points count 20 twips, so 14 pt is 280, stored negative for "Exactly"
    // and positive for "At least". A multiple counts 240 to the line: 1.15 x 240 = 276.
    const Case cases[] = {
        {"Left 2 cm with an outdent of 1 cm",
         {D::ChooseIn("FIBx", flOutdent), D::TypeInto("FIEdt", "1"), D::TypeInto("LIEdt", "2"), D::ClickOn("OK")},
         {{ppLeftIndent, 1701}, {ppFirstIndent, -567}}},
        {"Outdent alone",
         {D::ChooseIn("FIBx", flOutdent), D::ClickOn("OK")},
         {{ppFirstIndent, -720}, {ppLeftIndent, 720}}},
        {"Before -0.5 pt is Auto", {D::TypeInto("SBEdt", "-0.5"), D::ClickOn("OK")}, {{ppSpaceBefore, kAutoSpacing}}},
        {"Before typed as Auto", {D::TypeInto("SBEdt", "auto"), D::ClickOn("OK")}, {{ppSpaceBefore, kAutoSpacing}}},
        {"Exactly 14 pt",
         {D::ChooseIn("LSpBx", lsExactly), D::TypeInto("LSpEdt", "14"), D::ClickOn("OK")},
         {{ppLineSpacing, -280}, {ppLineSpacingMultiple, 0}}},
        {"At least 14 pt",
         {D::ChooseIn("LSpBx", lsAtLeast), D::TypeInto("LSpEdt", "14"), D::ClickOn("OK")},
         {{ppLineSpacing, 280}, {ppLineSpacingMultiple, 0}}},
        {"Multiple 1.15",
         {D::ChooseIn("LSpBx", lsMultiple), D::TypeInto("LSpEdt", "1.15"), D::ClickOn("OK")},
         {{ppLineSpacing, 276}, {ppLineSpacingMultiple, 1}}},
        {"Centered without space between same-style paragraphs",
         {D::ChooseIn("AlignBx", 1), D::ClickOn("Don't add space between paragraphs of the same st&yle"),
          D::ClickOn("OK")},
         {{ppAlignment, 1}, {ppContextualSpacing, 1}}},
    };
    for (const Case& c : cases) {
        // A new record for each row, so indents or spacing from one row cannot pass into the next.
        TParFormatRec rec = Plain();
        gBoxes.clear();
        EXPECT_TRUE(Run(rec, c.steps)) << c.name;
        for (const auto& [prop, value] : c.expected) EXPECT_EQ(GetParProp(rec, prop), value) << c.name << " " << prop;
        EXPECT_TRUE(gBoxes.empty()) << c.name;
    }
}

// The way back from the record to the controls: 1701 - 567 = 1134 is shown as 2 cm, the negative
// first indent as an outdent of 1 cm, and 276 / 240 as 1.15. The multiple flag comes from Plain.
TEST_F(ParFormatFormTest, ReopeningShowsWhatWasStored) {
    TParFormatRec rec = Plain();
    SetParProp(rec, ppLeftIndent, 1701);
    SetParProp(rec, ppFirstIndent, -567);
    SetParProp(rec, ppSpaceBefore, kAutoSpacing);
    SetParProp(rec, ppLineSpacing, 276);
    std::vector<std::string> texts;
    std::vector<LRESULT> items;
    // Texts and selections are copied out within the step, since the windows are gone once the
    // dialog closes.
    EXPECT_FALSE(Run(rec, {[&](HWND d) {
                               for (const char* name : {"LIEdt", "FIEdt", "SBEdt", "LSpEdt"}) {
                                   char text[64] = {};
                                   GetWindowTextA(D::Control(d, name), text, sizeof(text));
                                   texts.push_back(text);
                               }
                               for (const char* name : {"FIBx", "LSpBx"})
                                   items.push_back(SendMessageA(D::Control(d, name), CB_GETCURSEL, 0, 0));
                           },
                           D::ClickOn("Cancel")}));
    EXPECT_EQ(texts, (std::vector<std::string>{"2 cm", "1 cm", "Auto", "1.15"}));
    EXPECT_EQ(items, (std::vector<LRESULT>{flOutdent, lsMultiple}));
}

// The left indent is a 16-bit field: with an outdent of 1 in, a left edge of 22 in would store 23 in.
TEST_F(ParFormatFormTest, ALeftIndentBeyondTheLimitWithAnOutdentIsRefusedAtOk) {
    // Replaces the centimetres set in SetUp, before the dialog reads the record.
    Options().measurementUnit = muInches;
    TParFormatRec rec = Plain();
    // Opens with an outdent of 1 in and a stored left indent of 1 in, so the left edge shown is 0.
    SetParProp(rec, ppFirstIndent, -1440);
    SetParProp(rec, ppLeftIndent, 1440);
    // 23 in would be 33120 twips, more than the 32767 a signed 16-bit field holds. Cancel is
    // needed because the refused OK leaves the dialog open.
    EXPECT_FALSE(Run(rec, {D::TypeInto("LIEdt", "22"), D::ClickOn("OK"), D::ClickOn("Cancel")}));
    ASSERT_EQ(gBoxes.size(), 1u);
    // The upper bound is the 22 in limit less the 1 in outdent, so it moves with the outdent.
    EXPECT_EQ(gBoxes[0], "The number must be between -22\" and 21\".");
    EXPECT_EQ(GetParProp(rec, ppLeftIndent), 1440);
    gBoxes.clear();
    // The largest value accepted: 21 in plus the outdent is 22 in, 31680 twips, exactly
    // kIndentLimit.
    EXPECT_TRUE(Run(rec, {D::TypeInto("LIEdt", "21"), D::ClickOn("OK")}));
    EXPECT_EQ(GetParProp(rec, ppLeftIndent), kIndentLimit);
    EXPECT_TRUE(gBoxes.empty());
}

// Three-state editing: "&Clear" makes its control's property undefined; the line-spacing list takes the
// spacing with it, and the first-line controls under "Outdent" give the outdent back to the left indent first.
TEST_F(ParFormatFormTest, ClearMakesItsControlsPropertyUndefined) {
    struct Case {
        const char* control;
        std::vector<std::pair<int, int32_t>> expected;  // property, value; the others as they were
    };
    // Clearing LSpEdt leaves the spacing mode alone, while clearing LSpBx loses both values. For
    // FIEdt the left indent drops to 1134, the edge the user saw, since there is no outdent left
    // to add.
    const Case cases[] = {
        {"AlignBx", {{ppAlignment, kUndefined}}},
        {"RIEdt", {{ppRightIndent, kUndefined}}},
        {"SAEdt", {{ppSpaceAfter, kUndefined}}},
        {"LSpEdt", {{ppLineSpacing, kUndefined}}},
        {"LSpBx", {{ppLineSpacingMultiple, kUndefined}, {ppLineSpacing, kUndefined}}},
        {"FIEdt", {{ppFirstIndent, kUndefined}, {ppLeftIndent, 1701 - 567}}},
    };
    for (const Case& c : cases) {
        TParFormatRec rec = Plain();
        // Values other than zero, so that a property lost by mistake differs from the one
        // expected.
        SetParProp(rec, ppAlignment, 2);
        SetParProp(rec, ppRightIndent, 300);
        SetParProp(rec, ppSpaceAfter, 120);
        SetParProp(rec, ppLeftIndent, 1701);
        SetParProp(rec, ppFirstIndent, -567);
        // Kept because the dialog writes into rec; properties a row does not list must equal this
        // copy.
        const TParFormatRec before = rec;
        D driver("Paragraph Format", {ClearOn(c.control), D::ClickOn("OK")});
        EXPECT_TRUE(ShowParFormatDialog(rec, kParDlgThreeState, kHelpParFormat)) << c.control;
        EXPECT_TRUE(driver.Finished()) << c.control;
        // The loop relies on the property numbers running without a gap from ppFirstIndent to
        // ppOutlineLevel; a property outside that range would go unchecked.
        for (int prop = ppFirstIndent; prop <= ppOutlineLevel; ++prop) {
            int32_t expected = GetParProp(before, prop);
            for (const auto& [p, value] : c.expected)
                if (p == prop) expected = value;
            EXPECT_EQ(expected, GetParProp(rec, prop)) << c.control << ", property " << prop;
        }
        EXPECT_TRUE(gBoxes.empty()) << c.control;
    }
}

}  // namespace parformatformtest
