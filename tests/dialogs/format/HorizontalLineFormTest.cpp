// The horizontal line dialog from its resource: the width between percent and length through the text width,
// a thickness outside its range shown as the default, refused numbers keeping the dialog open, Cancel giving
// the properties back, and the two option controls (skip the dialog, store the default).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/format/HorizontalLineForm.h"
#include "dialogs/format/ModalDriver.h"
#include "document/shapes/Shape.h"
#include "foundation/Constants.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"

namespace horizontallineformtest {

namespace {

using D = TModalDriver;

// Runs the real dialog modally and checks both what it shows and the properties it leaves behind.
// Each test builds a property set with MakeLine, creates a driver holding the user's steps, and
// then calls ShowHorizontalLineDialog, which returns once a step has closed the dialog. The driver
// has to exist before that call, because its timer fires inside the dialog's message loop.
// Questions and messages go to RecordBox, which collects their texts in gBoxes and answers with
// gAnswer.
constexpr int32_t kSixInches = 8640;

std::vector<std::string> gBoxes;
int gAnswer = mrYes;
// Gives the same answer to every box, whatever its kind or buttons, so a test sets gAnswer before
// the dialog runs.
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return gAnswer;
}

// The buffer starts zeroed, so a control without text, or one that is not found, gives an empty
// string. Text beyond 63 characters is cut.
std::string TextOf(HWND d, const char* control) {
    char text[64] = {};
    GetWindowTextA(D::Control(d, control), text, sizeof text);
    return text;
}

// The text is written when the step runs, not when it is created, so the target string must
// outlive the driver.
D::TStep Read(const char* control, std::string& into) {
    return [control, &into](HWND d) { into = TextOf(d, control); };
}

// A line of the percentage (tenths) or, with percent 0, of the absolute width; kUndefinedValue leaves a value out.
void MakeLine(TShapeProps& p, int32_t percent, int32_t width = kUndefinedValue) {
    if (percent != kUndefinedValue) p.SetProp(spPctHR, percent);
    if (width != kUndefinedValue) p.SetProp(spWidthHR, width);
    // 30 twips, which the dialog shows as 1.5 pt.
    p.SetProp(spHeightHR, 30);
}

class HorizontalLineFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The expected texts such as 3\" and the typed lengths depend on this unit.
        Options().measurementUnit = muInches;
        gBoxes.clear();
        gAnswer = mrYes;
    }
    TOptionsScope options_;
    // Keeps a step's click from waiting in a real message box, whose own loop would hold the step
    // up.
    TSeamScope<TAskUserServices> boxes_{{&RecordBox}};
};

}  // namespace

TEST_F(HorizontalLineFormTest, TheWidthMovesBetweenPercentAndLengthThroughTheTextWidth) {
    struct Case {
        const char* name;
        int32_t startPercent, startWidth;
        int32_t available;
        int toItem;  // the measure chosen: 0 "Percent", 1 the unit
        const char* shownBefore;
        const char* shownAfter;
        int32_t percent, width;  // properties 915 and 918 after OK (kUndefinedValue: not checked)
    };
    // Percentages are in tenths and lengths in twips, 1440 to the inch. In the first row 500 is 50
    // %, and half of 8640 is 4320, or 3 inches; the percentage then becomes 0, which marks an
    // absolute width. In the third row 11520 is cut to the text width of 8640 and so gives 1000.
    // With a text width of 0 there is nothing to take a percentage of, so choosing percent changes
    // nothing.
    const Case cases[] = {
        {"50 % of 6 in is 3 in", 500, kUndefinedValue, kSixInches, 1, "50%", "3\"", 0, 4320},
        {"3 in of 6 in is 50 %", 0, 4320, kSixInches, 0, "3\"", "50%", 500, kUndefinedValue},
        {"8 in on 6 in shows 6 in and is 100 %", 0, 11520, kSixInches, 0, "6\"", "100%", 1000, kUndefinedValue},
        {"no width of either kind: 100 %", kUndefinedValue, kUndefinedValue, kSixInches, 0, "100%", "100%", 1000,
         kUndefinedValue},
        {"without a text width the length stays", 0, 2880, 0, 0, "2\"", "2\"", 0, 2880},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TShapeProps props;
        MakeLine(props, c.startPercent, c.startWidth);
        std::string before, after;
        D driver("Horizontal Line", {Read("WEdt", before), D::ChooseIn("WCmbBx", c.toItem), Read("WEdt", after),
                                     D::ClickOn("OK")});
        EXPECT_TRUE(ShowHorizontalLineDialog(props, c.available));
        // Shows that the dialog was closed by the last step and not earlier, which would leave the
        // strings above unread.
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(c.shownBefore, before);
        EXPECT_EQ(c.shownAfter, after);
        EXPECT_EQ(c.percent, props.GetProp(spPctHR));
        if (c.width != kUndefinedValue) EXPECT_EQ(c.width, props.GetProp(spWidthHR));
    }
    // Back from the unit, 3 in of 6 in is 500 again.
    TShapeProps props;
    // Switching there and back in one session must not lose anything: 500 becomes 4320 twips and
    // then 500 again.
    MakeLine(props, 500);
    D driver("Horizontal Line", {D::ChooseIn("WCmbBx", 1), D::ChooseIn("WCmbBx", 0), D::ClickOn("OK")});
    EXPECT_TRUE(ShowHorizontalLineDialog(props, kSixInches));
    EXPECT_EQ(500, props.GetProp(spPctHR));
}

