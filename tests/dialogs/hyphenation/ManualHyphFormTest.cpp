// The manual hyphenation dialog: which gap a click chooses, the range a choice is kept in, the default button
// with and without suggestions, and the answers of its buttons.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/format/ModalDriver.h"
#include "dialogs/hyphenation/HyphenationFormClasses.h"
#include "dialogs/hyphenation/ManualHyphForm.h"
#include "framework/base/WndProcObject.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "graphics/Font.h"
#include "tools/LanguageManager.h"

namespace {

using D = TModalDriver;

// A box state that needs no window: five letters, each 10 pixels wide, with gap n lying after n
// letters. A head of 1 and a tail of 1 allow gaps 2 to 4, that is head + 1 up to 5 - 1. GapAt and
// Clamped are tested on it alone; the form tests below then run clicks and suggestions through the
// real dialog, where a choice passes the same limits.
THyphenationBoxState FiveLetters() {
    THyphenationBoxState box;
    box.word = "abcde";
    box.gaps = {0, 10, 20, 30, 40, 50};
    box.head = 1;
    box.tail = 1;
    return box;
}

// Opens the form without showing it and hands it to the caller. "hyphenation" has 11 letters, so a
// head of 1 and a tail of 2 allow gaps 2 to 9.
std::unique_ptr<TManualHyphForm> OpenForm(const std::vector<int32_t>& suggestions) {
    RegisterHyphenationFormClasses();
    std::unique_ptr<TManualHyphForm> form(NewForm<TManualHyphForm>(nullptr));
    form->Open("hyphenation", 0x0409, suggestions, 1, 2);
    return form;
}

}  // namespace

TEST(THyphenationBoxState, AClickChoosesTheNearerOfTwoGaps) {
    const THyphenationBoxState box = FiveLetters();
    // The 4 pixels come off first, then the nearest position wins: 16 is 4 away from gap 2 and 6
    // from gap 1, while 15 is 5 away from both. 49 lies nearest to gap 5, but 4 is the last gap a
    // click can give. The -2 for a miss differs from -1, which stands for a choice of no hyphen.
    const struct {
        int32_t x;  // box pixels; gaps lie 4 pixels right of their position
        int32_t gap;
    } cases[] = {
        {4 + 12, 1}, {4 + 16, 2}, {4 + 15, 1} /* a tie: the first */, {4 + 0, 0}, {4 + 49, 4} /* never the last */,
        {4 + 200, 4}, {0, -2} /* left of every gap */,
    };
    for (const auto& c : cases) EXPECT_EQ(c.gap, box.GapAt(c.x)) << c.x;
}

TEST(THyphenationBoxState, AChoiceIsKeptWithinTheAllowedGaps) {
    const THyphenationBoxState box = FiveLetters();
    EXPECT_EQ(2, box.Clamped(0)) << "the grey start chooses the first allowed gap";
    EXPECT_EQ(2, box.Clamped(1));
    EXPECT_EQ(3, box.Clamped(3));
    EXPECT_EQ(4, box.Clamped(5)) << "the grey end chooses the last allowed gap";
    // -1 has to be let through before the lower limit applies, or it would be raised to 2 and a
    // word without a hyphen would gain one.
    EXPECT_EQ(-1, box.Clamped(-1)) << "no hyphen stays no hyphen";
}

TEST(TManualHyphForm, WithoutSuggestionsDontHyphenateIsTheDefaultUntilAGapIsClicked) {
    auto form = OpenForm({});
    // Nothing is chosen yet, so there is no gap to accept: Yes is disabled and Enter falls to No.
    EXPECT_EQ(-1, form->Box.chosen);
    EXPECT_FALSE(form->YesBtn->Enabled());
    EXPECT_TRUE(form->NoBtn->Default());
    // One pixel into the word is nearest to gap 0, which is below the allowed range, so the choice
    // is raised to 2.
    form->ClickAt(4 + 1);  // in the grey start
    EXPECT_EQ(2, form->Box.chosen) << "head + 1";
    EXPECT_TRUE(form->YesBtn->Enabled());
    EXPECT_TRUE(form->YesBtn->Default());
    EXPECT_FALSE(form->NoBtn->Default());
}

TEST(TManualHyphForm, TheLastSuggestionInRangeIsChosen) {
    // 1 is before the allowed range (head 1), 10 after it (tail 2 of 11 letters).
    auto form = OpenForm({1, 2, 6, 10});
    EXPECT_EQ(6, form->Box.chosen);
    EXPECT_TRUE(form->YesBtn->Default());
    // A word of 11 letters has 12 gaps, both ends included. Their positions must keep rising,
    // since two gaps at the same place could not be told apart by a click.
    EXPECT_EQ(12u, form->Box.gaps.size());
    for (size_t i = 1; i < form->Box.gaps.size(); ++i) EXPECT_GT(form->Box.gaps[i], form->Box.gaps[i - 1]);
}

