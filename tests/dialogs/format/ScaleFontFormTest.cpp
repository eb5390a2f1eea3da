// The scale-font dialog from its resource, driven by typed text and clicks: the remembered percentage, the
// range refused at OK with the dialog kept open, 100 % answering false, Cancel and Esc changing nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/format/ModalDriver.h"
#include "dialogs/format/ScaleFontForm.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"

namespace scalefontformtest {

namespace {

// Runs the real modal dialog once per table row and compares its result, the percentage handed
// back, the remembered option and the messages shown. The steps are queued in a TModalDriver
// before ShowScaleFontDialog is called, because that call does not return until a step has closed
// the dialog. Messages go through the TAskUserServices seam to RecordBox, which stores the text in
// gBoxes and answers at once, so no real box blocks the run.
std::vector<std::string> gBoxes;
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return 1;  // OK
}

HWND Edit(HWND dialog) {
    return TModalDriver::ChildOfClass(dialog, "edit");
}

}  // namespace

TEST(ScaleFontForm, TypedPercentagesAreCheckedAndRemembered) {
    using D = TModalDriver;
    struct Case {
        const char* name;
        std::vector<D::TStep> steps;
        bool result;
        // 0 marks a row where the dialog answers false and percent is left unchecked.
        int32_t percent;  // handed back (0: not asked)
        int32_t stored;   // the remembered percentage afterwards
        std::vector<std::string> boxes;
    };
    // The step keeps only the pointer to the text, so the text must outlive the dialog; the table
    // passes string literals.
    const auto type = [](const char* text) { return [text](HWND d) { D::Type(Edit(d), text); }; };
    const auto ok = [](HWND d) { D::Click(D::ChildWithText(d, "OK")); };
    const auto cancel = [](HWND d) { D::Click(D::ChildWithText(d, "Cancel")); };
    const auto escape = [](HWND d) { D::PressEscape(d); };
    // A refused value leaves the dialog open, so such rows need further steps to end it. Accepting
    // 100 answers false yet is still remembered, whereas Cancel and Esc leave the stored 120.
    const Case cases[] = {
        {"150 %", {type("150"), ok}, true, 150, 150, {}},
        {"the remembered value as it is", {ok}, true, 120, 120, {}},
        {"100 % changes nothing", {type("100"), ok}, false, 0, 100, {}},
        {"1000 % is the upper limit", {type("1000"), ok}, true, 1000, 1000, {}},
        {"0 is refused, then Esc",
         {type("0"), ok, escape},
         false,
         0,
         120,
         {"The number must be between 1% and 1000%."}},
        {"1001 is refused, then 1 is taken",
         {type("1001"), ok, type("1"), ok},
         true,
         1,
         1,
         {"The number must be between 1% and 1000%."}},
        {"letters are no number", {type("abc"), ok, cancel}, false, 0, 120, {"The specified number is invalid."}},
        {"an emptied edit is no number", {type(""), ok, cancel}, false, 0, 120, {"The specified number is invalid."}},
        {"Cancel keeps the remembered value", {type("300"), cancel}, false, 0, 120, {}},
    };
    TSeamScope<TAskUserServices> boxes({&RecordBox});
    for (const Case& c : cases) {
        TOptionsScope options;
        // Set again for each row, since an accepted row overwrites it; the row that types nothing
        // relies on finding 120.
        Options().internal.lastFntScaleFactor = 120;
        gBoxes.clear();
        int32_t percent = 0;
        bool result = false;
        {
            // The driver has to exist before the modal call, and it is asked afterwards whether
            // its steps all ran.
            TModalDriver driver("Proportional Font Scaling", c.steps);
            result = ShowScaleFontDialog(percent);
            EXPECT_TRUE(driver.Finished()) << c.name;
        }
        EXPECT_EQ(result, c.result) << c.name;
        if (c.percent) EXPECT_EQ(percent, c.percent) << c.name;
        EXPECT_EQ(Options().internal.lastFntScaleFactor, c.stored) << c.name;
        EXPECT_EQ(gBoxes, c.boxes) << c.name;
    }
}

}  // namespace scalefontformtest