TEST_F(HorizontalLineFormTest, TypedValuesAreCheckedAndCancelGivesThePropertiesBack) {
    struct Case {
        const char* name;
        std::vector<D::TStep> steps;
        bool ok;
        const char* message;
        int32_t percent, height, align;
    };
    // Typed percentages are whole numbers but are stored in tenths, so 25 gives 250; 3 pt gives 60
    // twips. The refused rows need a Cancel step, because the refusal leaves the dialog open.
    // Their expected values are the starting ones.
    const Case cases[] = {
        {"25 %, 3 pt, right", {D::TypeInto("WEdt", "25"), D::TypeInto("HEdt", "3"), D::ClickOn("&right"),
                               D::ClickOn("OK")}, true, "", 250, 60, 2},
        {"101 % refused", {D::TypeInto("WEdt", "101"), D::ClickOn("OK"), D::ClickOn("Cancel")}, false,
         "The number must be between 1% and 100%.", 500, 30, 1},
        {"an emptied height refused", {D::TypeInto("HEdt", ""), D::ClickOn("OK"), D::ClickOn("Cancel")}, false,
         "The specified number is invalid.", 500, 30, 1},
        {"Cancel after changes", {D::TypeInto("WEdt", "80"), D::ClickOn("&left"), D::ClickOn("Cancel")}, false, "",
         500, 30, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gBoxes.clear();
        TShapeProps props;
        MakeLine(props, 500);
        props.SetProp(spAlignHR, 1);
        D driver("Horizontal Line", c.steps);
        EXPECT_EQ(c.ok, ShowHorizontalLineDialog(props, kSixInches));
        EXPECT_TRUE(driver.Finished());
        // An empty message means that no box may appear at all.
        if (*c.message) {
            // An assertion, since the next line reads the first entry.
            ASSERT_EQ(1u, gBoxes.size());
            EXPECT_EQ(c.message, gBoxes[0]);
        } else {
            EXPECT_TRUE(gBoxes.empty());
        }
        EXPECT_EQ(c.percent, props.GetProp(spPctHR));
        EXPECT_EQ(c.height, props.GetProp(spHeightHR));
        EXPECT_EQ(c.align, props.GetProp(spAlignHR));
    }
}

TEST_F(HorizontalLineFormTest, AThicknessOutsideItsRangeShowsAsTheDefault) {
    TShapeProps props;
    MakeLine(props, 1000);
    // One twip is 0.05 pt, below the accepted range.
    props.SetProp(spHeightHR, 1);
    std::string shown;
    D driver("Horizontal Line", {Read("HEdt", shown), D::ClickOn("OK")});
    EXPECT_TRUE(ShowHorizontalLineDialog(props, kSixInches));
    EXPECT_EQ("1.5 pt", shown);
    // OK writes back the default that was shown, so the out-of-range value is replaced even though
    // the user typed nothing.
    EXPECT_EQ(30, props.GetProp(spHeightHR));
}

TEST_F(HorizontalLineFormTest, TheOptionBoxAndTheDefaultButtonStoreTheirOptions) {
    // The box must start unchecked, because the step below toggles it and expects the flag to be
    // set.
    Options().internal.flags &= ~kNoHorizontalLineDialogFlag;
    TShapeProps props;
    MakeLine(props, 750);
    props.SetProp(spFillColor, 0x0000FF);
    {
        // The inner block ends this driver and its timer before the second one is made; the
        // drivers share one static pointer to the current driver.
        D driver("Horizontal Line", {D::ClickOn("&Default..."), D::PostClickOn(
                                         "Do&n't display this dialog to create horizontal lines.\rAutomatically use "
                                         "the default formatting."),
                                     D::ClickOn("Cancel")});
        // The dialog is cancelled, yet the checks below find both options stored: they take effect
        // at the click and do not wait for OK.
        EXPECT_FALSE(ShowHorizontalLineDialog(props, kSixInches));
        EXPECT_TRUE(driver.Finished());
    }
    ASSERT_EQ(2u, gBoxes.size());
    EXPECT_EQ("Do you want the current horizontal line formatting to become default?", gBoxes[0]);
    // Position 0 means the message begins with this sentence; whatever follows it is not compared.
    EXPECT_EQ(0u, gBoxes[1].find("From now on Velmoran will not display dialogs when creating horizontal lines."));
    EXPECT_TRUE(Options().internal.flags & kNoHorizontalLineDialogFlag);
    TShapeProps stored;
    // The default is kept as text, so it is parsed into a fresh property set before its values are
    // compared.
    ASSERT_TRUE(stored.ParseRtfText(Options().internal.hrProps));
    EXPECT_EQ(0x0000FF, stored.GetProp(spFillColor));
    EXPECT_EQ(750, stored.GetProp(spPctHR));
    EXPECT_EQ(30, stored.GetProp(spHeightHR));
    EXPECT_FALSE(stored.HasProp(spHorizRule));  // only the five formatting values
    // No to the question stores nothing; unchecking the box clears the bit.
    gBoxes.clear();
    gAnswer = mrNo;
    const std::string before = Options().internal.hrProps;
    // Differs from the stored 750, so a default saved in spite of the No would change the text
    // compared below.
    props.SetProp(spPctHR, 250);
    {
        D driver("Horizontal Line",
                 {D::ClickOn("&Default..."),
                  D::PostClickOn("Do&n't display this dialog to create horizontal lines.\rAutomatically use the default "
                                 "formatting."),
                  D::ClickOn("OK")});
        EXPECT_TRUE(ShowHorizontalLineDialog(props, kSixInches));
    }
    EXPECT_EQ(before, Options().internal.hrProps);
    EXPECT_FALSE(Options().internal.flags & kNoHorizontalLineDialogFlag);
    // The one box is the question about the default; unchecking the option shows no message.
    EXPECT_EQ(1u, gBoxes.size());
}

}  // namespace horizontallineformtest
