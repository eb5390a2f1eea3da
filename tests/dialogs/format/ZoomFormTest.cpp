// The Zoom and Default Zoom dialogs from their resources, driven by clicks and typed text: choices applied
// live and restored on Cancel, a percentage out of range never applied, the fit modes a view allows, and
// the default zoom's option.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/format/DefZoomForm.h"
#include "dialogs/format/ModalDriver.h"
#include "dialogs/format/ZoomForm.h"
#include "document/Doc.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"

namespace zoomformtest {

namespace {

using D = TModalDriver;

// Opens the Zoom dialog on a real TDoc and the Default Zoom dialog on the options, with scripted
// steps doing the user's part. Apply is handed over as a plain function, so it reaches the
// document through gDoc and logs each choice in gApplied; a test can then check both the order of
// the calls and the final state. The fixture resets these globals and records message boxes for
// the Zoom tests, while the Default Zoom test does both for itself.
TDoc* gDoc = nullptr;
std::vector<TZoomChoice> gApplied;
std::vector<std::string> gBoxes;

// Restoring on Cancel comes through here as well, so it shows up in gApplied as one more entry.
void Apply(TZoomChoice zoom) {
    gApplied.push_back(zoom);
    gDoc->zoom = zoom.percent;
    gDoc->ZoomMode = zoom.fitMode;
}

int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return 1;
}

// The caption is given with its ampersand, as in "&Page width". Only the pointer is captured, so
// pass a literal.
D::TStep ClickOn(const char* caption) {
    return [caption](HWND d) { D::Click(D::ChildWithText(d, caption)); };
}

D::TStep TypePercent(const char* text) {
    return [text](HWND d) { D::Type(D::ChildOfClass(d, "edit"), text); };
}

class ZoomFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc_ = std::make_unique<TDoc>(true);
        gDoc = doc_.get();
        gDoc->zoom = 100;
        gDoc->ZoomMode = 0;
        gApplied.clear();
        gBoxes.clear();
    }
    // The pointer is cleared before the fixture, and with it the document, is destroyed.
    void TearDown() override { gDoc = nullptr; }
    // The driver must be in place before the modal call. A test may call this several times;
    // gApplied and the document then carry over from one run to the next.
    void Run(std::vector<D::TStep> steps) {
        D driver("Zoom", std::move(steps));
        ShowZoomDialog(*gDoc, &Apply);
        EXPECT_TRUE(driver.Finished());
    }

    std::unique_ptr<TDoc> doc_;
    TSeamScope<TAskUserServices> boxes_{{&RecordBox}};
};

}  // namespace

TEST_F(ZoomFormTest, PageWidthThenCancelRestoresPercentageAndFitMode) {
    gDoc->zoom = 130;
    Run({ClickOn("&Page width"), ClickOn("Cancel")});
    ASSERT_EQ(gApplied.size(), 2u);
    // A fit mode is applied together with the current percentage, 130, so Cancel has only the mode
    // to take back.
    EXPECT_EQ(gApplied[0], (TZoomChoice{130, fmPageWidth}));
    EXPECT_EQ(gApplied[1], (TZoomChoice{130, fmNone}));
    EXPECT_EQ(gDoc->zoom, 130);
    EXPECT_EQ(gDoc->ZoomMode, fmNone);
}

TEST_F(ZoomFormTest, ChoicesApplyAtOnceAndOkKeepsThem) {
    Run({ClickOn("&200%"), TypePercent("150"), ClickOn("OK")});
    // Only the first and last entries are compared, which leaves open how many values are applied
    // while "150" is being typed.
    ASSERT_FALSE(gApplied.empty());
    EXPECT_EQ(gApplied.front(), (TZoomChoice{200, fmNone}));
    EXPECT_EQ(gApplied.back(), (TZoomChoice{150, fmNone}));
    EXPECT_EQ(gDoc->zoom, 150);
    EXPECT_TRUE(gBoxes.empty());
}

TEST_F(ZoomFormTest, APercentageOutOfRangeIsRefusedAtOkAndNeverApplied) {
    // OK refuses 5 and leaves the dialog open, so Esc is needed to end it.
    Run({TypePercent("5"), ClickOn("OK"), [](HWND d) { D::PressEscape(d); }});
    EXPECT_EQ(gBoxes, (std::vector<std::string>{"The number must be between 10% and 500%."}));
    for (const TZoomChoice& z : gApplied) EXPECT_NE(z.percent, 5);
    EXPECT_EQ(gDoc->zoom, 100);  // Esc restored what the document had
}

TEST_F(ZoomFormTest, EachViewOffersItsFitModes) {
    struct Case {
        uint8_t view;
        bool page, text, whole, two;
    } const cases[] = {{vmPageLayout, true, true, true, true},
                       {vmNormal, false, true, false, false},
                       {vmWeb, false, false, false, false}};
    for (const Case& c : cases) {
        // The view has to be set before the dialog opens for its buttons to reflect it.
        gDoc->ViewMode = c.view;
        bool seen[4] = {};
        // Capturing seen by reference is sound because Run returns only after the dialog has
        // closed. Its indexes follow the order of the captions: page, text, whole, two.
        Run({[&seen](HWND d) {
                 const char* const names[] = {"&Page width", "&Text width", "&Whole pages", "Tw&o pages"};
                 for (int i = 0; i < 4; ++i) seen[i] = IsWindowEnabled(D::ChildWithText(d, names[i])) != 0;
             },
             ClickOn("Cancel")});
        EXPECT_EQ(seen[0], c.page) << int(c.view);
        EXPECT_EQ(seen[1], c.text) << int(c.view);
        EXPECT_EQ(seen[2], c.whole) << int(c.view);
        EXPECT_EQ(seen[3], c.two) << int(c.view);
    }
}

TEST(DefZoomForm, TheBoxSwitchesBetweenOffAndAChoice) {
    struct Case {
        const char* name;
        // One signed number holds the option: 0 is off, a positive value a percentage, a negative
        // one a fit mode, such as -3 for whole pages.
        int32_t before;
        std::vector<D::TStep> steps;
        bool result;
        int32_t after;
    };
    // The steps click the same check box to switch either way, so the starting value decides the
    // effect: from 0 it turns on and gives 100, from -2 it turns off and gives 0.
    const Case cases[] = {
        {"checking starts from 100 %",
         0,
         {ClickOn("&Always open documents with specified zoom:"), ClickOn("OK")},
         true,
         100},
        {"a fit mode is stored negative",
         0,
         {ClickOn("&Always open documents with specified zoom:"), ClickOn("&Whole pages"), ClickOn("OK")},
         true,
         -3},
        {"a typed percentage", 120, {TypePercent("250"), ClickOn("OK")}, true, 250},
        {"unchecking stores 0", -2, {ClickOn("&Always open documents with specified zoom:"), ClickOn("OK")}, true, 0},
        {"Cancel keeps the option",
         0,
         {ClickOn("&Always open documents with specified zoom:"), ClickOn("Cancel")},
         false,
         0},
    };
    TSeamScope<TAskUserServices> boxes({&RecordBox});
    for (const Case& c : cases) {
        TOptionsScope options;
        // Each row sets its own starting value, which the dialog must find when it opens.
        Options().view.defZoom = c.before;
        gBoxes.clear();
        D driver("Default Zoom", c.steps);
        EXPECT_EQ(ShowDefaultZoomDialog(), c.result) << c.name;
        EXPECT_TRUE(driver.Finished()) << c.name;
        EXPECT_EQ(Options().view.defZoom, c.after) << c.name;
        EXPECT_TRUE(gBoxes.empty()) << c.name;
    }
}

}  // namespace zoomformtest
