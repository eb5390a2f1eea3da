// The word-case question of a dictionary addition: which words it asks about, the three forms it offers with the
// one preselected, the label clicks, and a cancelled question that adds nothing and makes no dictionary.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dialogs/AdjustWordCaseForm.h"
#include "foundation/Seam.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "tools/spelling/SpellcheckManager.h"
#include "tools/spelling/Spellchecker.h"
#include "tools/spelling/UserDictionaries.h"
#include "tools/spelling/SpellingTestSupport.h"

// The word is judged part by part, split at hyphens and, in some languages, apostrophes. "o'NEILL"
// is asked about because neither of its parts mixes cases in the middle, while "McDonald" is not.
// A word that is not asked about comes back unchanged in all three forms.
TEST(AdjustWordCase, PatternsAndWhichWordsAreAsked) {
    struct TCase {
        const char* word;
        int32_t language;
        bool ask;
        const char* lower;
        const char* capitalised;
        const char* upper;
        int preselected;
    };
    // The languages are Windows identifiers: 1033 is US English, 1036 French and 1031 German. The
    // accented letters are single code-page bytes, and their literals are split because the C of
    // "COLE" is a hexadecimal digit and would otherwise join the escape.
    const TCase cases[] = {
        {"JEAN-PIERRE", 1036, true, "jean-pierre", "Jean-Pierre", "JEAN-PIERRE", 3},
        {"Paris", 1033, true, "paris", "Paris", "PARIS", 2},
        {"o'NEILL", 1033, true, "o'neill", "O'Neill", "O'NEILL", 2},
        {"D'ARTAGNAN", 1031, true, "d'artagnan", "D'artagnan", "D'ARTAGNAN", 3},  // no apostrophe rule in German
        {"\xC9" "COLE", 1036, true, "\xE9" "cole", "\xC9" "cole", "\xC9" "COLE", 3},
        {"McDonald", 1033, false, "McDonald", "McDonald", "McDonald", 2},  // a part in mixed case
        {"paris", 1033, false, "paris", "paris", "paris", 2},
        {"A", 1033, false, "A", "A", "A", 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.word);
        const TWordCasePatterns p = WordCasePatterns(c.word, c.language);
        EXPECT_EQ(p.ask, c.ask);
        EXPECT_EQ(p.lower, c.lower);
        EXPECT_EQ(p.capitalised, c.capitalised);
        EXPECT_EQ(p.upper, c.upper);
        // The preselected form counts from 1 (lower, capitalised, upper) and matters only when the
        // question is asked.
        if (c.ask) EXPECT_EQ(p.preselected, c.preselected);
    }
}

TEST(AdjustWordCase, TheFormShowsTheFormsAndALabelChoosesOrConfirms) {
    RegisterClassList({&TAdjustWordCaseFrm::StaticClass(), &TLabel::StaticClass(), &TRadioButton::StaticClass()});
    std::unique_ptr<TAdjustWordCaseFrm> form(NewForm<TAdjustWordCaseFrm>(nullptr));
    EXPECT_EQ(form->GetCaption(), "Add Word To Dictionary");
    form->Open(WordCasePatterns("JEAN-PIERRE", 1036), 1036);
    // Each label holds its own form and those after it, one per line, so the first shows three
    // lines and the last just one.
    EXPECT_EQ(form->L1->GetCaption(), "jean-pierre\r\nJean-Pierre\r\nJEAN-PIERRE");
    EXPECT_EQ(form->L2->GetCaption(), "Jean-Pierre\r\nJEAN-PIERRE");
    EXPECT_EQ(form->L3->GetCaption(), "JEAN-PIERRE");
    EXPECT_TRUE(form->RadBtn3->Checked());
    EXPECT_EQ(form->Chosen(), "JEAN-PIERRE");
    // A click on a label checks its radio button and leaves the dialog open; the double click
    // further down also confirms with mrOK. Both handlers find the choice from the control passed
    // to them.
    form->LblClick(form->L1);
    EXPECT_TRUE(form->RadBtn1->Checked());
    EXPECT_EQ(form->Chosen(), "jean-pierre");
    EXPECT_EQ(form->ModalResult(), mrNone);
    form->RadBtnDblClick(form->L2);
    EXPECT_EQ(form->Chosen(), "Jean-Pierre");
    EXPECT_EQ(form->ModalResult(), mrOK);
}

namespace {
std::string gAsked;
bool gAccept = false;
// Takes the dialog's place: it notes the word it was asked about and replaces it only when
// accepting. Returning false is the cancel.
bool FakeAdjust(std::string& word, int32_t) {
    gAsked = word;
    if (gAccept) word = "Jean-Pierre";
    return gAccept;
}
}  // namespace

// Through the spellchecker: the chosen form is what the dictionary gets; a cancel adds nothing and leaves no
// new dictionary behind.
TEST(AdjustWordCase, TheSpellcheckerAddsTheChosenFormAndNothingOnCancel) {
    TSpellFolder folder;
    folder.Write("fr.tlx", "maison\r\n");
    folder.Describe("fr.vqc", 1036, {"fr.tlx"});
    TSpellcheckManager manager(folder.Path());
    // The word list and its description must be in the folder before this scan, which is what
    // makes the French checker available.
    manager.ScanSpellcheckers();
    TSpellchecker* s = manager.GetSpellchecker(1036, true);
    ASSERT_NE(s, nullptr);
    TSeamScope<TWordCaseServices> asking{{FakeAdjust}};
    gAccept = false;
    // The cancel comes first, while no user dictionary exists yet, so a count of 0 proves that
    // none was made.
    EXPECT_FALSE(s->AddUserWord("JEAN-PIERRE", -1));
    EXPECT_EQ(gAsked, "JEAN-PIERRE");
    EXPECT_EQ(s->EditableLexicons().Count(), 0) << "a cancelled addition made a dictionary";
    gAccept = true;
    EXPECT_TRUE(s->AddUserWord("JEAN-PIERRE", -1));
    EXPECT_EQ(s->CheckWord("Jean-Pierre", false, nullptr), srCorrect);
    // The dictionary holds the capitalised form, which does not cover the word in lower case.
    EXPECT_EQ(s->CheckWord("jean-pierre", false, nullptr), srMisspelt);
}