TEST(TManualHyphForm, TheButtonsAnswer) {
    const std::string caption = "Manual Hyphenation: " + LangManager().GetLanguageName(0x0409);
    // 99 is no gap of this word, so finding it again shows that Cancel left the caller's variable
    // alone. Don't Hyphenate is an accepted answer that stores -1, and Hyphenate stores 6, the
    // suggestion chosen on opening.
    const struct {
        const char* button;
        bool accepted;
        int32_t breakAt;
    } cases[] = {{"&Hyphenate", true, 6}, {"Do&n't Hyphenate", true, -1}, {"Cancel", false, 99}};
    for (const auto& c : cases) {
        D driver(caption, {D::ClickOn(c.button)});
        int32_t breakAt = 99;
        EXPECT_EQ(c.accepted, ShowManualHyphenationDialog("hyphenation", 0x0409, {2, 6}, 1, 2, breakAt)) << c.button;
        EXPECT_TRUE(driver.Finished()) << c.button;
        EXPECT_EQ(c.breakAt, breakAt) << c.button;
    }
}

// The first showing is placed by the main window; the user's move is kept for the next one, by the left and the
// bottom edge, though without suggestions the dialog drops the line that explains them.
TEST(TManualHyphForm, FirstShownWhereTheMainWindowPlacesItThenWhereTheUserLeftIt) {
    const std::string caption = "Manual Hyphenation: " + LangManager().GetLanguageName(0x0409);
    // The place is remembered from one showing to the next, so it is forgotten here to make the
    // first showing a true first, and again at the end so that later tests don't inherit it.
    ForgetManualHyphenationPlace();
    TManualHyphPlacementServices placement;
    // Taking the height off the top puts the bottom edge at 456 however tall the form is.
    placement.placeFirst = [](TForm& form) { form.SetBounds(123, 456 - form.Height(), form.Width(), form.Height()); };
    TSeamScope<TManualHyphPlacementServices> place(placement);
    RECT first{}, second{};
    // Each starts as the opposite of what is expected, so a step that never ran makes its check
    // fail.
    bool firstExplains = false, secondExplains = true;
    const auto explains = [](HWND dialog) {
        // The cast gives null for a window that isn't this form, and the answer is then false.
        auto* form = dynamic_cast<TManualHyphForm*>(FindControl(dialog));
        return form && form->Lbl2->Visible();
    };
    int32_t breakAt = 0;
    {
        D driver(caption, {[&](HWND dialog) {
                               GetWindowRect(dialog, &first);
                               firstExplains = explains(dialog);
                               // Moves the dialog without resizing it: the top left corner goes to
                               // (40, 60), so the bottom edge lies at 60 plus the first height.
                               SetWindowPos(dialog, nullptr, 40, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                           },
                           D::ClickOn("Do&n't Hyphenate")});
        EXPECT_TRUE(ShowManualHyphenationDialog("hyphenation", 0x0409, {2, 6}, 1, 2, breakAt));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(123, first.left);
    EXPECT_EQ(456, first.bottom);
    const int32_t firstHeight = first.bottom - first.top;
    {
        D driver(caption, {[&](HWND dialog) {
                               GetWindowRect(dialog, &second);
                               secondExplains = explains(dialog);
                           },
                           D::ClickOn("Cancel")});
        EXPECT_FALSE(ShowManualHyphenationDialog("hyphenation", 0x0409, {}, 1, 2, breakAt));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(40, second.left);
    // If the first showing were 200 high, its bottom would be at 260; a second one only 180 high
    // must then open with its top at 80, not at 60.
    EXPECT_EQ(60 + firstHeight, second.bottom) << "kept by its bottom edge";
    EXPECT_TRUE(firstExplains) << "suggestions shown: the red lines are explained";
    EXPECT_FALSE(secondExplains) << "no suggestions: no line explaining them";
    ForgetManualHyphenationPlace();
}

TEST(TManualHyphForm, TheWordIsDrawnInTheCharacterSetOfItsLanguage) {
    RegisterHyphenationFormClasses();
    const struct {
        int32_t language;
        uint8_t charset;
    } cases[] = {{0x0409, ANSI_CHARSET}, {0x0419, RUSSIAN_CHARSET}, {0x0408, GREEK_CHARSET}};
    for (const auto& c : cases) {
        std::unique_ptr<TManualHyphForm> form(NewForm<TManualHyphForm>(nullptr));
        // The word is in Latin letters for every language, so the character set can come only from
        // the language number.
        form->Open("abcdef", c.language, {3}, 0, 1);
        EXPECT_EQ(c.charset, form->BoxCharset()) << c.language;
    }
}
