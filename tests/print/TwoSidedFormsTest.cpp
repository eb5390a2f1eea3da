// The two-sided printing wizard and the prompts between the passes, shown modally and driven with real clicks:
// which page follows which answer, what OK hands back and stores, when the wizard is asked for at all, and the
// prompts' words for the printer's way of stacking.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "FormSteps.h"
#include "foundation/OptionsScope.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "framework/controls/TabControls.h"
#include "framework/dialogs/DlgButtons.h"
#include "framework/own/Image.h"
#include "graphics/Bitmap.h"
#include "graphics/Picture.h"
#include "print/DuplexPictures.h"
#include "print/TwoSidedPrompt.h"
#include "print/TwoSidedWizard.h"

namespace twosidedformstest {

using printtest::Click;
using printtest::TFormSteps;

namespace {

using W = TTwoSidePrnOptFrm;
using TWizardSteps = TFormSteps<W>;

std::vector<std::string> gMessages;
// Takes the place of the message box and answers OK at once, so the code that asked goes on
// without a user.
int Record(const std::string& text, TMsgKind, uint16_t) {
    gMessages.push_back(text);
    return mrOK;
}

// A window's text, or the text a label drawn by its parent shows.
std::string Caption(TControl* control) {
    return control->GetCaption();
}

// A user's click on a picture or a label: the button goes down and up over it.
void ClickOver(TControl* control) {
    auto* windowed = dynamic_cast<TWinControl*>(control);
    HWND target = windowed ? windowed->Handle() : control->Parent()->Handle();
    const LPARAM at = windowed ? MAKELPARAM(3, 3) : MAKELPARAM(control->Left() + 3, control->Top() + 3);
    SendMessageA(target, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(target, WM_LBUTTONUP, 0, at);
}

// The page shown, the heading's kind and the two buttons, in one line.
std::string PageState(W& w) {
    TTabSheet* page = w.PageCtrl->ActivePage();
    const char* name = page == w.MainTabSheet         ? "main"
                       : page == w.NonDuplexTabSheet1 ? "tray"
                       : page == w.NonDuplexTabSheet2 ? "output"
                       : page == w.DuplexTabSheet     ? "duplex"
                                                      : "?";
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // heading begins with these words.
    const std::string heading = Caption(w.MainLbl).rfind("Duplex printers", 0) == 0 ? "duplex" : "other";
    return std::string(name) + " " + heading + " " + (IsWindowEnabled(w.BackBtn->Handle()) ? "back" : "-") + " " +
           Caption(w.NextBtn);
}

// The fixture is built anew for each test, so the message hook is in place before SetUp and the
// test body run.
class TwoSidedForms : public testing::Test {
protected:
    void SetUp() override { gMessages.clear(); }
    TOptionsScope options_;
    TSeamScope<TAskUserServices> asking_{{Record}};
};

}  // namespace

// The three numbers of the options are duplex, binding and stacking. In the first case printing on
// top adds 1 to the stacking and printed side up adds 2, giving 3, while the binding stays 1
// because the duplex page is never visited. The second case goes the other way and leaves the
// stacking at 2. In the third the bottom side is chosen on the form, but Cancel must leave the
// caller's stacking at 1.
TEST_F(TwoSidedForms, ThePagesFollowTheAnswersAndOkHandsThemBack) {
    struct TCase {
        const char* name;
        TTwoSidedOptions start;
        std::vector<TWizardSteps::TStep> steps;
        bool ok;
        TTwoSidedOptions result;
        std::vector<std::string> pages;
    };
    std::vector<std::string> pages;
    // Used as a step of its own, placed after a click, so it records the page that click led to.
    auto note = [&pages](W& w) { pages.push_back(PageState(w)); };
    TCase cases[] = {
        {"not duplex: front side, face up; the binding is kept",
         {1, 1, 0},
         {note, [](W& w) { Click(w.NonDuplexRadBtn); }, [](W& w) { Click(w.NextBtn); }, note,
          [](W& w) { Click(w.PrintsToTopRadBtn); }, [](W& w) { Click(w.NextBtn); }, note,
          [](W& w) { ClickOver(w.OutputTopPrintedLbl); }, [](W& w) { Click(w.NextBtn); }},
         true,
         {0, 1, 3},
         {"main other - &Next >", "tray other back &Next >", "output other back OK"}},
        {"duplex, chosen by its label; tablet by its picture; the stacking is kept",
         {0, 0, 2},
         {[](W& w) { ClickOver(w.DuplexLbl); }, [](W& w) { Click(w.NextBtn); }, note,
          [](W& w) { ClickOver(w.TabletImg); }, [](W& w) { Click(w.NextBtn); }},
         true,
         {1, 1, 2},
         {"duplex duplex back OK"}},
        {"back twice, then Cancel",
         {0, 0, 1},
         {[](W& w) { Click(w.NextBtn); }, [](W& w) { Click(w.PrintsToBtmRadBtn); }, [](W& w) { Click(w.NextBtn); },
          [](W& w) { Click(w.BackBtn); }, note, [](W& w) { Click(w.BackBtn); }, note,
          [](W& w) { Click(w.CancelBtn); }},
         false,
         {0, 0, 1},
         {"tray other back &Next >", "main other - &Next >"}},
    };
    for (TCase& c : cases) {
        SCOPED_TRACE(c.name);
        pages.clear();
        TTwoSidedOptions options = c.start;
        bool ok;
        {
            // The driver has to exist before the wizard opens, because the call below returns only
            // once the wizard is closed. Finished then shows that no step was left over, which
            // would mean the wizard closed too early.
            TWizardSteps driver(c.steps);
            ok = ShowTwoSidedPrintOptions(options, "Laser");
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(c.ok, ok);
        EXPECT_EQ(c.result, options) << EncodeTwoSidedOptions(options);
        EXPECT_EQ(c.pages, pages);
    }
}

// Caption and pictures are read in a step while the form is open and checked after it has closed.
// Quotes inside the printer's name are put into the caption unchanged.
TEST_F(TwoSidedForms, TheCaptionNamesThePrinterAndEveryChoiceHasItsPicture) {
    std::string caption;
    bool pictures = true;
    TWizardSteps driver({[&](W& w) {
                             caption = Caption(&w);
                             for (TImage* image : {w.NonDuplexImg, w.DuplexImg, w.PrintsToTopImg, w.PrintsToBtmImg,
                                                   w.OutputTopPrintedImg, w.OutputTopBlankImg, w.BookImg, w.TabletImg}) {
                                 TGraphic* g = image->Picture().GetGraphic();
                                 // One missing or empty picture turns the flag false for good;
                                 // later images cannot set it back.
                                 pictures = pictures && g && g->GetWidth() > 0;
                             }
                         },
                         [](W& w) { Click(w.CancelBtn); }});
    TTwoSidedOptions options;
    EXPECT_FALSE(ShowTwoSidedPrintOptions(options, "Office \"B\""));
    EXPECT_EQ("Two-sided Printing Options for \"Office \"B\"\"", caption);
    EXPECT_TRUE(pictures);
}

// The argument is a set of bits, each adding an overlay to the base picture; 0 gives the base
// alone. The tests compare regions of two composed pictures instead of stored images.
TEST_F(TwoSidedForms, OverlaysAreDrawnWhereTheirBitSaysAndTheirKeyColourLeavesTheBaseShowing) {
    const auto plain = ComposeDuplexPicture(0), front = ComposeDuplexPicture(dpPrintsToTop);
    const auto tray = ComposeDuplexPicture(0x20), faceUp = ComposeDuplexPicture(dpOutputPrintedUp);
    ASSERT_EQ(plain->GetWidth(), front->GetWidth());
    // Counts the pixels that differ in a rectangle whose right and bottom edges are excluded, so w
    // and h can be passed as limits. Both bitmaps must cover the rectangle.
    auto differing = [](TBitmap& a, TBitmap& b, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += a.GetCanvas()->PickPixel(x, y) != b.GetCanvas()->PickPixel(x, y);
        return n;
    };
    const int w = plain->GetWidth(), h = plain->GetHeight();
    // Bit 0 changes only the bottom right corner, and not all of it (its key colour is left out).
    EXPECT_GT(differing(*plain, *front, w / 2, h / 2, w, h), 0);
    EXPECT_EQ(0, differing(*plain, *front, 0, 0, w, h / 4));
    // Fewer than 392 of the corner's 784 pixels may change. An overlay copied as a solid block,
    // key colour included, would be expected to exceed that.
    EXPECT_LT(differing(*plain, *front, w - 28, h - 28, w, h), 28 * 28 / 2);
    // Bits 5 and 6 go onto the output tray, at its top left.
    EXPECT_GT(differing(*tray, *faceUp, 0, 0, w / 2, h / 2), 0);
    EXPECT_EQ(0, differing(*tray, *faceUp, w * 3 / 4, h * 3 / 4, w, h));
}

TEST_F(TwoSidedForms, OkOfThePrintDialogAsksForOptionsOnlyWhenThePrinterHasNone) {
    // An entry is the printer's name, "||" and three digits for duplex, binding and stacking;
    // further entries follow after another "||". "Laser||101" therefore loads as {1, 0, 1}.
    Options().print.prnDuplexInfoEx = "Laser||101";
    TTwoSidedOptions loaded;
    // Inkjet has no entry, yet the answer is true: with two-sided printing off the options are not
    // needed and the dialog may close.
    EXPECT_TRUE(EnsureTwoSidedOptions("Inkjet", false, loaded)) << "two-sided off: nothing asked";
    EXPECT_TRUE(EnsureTwoSidedOptions("Laser", true, loaded));
    EXPECT_EQ((TTwoSidedOptions{1, 0, 1}), loaded);
    EXPECT_TRUE(gMessages.empty());

    {
        // A new printer: the explanation, then the wizard answered with its defaults; stored first.
        TWizardSteps driver({[](W& w) { Click(w.NextBtn); }, [](W& w) { Click(w.PrintsToTopRadBtn); },
                             [](W& w) { Click(w.NextBtn); }, [](W& w) { Click(w.NextBtn); }});
        // The variable still holds Laser's {1, 0, 1} here. The wizard must not start from it, or
        // the first Next would lead to the duplex page instead of the tray page.
        EXPECT_TRUE(EnsureTwoSidedOptions("Inkjet", true, loaded));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ((TTwoSidedOptions{0, 0, 1}), loaded);
    EXPECT_EQ("Inkjet||001||Laser||101", Options().print.prnDuplexInfoEx);
    // Stops the test if there is no message, since the text check reads the first one. Exactly one
    // also shows that the known printer and the switched-off case asked nothing.
    ASSERT_EQ(1u, gMessages.size());
    EXPECT_EQ(std::string("The Two-Sided Printing options are printer-dependent. These have not been defined for "
                          "\"Inkjet\" yet.\rPlease click on OK to specify adequate settings for your printer.\r"
                          "Velmoran will memorize them once and for all."),
              gMessages[0]);

    {
        // The wizard cancelled: the dialog stays, nothing is stored.
        TWizardSteps driver({[](W& w) { Click(w.CancelBtn); }});
        EXPECT_FALSE(EnsureTwoSidedOptions("Plotter", true, loaded));
    }
    EXPECT_EQ("Inkjet||001||Laser||101", Options().print.prnDuplexInfoEx);

    {
        // Edited again: the old entry goes, the new one heads the list.
        TWizardSteps driver({[](W& w) { Click(w.DuplexRadBtn); }, [](W& w) { Click(w.NextBtn); },
                             [](W& w) { Click(w.NextBtn); }});
        // The digits come out as 101 again, so only the changed order shows that the entry was
        // rewritten. No step touches the stacking, and its 1 is still there.
        EXPECT_TRUE(EditTwoSidedOptions("Laser"));
    }
    EXPECT_EQ("Laser||101||Inkjet||001", Options().print.prnDuplexInfoEx);
}

// The blank side has to face the way the printer prints. Stacking 3 has the print-on-top bit set
// and says UP; 0 and 2 lack it and say DOWN, whatever the other bit is. A single sheet gets its
// own wording without a number.
TEST_F(TwoSidedForms, ThePromptsWordsFollowTheSheetsAndTheSideThePrinterPrintsOn) {
    struct TCase {
        int32_t sheets;
        uint8_t stacking;
        const char* second;
    } cases[] = {
        {6, 0, "When printing of the 6 page(s) is complete, please move the stack of printed pages back into the input "
               "tray with the blank side facing DOWN, then click OK."},
        {6, 3, "When printing of the 6 page(s) is complete, please move the stack of printed pages back into the input "
               "tray with the blank side facing UP, then click OK."},
        {1, 2, "When printing of the first side is complete, please move the sheet of paper back into the input tray "
               "with the blank side facing DOWN, then click OK."},
    };
    for (const TCase& c : cases) {
        TTwoSidedOptions options;
        options.stacking = c.stacking;
        EXPECT_EQ(c.second, TwoSidedSecondPassText(c.sheets, options));
    }
    EXPECT_EQ("Please place 6 blank paper sheet(s) in the input tray of your printer, then click OK.",
              TwoSidedFirstPassText(6));
}

// One driver serves two prompts in a row: the first two steps answer pass 0 with OK, the last two
// answer pass 1 with Cancel. The return value tells the caller whether to go on.
TEST_F(TwoSidedForms, EachPassShowsItsOwnPageAndOnlyOkGoesOn) {
    using P = TTwoSidePrintFrm;
    struct TSeen {
        std::string caption, label;
        bool secondPage = false;
    };
    std::vector<TSeen> seen;
    // Reads the label that belongs to the page actually shown, so a prompt opened on the wrong
    // page fails on both the flag and the text.
    auto look = [&seen](P& p) {
        const bool second = p.PageCtrl->ActivePage() == p.StepBSheet;
        seen.push_back({Caption(&p), Caption(second ? p.Step2Lbl : p.Step1Lbl), second});
    };
    TTwoSidedOptions options;
    options.stacking = 1;
    {
        TFormSteps<P> driver({look, [](P& p) { Click(p.DlgButtons()->Button(dbOK)); }, look,
                              [](P& p) { Click(p.DlgButtons()->Button(dbCancel)); }});
        EXPECT_TRUE(ShowTwoSidedPrintPrompt("Laser", 3, 0, options));
        EXPECT_FALSE(ShowTwoSidedPrintPrompt("Laser", 3, 1, options));
    }
    // Two entries are needed before seen[0] and seen[1] may be read; fewer would mean that a
    // prompt never ran its look step.
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ("Two-Sided Printing (Laser)", seen[0].caption);
    EXPECT_FALSE(seen[0].secondPage);
    EXPECT_EQ(TwoSidedFirstPassText(3), seen[0].label);
    EXPECT_TRUE(seen[1].secondPage);
    EXPECT_EQ(TwoSidedSecondPassText(3, options), seen[1].label);
}

}  // namespace twosidedformstest
