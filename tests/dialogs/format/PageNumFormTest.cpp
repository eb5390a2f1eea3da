// The page-number dialogs from their resources: the placement handed back, "Format..." turning Cancel into
// "Close" once its change is in, the style list's items, and the starting number's radio buttons.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/format/ModalDriver.h"
#include "dialogs/format/PageNumForm.h"
#include "dialogs/format/RecordedBoxes.h"
#include "document/sections/PageParams.h"
#include "document/sections/Section.h"
#include "foundation/OptionsScope.h"

namespace pagenumformtest {

namespace {

using D = TModalDriver;

// Another name for the list the recorder fills, not a copy: clearing it here clears the recorder's
// texts.
std::vector<std::string>& gBoxes = TRecordedBoxes::texts;

// A page with the default parameters, new for each call, so no case can pass a changed page on to
// the next.
TPageParamsRec Letter() {
    TPageParamsRec page{};
    InitPageParams(page);
    return page;
}

// The buffer starts zeroed, so a window without text gives an empty string; a text over 127
// characters would be cut.
std::string TextOf(HWND window) {
    char text[128] = {};
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

class PageNumFormTest : public ::testing::Test {
protected:
    void SetUp() override { gBoxes.clear(); }
    TOptionsScope options_;
    TRecordedBoxes boxes_;
};

}  // namespace

// The list positions are the stored values: choosing item 4 in AlignCmbBx gives Alignment 4. The
// first-page box starts ticked, so one click clears it. The cancelled row picks alignment 0 and
// must still hand back 2.
TEST_F(PageNumFormTest, ThePlacementComesBackOnOkOnly) {
    struct Case {
        const char* name;
        std::vector<D::TStep> steps;
        bool ok;
        TPageNumberSettings expected;
    };
    const Case cases[] = {
        {"top, outside, not on the first page",
         {D::ChooseIn("PosCmbBx", 0), D::ChooseIn("AlignCmbBx", 4), D::ClickOn("&Show number on first page"),
          D::ClickOn("OK")},
         true,
         {0, 4, false}},
        {"unchanged", {D::ClickOn("OK")}, true, {1, 2, true}},
        {"cancelled", {D::ChooseIn("AlignCmbBx", 0), D::ClickOn("Cancel")}, false, {1, 2, true}},
    };
    for (const Case& c : cases) {
        TPageNumberSettings settings;  // bottom, right, on the first page
        // Steps are copied from the constant table, and the driver is in place before the modal
        // call starts.
        D driver("Insert Page Numbers", c.steps);
        EXPECT_EQ(c.ok, ShowPageNumbersDialog(settings, Letter(), nullptr)) << c.name;
        EXPECT_TRUE(driver.Finished()) << c.name;
        EXPECT_EQ(c.expected.Position, settings.Position) << c.name;
        EXPECT_EQ(c.expected.Alignment, settings.Alignment) << c.name;
        EXPECT_EQ(c.expected.OnFirstPage, settings.OnFirstPage) << c.name;
    }
}

// The function passed to the dialog stands for the format dialog, and its result says whether a
// change was confirmed. Both results are run, since the caption must stay "Cancel" when nothing
// changed.
TEST_F(PageNumFormTest, AConfirmedFormatTurnsCancelIntoClose) {
    for (const bool changed : {false, true}) {
        std::string caption;
        int formats = 0;
        TPageNumberSettings settings;
        // The caption is read after the "Format..." click has returned. Escape then closes the
        // dialog whichever caption the button has.
        D driver("Insert Page Numbers",
                 {D::ClickOn("&Format..."), [&](HWND d) { caption = TextOf(D::ChildWithText(d, changed ? "Close" : "Cancel")); },
                  [](HWND d) { D::PressEscape(d); }});
        // The result is false even after a confirmed format: closing this way does not insert the
        // numbers.
        EXPECT_FALSE(ShowPageNumbersDialog(settings, Letter(), [&] {
            ++formats;
            return changed;
        }));
        EXPECT_TRUE(driver.Finished());
        EXPECT_EQ(1, formats);
        EXPECT_EQ(changed ? "Close" : "Cancel", caption);
    }
}

// A Start of -1 means the numbering continues from the previous section; another value is the
// first number itself.
TEST_F(PageNumFormTest, TheFormatDialogsStylesAndStart) {
    EXPECT_EQ("I, II, III, IV, V, VI, VII, ...", PageNumberStyleItem(4));
    EXPECT_EQ("a, b, c, d, e, f, g, ...", PageNumberStyleItem(1));
    struct Case {
        const char* name;
        // Values in order: the style, three spare bytes, the start. The 7, 8, 9 are there to show
        // whether the dialog overwrites bytes it does not edit.
        TPageNumberingRec start;
        std::vector<D::TStep> steps;
        bool ok;
        uint8_t style;
        int32_t first;
    };
    // Typing 12 selects "Start at" without a click on the radio button. 32767 is refused at OK, so
    // that row needs a Cancel step to close and keeps its start of 4.
    const Case cases[] = {
        {"lower roman only", {0, {7, 8, 9}, -1}, {D::ChooseIn("NumFmtCmbBx", 3), D::ClickOn("OK")}, true, 3, -1},
        {"start at 5", {0, {7, 8, 9}, -1}, {D::ClickOn("Start &at:"), D::TypeInto("InitNumUpDnEdt", "5"),
                                            D::ClickOn("OK")}, true, 0, 5},
        {"typing chooses Start at", {2, {7, 8, 9}, -1}, {D::TypeInto("InitNumUpDnEdt", "12"), D::ClickOn("OK")},
         true, 2, 12},
        {"continue", {0, {7, 8, 9}, 4}, {D::ClickOn("&Continue from previous section"), D::ClickOn("OK")}, true, 0,
         -1},
        {"out of range refused, then cancelled", {0, {7, 8, 9}, 4},
         {D::TypeInto("InitNumUpDnEdt", "32767"), D::ClickOn("OK"), D::ClickOn("Cancel")}, false, 0, 4},
    };
    for (const Case& c : cases) {
        gBoxes.clear();
        TPageNumberingRec rec = c.start;
        D driver("Page Numbering Format", c.steps);
        EXPECT_EQ(c.ok, ShowPageNumberFormatDialog(rec)) << c.name;
        EXPECT_TRUE(driver.Finished()) << c.name;
        EXPECT_EQ(c.style, rec.Format) << c.name;
        EXPECT_EQ(c.first, rec.Start) << c.name;
        EXPECT_EQ(7, rec.Spare[0]) << c.name;  // the other bytes of the first value are carried through
        // The one row that fails is the refused number, which must raise exactly one box; accepted
        // rows raise none.
        EXPECT_EQ(c.ok ? 0u : 1u, gBoxes.size()) << c.name;
    }
}

}  // namespace pagenumformtest
