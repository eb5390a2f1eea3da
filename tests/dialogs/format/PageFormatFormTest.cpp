// The Page Settings dialog from its resource on a real document, driven by typed margins, list choices and
// clicks: the record handed back, the paper list's "custom" item, the labels of mirrored margins, refused
// sizes and the printable-area question with each of its answers.
#include <windows.h>

#include <commctrl.h>  // after windows.h, which it needs

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/format/ModalDriver.h"
#include "dialogs/format/PageFormatForm.h"
#include "document/Doc.h"
#include "document/sections/SectionApply.h"
#include "document/services/DocViewServices.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/numbers/PaperSizes.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "framework/base/WndProcObject.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"

namespace pageformatformtest {

namespace {

using D = TModalDriver;

// The paper list's index for A4, chosen by position in SizeBx.
constexpr int kA4 = 9;

// Shared by the box replacement and the tests; SetUp empties it, and the loops that count boxes
// per case empty it again.
std::vector<std::string> gBoxes;
int gAnswer = mrYes;
// Takes the place of the question box: it keeps the text and returns gAnswer at once, so no second
// modal window holds up the driver's steps.
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return gAnswer;
}

// 360 twips at 1440 to the inch are 0.25 in, the same on the four sides.
bool QuarterInch(int32_t, RECT& margins) {
    margins = RECT{360, 360, 360, 360};
    return true;
}

// Null when the control found for the window is not a page format form, so callers must test the
// result.
TPageFormatForm* FormOf(HWND dialog) {
    return dynamic_cast<TPageFormatForm*>(FindControl(dialog));
}

// A look at the form between two steps.
D::TStep Look(std::function<void(TPageFormatForm&)> look) {
    // The function is captured by value because the step runs later, inside the dialog's modal
    // loop. Without a form the look is skipped silently, which is why callers start their
    // variables at values the test would reject.
    return [look](HWND d) {
        if (TPageFormatForm* form = FormOf(d)) look(*form);
    };
}

// Index 0 is the margins sheet and 1 the paper format sheet of the "Pages" control.
D::TStep Sheet(int index) {
    return D::OnSheet("Pages", index);
}
const D::TStep kMarginsSheet = Sheet(0), kFormatSheet = Sheet(1);

class PageFormatFormTest : public ::testing::Test {
protected:
    // Typed numbers below are read as inches, so "0.5" means 720 twips. The recorded boxes and the
    // answer are globals and would otherwise carry over from the test before.
    void SetUp() override {
        Options().measurementUnit = muInches;
        doc_ = std::make_unique<TDoc>(true);
        InitPageParams(rec_);
        gBoxes.clear();
        gAnswer = mrYes;
    }
    // The dialog opens on the sheet last left with OK: each run starts from "Margins".
    bool Run(std::vector<D::TStep> steps) {
        // The list was taken by value, so this extra first step does not reach the caller's table.
        steps.insert(steps.begin(), kMarginsSheet);
        // The driver must exist before the dialog opens: the call below returns when the dialog
        // has closed, so the steps have to run while it is still inside.
        D driver("Page Settings", std::move(steps));
        applyTo_ = atFirstOffered;
        const bool ok = ShowPageSettingsDialog(*doc_, rec_, applyTo_);
        // Catches steps that were left over, for example when the dialog closed earlier than the
        // case expects.
        EXPECT_TRUE(driver.Finished());
        return ok;
    }
    TOptionsScope options_;
    TSeamScope<TAskUserServices> boxes_{{&RecordBox}};
    std::unique_ptr<TDoc> doc_;
    TPageParamsRec rec_{};
    uint8_t applyTo_ = atFirstOffered;
};

}  // namespace

