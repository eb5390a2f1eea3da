// The line numbers dialog from its resource: the check box switching numbering on at every 1st line and off
// without checking the edits, "Auto" for the distance, the restart modes, and a start out of range refused.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/format/LineNumForm.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/format/RecordedBoxes.h"
#include "foundation/OptionsScope.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"

namespace linenumformtest {

namespace {

using D = TModalDriver;

// Runs the line numbers dialog on a TLineNumberingRec and compares the record afterwards with what
// the steps should have left. A driver is created first and plays its steps inside the dialog's
// message loop, while ShowLineNumbersDialog blocks until OK or Cancel. Messages raised on the way
// are collected in a list shared through TRecordedBoxes, so it is emptied before each run and its
// length tells whether an input was refused.
std::vector<std::string>& gBoxes = TRecordedBoxes::texts;

class LineNumFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        Options().measurementUnit = muInches;
        gBoxes.clear();
    }
    TOptionsScope options_;
    TRecordedBoxes boxes_;
};

}  // namespace

TEST_F(LineNumFormTest, TheRecordComesBackAsTheControlsLeaveIt) {
    struct Case {
        const char* name;
        TLineNumberingRec start;
        std::vector<D::TStep> steps;
        bool ok;
        TLineNumberingRec expected;
        size_t boxes;
    };
    // The record's values are step, distance, start and restart mode. Step 0 means numbering is
    // off and distance 0 means Auto; distances are in twips, so 0.5 inch gives 720. Switching off
    // sets only the step to 0 and keeps the rest, and it accepts the unusable \"abc\" in the
    // disabled edit. Switching on again starts from step 1, not the earlier 5. A refused value
    // leaves the dialog open, hence the Cancel step.
    const Case cases[] = {
        {"switched on", {0, 0, 1, 0}, {D::ClickOn("&Enable line numbering"), D::ClickOn("OK")}, true, {1, 0, 1, 0}, 0},
        {"switched off without checking the edits", {5, 360, 3, 1},
         {D::TypeInto("ModEdt", "abc"), D::ClickOn("&Enable line numbering"), D::ClickOn("OK")}, true,
         {0, 360, 3, 1}, 0},
        {"off and on again counts every line", {5, 360, 3, 1},
         {D::ClickOn("&Enable line numbering"), D::ClickOn("&Enable line numbering"), D::ClickOn("OK")}, true,
         {1, 360, 3, 1}, 0},
        {"values and a restart mode", {1, 0, 1, 0},
         {D::TypeInto("StartAtEdt", "10"), D::TypeInto("DistEdt", "0.5"), D::TypeInto("ModEdt", "5"),
          D::ClickOn("Restart each &section"), D::ClickOn("OK")}, true, {5, 720, 10, 1}, 0},
        {"Auto typed as the distance", {1, 360, 1, 2}, {D::TypeInto("DistEdt", "AUTO"), D::ClickOn("OK")}, true,
         {1, 0, 1, 2}, 0},
        {"start 0 refused", {1, 0, 1, 0},
         {D::TypeInto("StartAtEdt", "0"), D::ClickOn("OK"), D::ClickOn("Cancel")}, false, {1, 0, 1, 0}, 1},
        {"count by 101 refused", {1, 0, 1, 0},
         {D::TypeInto("ModEdt", "101"), D::ClickOn("OK"), D::ClickOn("Cancel")}, false, {1, 0, 1, 0}, 1},
    };
    for (const Case& c : cases) {
        gBoxes.clear();
        TLineNumberingRec rec = c.start;
        std::string distance;
        std::vector<D::TStep> steps = c.steps;
        D driver("Line Numbers", steps);
        EXPECT_EQ(c.ok, ShowLineNumbersDialog(rec)) << c.name;
        EXPECT_TRUE(driver.Finished()) << c.name;
        // Compared field by field for refused input too, where the record must still equal its
        // starting values.
        EXPECT_EQ(c.expected.Step, rec.Step) << c.name;
        EXPECT_EQ(c.expected.Distance, rec.Distance) << c.name;
        EXPECT_EQ(c.expected.Start, rec.Start) << c.name;
        EXPECT_EQ(c.expected.Restart, rec.Restart) << c.name;
        EXPECT_EQ(c.boxes, gBoxes.size()) << c.name;
    }
}

TEST_F(LineNumFormTest, ADistanceOfZeroReadsAutoAndOffDisablesTheEdits) {
    TLineNumberingRec rec{0, 0, 1, 0};
    std::string distance;
    // Each starts as the opposite of the expected result, so a step that never ran makes the test
    // fail.
    bool enabledOff = true, enabledOn = false;
    D driver("Line Numbers",
             {[&](HWND d) {
                  // Makes room for the API to write into; the next line cuts the string to the
                  // length actually copied, leaving no trailing zeros.
                  distance.resize(32);
                  distance.resize(GetWindowTextA(D::Control(d, "DistEdt"), distance.data(), 32));
                  enabledOff = IsWindowEnabled(D::Control(d, "StartAtEdt"));
              },
              D::ClickOn("&Enable line numbering"),
              [&](HWND d) { enabledOn = IsWindowEnabled(D::Control(d, "StartAtEdt")); }, D::ClickOn("Cancel")});
    EXPECT_FALSE(ShowLineNumbersDialog(rec));
    EXPECT_EQ("Auto", distance);
    EXPECT_FALSE(enabledOff);
    EXPECT_TRUE(enabledOn);
    // Numbering was switched on in the dialog, but Cancel must keep that out of the record.
    EXPECT_EQ(0, rec.Step);
}

}  // namespace linenumformtest