// Each row starts from the default record, 12240 x 15840 with margins of 1440, and lists the whole
// outcome, so a change to a neighbouring field shows too.
TEST_F(PageFormatFormTest, EditsComeBackInTwipsAndCancelKeepsTheRecord) {
    struct Case {
        const char* name;
        std::vector<D::TStep> steps;
        int32_t top, left, width, height, landscape, mirror;
    };
    // Typed inches times 1440: 0.5 gives 720, 1.25 gives 1800, and a width of 8 gives 11520.
    // Landscape exchanges the sides of A4, so the longer one, 16838, becomes the width. The 2
    // typed before Cancel would be 2880, but the margin stays at 1440.
    const Case cases[] = {
        {"top and left margins",
         {D::TypeInto("TMEdt", "0.5"), D::TypeInto("LMEdt", "1.25"), D::ClickOn("OK")},
         720,
         1800,
         12240,
         15840,
         0,
         0},
        {"A4 then landscape",
         {kFormatSheet, D::ChooseIn("SizeBx", kA4), D::ClickOn("&Landscape"), D::ClickOn("OK")},
         1440,
         1440,
         16838,
         11905,
         1,
         0},
        {"mirror margins", {D::ClickOn("&Mirror margins"), D::ClickOn("OK")}, 1440, 1440, 12240, 15840, 0, 1},
        {"a width typed", {kFormatSheet, D::TypeInto("WEdt", "8"), D::ClickOn("OK")}, 1440, 1440, 11520, 15840, 0, 0},
        {"cancel after a change", {D::TypeInto("TMEdt", "2"), D::ClickOn("Cancel")}, 1440, 1440, 12240, 15840, 0, 0},
    };
    for (const Case& c : cases) {
        InitPageParams(rec_);
        // The row's name decides the expected result: one that begins with "cancel" must return
        // false. Renaming a row can therefore change what is tested.
        const bool cancel = std::string(c.name).find("cancel") == 0;
        EXPECT_EQ(!cancel, Run(c.steps)) << c.name;
        EXPECT_EQ(c.top, rec_.TopMargin) << c.name;
        EXPECT_EQ(c.left, rec_.LeftMargin) << c.name;
        EXPECT_EQ(c.width, rec_.PageWidth) << c.name;
        EXPECT_EQ(c.height, rec_.PageHeight) << c.name;
        EXPECT_EQ(c.landscape, rec_.Orientation) << c.name;
        EXPECT_EQ(c.mirror, rec_.MirrorMargins) << c.name;
    }
    EXPECT_TRUE(gBoxes.empty()) << "no printer installed: no question";
}

TEST_F(PageFormatFormTest, PaperListShowsCustomOnlyWhileTheSizeMatchesNone) {
    // 60 twips wider than the 12240 of US Letter, too far off to match it, so the list opens with
    // its extra item.
    rec_.PageWidth = 12300;
    int countOpen = 0, itemOpen = -1, countAfter = 0, itemAfter = -1;
    std::string inside, outside;
    // The result is not checked, since the run ends with Cancel; what counts is what the looks saw
    // while the dialog was open.
    Run({Look([&](TPageFormatForm& f) {
             countOpen = f.SizeBx->Items().GetCount();
             itemOpen = f.SizeBx->GetItemIndex();
         }),
         kFormatSheet, D::TypeInto("WEdt", "8.5"), Look([&](TPageFormatForm& f) {
             countAfter = f.SizeBx->Items().GetCount();
             itemAfter = f.SizeBx->GetItemIndex();
         }),
         kMarginsSheet, D::ClickOn("&Mirror margins"), Look([&](TPageFormatForm& f) {
             inside = f.LMLbl->GetCaption();
             outside = f.RMLbl->GetCaption();
         }),
         D::ClickOn("Cancel")});
    // The custom item comes last, at index kCustomPaperSize, so with it the list has one entry
    // more than that index.
    EXPECT_EQ(kCustomPaperSize + 1, countOpen);
    EXPECT_EQ(kCustomPaperSize, itemOpen);
    EXPECT_EQ(kCustomPaperSize, countAfter) << "8.5 in matches US Letter again: custom goes";
    EXPECT_EQ(0, itemAfter);
    EXPECT_EQ("I&nside:", inside);
    EXPECT_EQ("&Outside:", outside);
}

// Each bad entry must raise one box at OK and leave the dialog open. Had OK closed it, Run would
// return true and the Cancel step would be left over.
TEST_F(PageFormatFormTest, RefusedSizesKeepTheDialogOpen) {
    struct Case {
        const char* edit;
        // Width 0.5 in is under the 1 in minimum and height 23 in is over the 22 in maximum; the
        // margins try an empty text, a word and a negative number.
        const char* text;
    } const cases[] = {{"WEdt", "0.5"}, {"HEdt", "23"}, {"TMEdt", ""}, {"BMEdt", "abc"}, {"LMEdt", "-1"}};
    for (const Case& c : cases) {
        gBoxes.clear();
        InitPageParams(rec_);
        EXPECT_FALSE(
            Run({kFormatSheet, D::TypeInto(c.edit, c.text), kMarginsSheet, D::ClickOn("OK"), D::ClickOn("Cancel")}))
            << c.edit;
        EXPECT_EQ(1u, gBoxes.size()) << c.edit << " '" << c.text << "'";
        EXPECT_EQ(12240, rec_.PageWidth);
        EXPECT_EQ(1440, rec_.TopMargin);
    }
    // Both limits are taken.
    EXPECT_TRUE(Run({kFormatSheet, D::TypeInto("WEdt", "1"), D::TypeInto("HEdt", "22"), D::ClickOn("OK")}));
    // The accepted limits in twips: 1 x 1440 and 22 x 1440 = 31680.
    EXPECT_EQ(1440, rec_.PageWidth);
    EXPECT_EQ(31680, rec_.PageHeight);
}

// With a printer's minimum of 0.25 in: Yes raises the margin and stays open, No closes with the margin as
// typed, Cancel stays open unchanged.
TEST_F(PageFormatFormTest, MarginsOutsideThePrintableAreaAskFirst) {
    TDocViewServices view = Answers<TDocViewServices>();
    // One member of the services is replaced before the scope is built from them; the scope then
    // lasts to the end of the test and covers the last run as well.
    view.printerMinMargins = QuarterInch;
    TSeamScope<TDocViewServices> printer(view);
    struct Case {
        int answer;
        bool closes;
        // The typed 0.1 in is 144 twips, below the minimum of 360; Yes alone changes it.
        int32_t top;
    } const cases[] = {{mrYes, false, 360}, {mrNo, true, 144}, {mrCancel, false, 144}};
    for (const Case& c : cases) {
        gBoxes.clear();
        gAnswer = c.answer;
        InitPageParams(rec_);
        // Filled from the form's own state while it is open: those runs end with Cancel, so rec_
        // would not show the raised margin.
        int32_t shown = 0;
        std::vector<D::TStep> steps = {D::TypeInto("TMEdt", "0.1"), D::ClickOn("OK")};
        // A run that closes at OK must have no further steps, or the driver would not finish.
        if (!c.closes) {
            steps.push_back(Look([&](TPageFormatForm& f) { shown = f.State.rec.TopMargin; }));
            steps.push_back(D::ClickOn("Cancel"));
        }
        EXPECT_EQ(c.closes, Run(steps)) << c.answer;
        // Stops the test here when no box came, because the next line reads the first entry.
        ASSERT_EQ(1u, gBoxes.size()) << c.answer;
        EXPECT_EQ(0u, gBoxes[0].find("One or more margins are set outside the printable area")) << gBoxes[0];
        EXPECT_EQ(c.top, c.closes ? rec_.TopMargin : shown) << c.answer;
    }
    gBoxes.clear();
    InitPageParams(rec_);
    gAnswer = mrYes;
    // After Yes the margin stands at 360, which meets the minimum, so the second OK closes the
    // dialog.
    EXPECT_TRUE(Run({D::TypeInto("TMEdt", "0.1"), D::ClickOn("OK"), D::ClickOn("OK")}));
    EXPECT_EQ(360, rec_.TopMargin) << "Yes, then OK keeps the raised margin";
}

}  // namespace pageformatformtest
