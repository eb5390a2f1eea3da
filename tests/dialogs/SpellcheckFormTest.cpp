// The spellcheck dialog from its form resource, over a spellchecker of the program's own engine: what it shows
// for a misspelt and a doubled word, and what each button does to the answer and to the spellchecker.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/SpellcheckForm.h"
#include "dialogs/format/ModalDriver.h"
#include "editing/autocorrect/AutoCorrectRules.h"
#include "editing/autocorrect/AutocorrectManager.h"
#include "foundation/OptionsScope.h"
#include "foundation/settings/Options.h"
#include "framework/application/App.h"
#include "tools/LanguageManager.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/Seam.h"
#include "framework/components/ClassRegistry.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/Utf16Controls.h"
#include "tools/spelling/DocumentCheck.h"
#include "tools/spelling/SpellcheckManager.h"
#include "tools/spelling/Spellchecker.h"
#include "tools/spelling/UserDictionaries.h"
#include "tools/spelling/SpellingTestSupport.h"

namespace spellcheckformtest {

namespace {

std::vector<std::string> gBoxes;
int gBoxAnswer = mrNo;
int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return gBoxAnswer;
}

class SpellcheckFormTest : public testing::Test {
protected:
    void SetUp() override {
        gBoxes.clear();
        gBoxAnswer = mrNo;
        folder_.Write("en.tlx", "the\r\nworld\r\nword\r\n");
        folder_.Describe("en.vqc", 1033, {"en.tlx"});
        manager_ = std::make_unique<TSpellcheckManager>(folder_.Path());
        manager_->ScanSpellcheckers();
        speller_ = manager_->GetSpellchecker(1033, true);
        ASSERT_NE(speller_, nullptr);
        RegisterClassList({&TSpellcheckForm::StaticClass(), &TLabel::StaticClass(), &TEditW::StaticClass(),
                           &TListBox::StaticClass(), &TButton::StaticClass(), &TComboBox::StaticClass()});
        form_.reset(NewForm<TSpellcheckForm>(nullptr));
        request_.spellchecker = speller_;
        request_.language = 1033;
        request_.word = "wrold";
        request_.suggestions = {"world", "word"};
        request_.replacement = "world";
    }
    void TearDown() override {
        form_.reset();
        speller_ = nullptr;
        manager_.reset();
    }
    TSpellFolder folder_;
    std::unique_ptr<TSpellcheckManager> manager_;
    TSpellchecker* speller_ = nullptr;
    std::unique_ptr<TSpellcheckForm> form_;
    TSpellcheckDialogRequest request_;
    TSeamScope<TAskUserServices> boxes_{{RecordBox}};
};

}  // namespace

TEST_F(SpellcheckFormTest, ShowsTheWordItsReplacementAndTheSuggestions) {
    form_->Prepare(request_);
    EXPECT_EQ(form_->GetCaption().rfind("Spellcheck - ", 0), 0u);
    EXPECT_EQ(form_->MisspeltWordLbl->GetCaption(), "&Missing from the dictionary:");
    EXPECT_EQ(form_->MisspeltWordEdt->GetTextW(), L"wrold");
    EXPECT_EQ(form_->RplcWithEdt->GetTextW(), L"world");
    ASSERT_EQ(form_->SuggestLstBx->Items().GetCount(), 2);
    EXPECT_EQ(form_->SuggestLstBx->GetItemIndex(), 0);
    EXPECT_TRUE(form_->SuggestLstBx->Enabled());
    EXPECT_TRUE(form_->ChangeBtn->Default());
    EXPECT_TRUE(form_->CancelBtn->Cancel());
    EXPECT_EQ(form_->ChangeBtn->Hint(), "Replace current document occurrence of \"wrold\" with \"world\"");
    // No user dictionary yet: nothing to choose, and the additions have no hint.
    EXPECT_FALSE(form_->LexCmbBx->Enabled());
    EXPECT_FALSE(form_->EditLexBtn->Enabled()) << "no user dictionary to edit";
    EXPECT_EQ(form_->AddToLexBtn->Hint(), "");

    // A doubled word offers only the single word; no suggestion at all shows a disabled placeholder.
    TSpellcheckDialogRequest doubled = request_;
    doubled.word = "the the";
    doubled.doubled = true;
    doubled.replacement = "the";
    doubled.suggestions = {"the"};
    form_->Prepare(doubled);
    EXPECT_EQ(form_->MisspeltWordLbl->GetCaption(), "&Doubled words:");
    ASSERT_EQ(form_->SuggestLstBx->Items().GetCount(), 1);
    EXPECT_EQ(form_->SuggestLstBx->Items().Get(0), "the");
    TSpellcheckDialogRequest none = request_;
    none.suggestions.clear();
    none.replacement.clear();
    form_->Prepare(none);
    ASSERT_EQ(form_->SuggestLstBx->Items().GetCount(), 1);
    EXPECT_EQ(form_->SuggestLstBx->Items().Get(0), "(no suggestions)");
    EXPECT_FALSE(form_->SuggestLstBx->Enabled());
}

// Each button's answer: Change gives the edited replacement, Ignore leaves the word, Cancel stops the check;
// a click on a suggestion makes it the replacement.
TEST_F(SpellcheckFormTest, ButtonsAnswerTheCheck) {
    struct Case {
        const char* name;
        TButton* TSpellcheckForm::*button;
        int answer;
        const char* replacement;
    } cases[] = {
        {"Change", &TSpellcheckForm::ChangeBtn, saReplace, "word"},
        {"Ignore", &TSpellcheckForm::IgnoreBtn, saLeave, "world"},
        {"Cancel", &TSpellcheckForm::CancelBtn, saStop, "world"},
    };
    for (const Case& c : cases) {
        TSpellcheckDialogRequest request = request_;
        form_->SetModalResult(mrNone);
        form_->Prepare(request);
        form_->SuggestLstBx->SetItemIndex(1);
        form_->SuggestionClick(form_->SuggestLstBx);
        EXPECT_EQ(form_->RplcWithEdt->GetTextW(), L"word") << c.name;
        form_->ButtonClick((*form_).*c.button);
        EXPECT_NE(form_->ModalResult(), mrNone) << c.name;
        EXPECT_EQ(form_->Answer(form_->ModalResult()), c.answer) << c.name;
        EXPECT_EQ(request.replacement, c.answer == saReplace ? c.replacement : "world") << c.name;
    }
}

// Change All and Ignore All teach the spellchecker for the run; the additions to a dictionary ask first when
// there is none, and a refusal adds nothing and keeps the dialog open.
TEST_F(SpellcheckFormTest, AllButtonsAndDictionaryAdditionsReachTheSpellchecker) {
    form_->Prepare(request_);
    form_->ButtonClick(form_->ChangeAllBtn);
    EXPECT_EQ(form_->Answer(form_->ModalResult()), saReplace);
    std::vector<std::string> replacement;
    EXPECT_EQ(speller_->CheckWord("wrold", false, &replacement), srAutoReplace);
    ASSERT_EQ(replacement.size(), 1u);
    EXPECT_EQ(replacement[0], "world");

    TSpellcheckDialogRequest other = request_;
    other.word = "qzxv";
    form_->SetModalResult(mrNone);
    form_->Prepare(other);
    form_->ButtonClick(form_->IgnoreAllBtn);
    EXPECT_EQ(form_->Answer(form_->ModalResult()), saLeave);
    EXPECT_EQ(speller_->CheckWord("qzxv", false, nullptr), srCorrect);

    TSpellcheckDialogRequest add = request_;
    add.word = "vlorp";
    form_->SetModalResult(mrNone);
    form_->Prepare(add);
    form_->ButtonClick(form_->AddToLexBtn);  // the question is answered No
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_NE(gBoxes[0].find("No custom dictionary is currently available for this language"), std::string::npos);
    EXPECT_EQ(form_->ModalResult(), mrNone);
    EXPECT_EQ(speller_->CheckWord("vlorp", false, nullptr), srMisspelt);
    gBoxAnswer = mrYes;
    form_->ButtonClick(form_->AddToLexBtn);
    EXPECT_EQ(form_->Answer(form_->ModalResult()), saLeave);
    EXPECT_EQ(speller_->CheckWord("vlorp", false, nullptr), srCorrect);
    EXPECT_EQ(speller_->EditableLexicons().Count(), 1);

    // Edit opens the chosen user dictionary's words; the dialog stays on its word.
    static std::vector<std::string> edited;
    edited.clear();
    TSeamScope<TUserDictionaryEditorServices> editor{{[](std::vector<std::string>& words, const std::string&,
                                                         const std::string&, int32_t) {
        edited = words;
        return false;
    }}};
    form_->SetModalResult(mrNone);
    form_->Prepare(request_);
    ASSERT_TRUE(form_->EditLexBtn->Enabled());
    form_->ButtonClick(form_->EditLexBtn);
    EXPECT_EQ(edited, std::vector<std::string>{"vlorp"});
    EXPECT_EQ(form_->ModalResult(), mrNone);

    // Adding an empty replacement is refused with its message.
    form_->SetModalResult(mrNone);
    form_->Prepare(request_);
    form_->RplcWithEdt->SetTextW(L"");
    gBoxes.clear();
    form_->ButtonClick(form_->AddReplacementToLexBtn);
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0], "Please specify the word you want added to the dictionary.");
    EXPECT_EQ(form_->ModalResult(), mrNone);
}

// Shown modally, the dialog waits three times as long before a hint and keeps it four times as long, and puts
// the delays back afterwards; the dictionary editor opened from it offers the document word.
TEST_F(SpellcheckFormTest, ModalRunLengthensHintDelaysAndTheEditorOffersTheWord) {
    // Run alone, no earlier suite has made the application object.
    struct TOwnApplication {
        const bool made = Application() == nullptr;
        TOwnApplication() { if (made) InitApplication(); }
        ~TOwnApplication() { if (made) DoneApplication(); }
    } own;
    TApp* app = Application();
    ASSERT_NE(app, nullptr);
    const int32_t pause = app->HintPause(), shortPause = app->HintShortPause(), hide = app->HintHidePause();
    static int32_t seenPause, seenShort, seenHide;
    seenPause = seenShort = seenHide = 0;
    TModalDriver driver("Spellcheck - " + LangManager().GetLanguageName(1033),
                        {[](HWND) {
                             seenPause = Application()->HintPause();
                             seenShort = Application()->HintShortPause();
                             seenHide = Application()->HintHidePause();
                         },
                         TModalDriver::ClickOn("Cancel")});
    EXPECT_EQ(ShowSpellcheckDialog(request_), saStop);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(seenPause, 3 * pause);
    EXPECT_EQ(seenShort, 3 * shortPause);
    EXPECT_EQ(seenHide, 4 * hide);
    EXPECT_EQ(app->HintPause(), pause);
    EXPECT_EQ(app->HintShortPause(), shortPause);
    EXPECT_EQ(app->HintHidePause(), hide);
    FreeSpellcheckForm();

    static std::string offered;
    offered = "none";
    TSeamScope<TUserDictionaryEditorServices> editor{
        {[](std::vector<std::string>&, const std::string&, const std::string&, int32_t) {
            offered = TakeDictionaryEditorWord();
            return false;
        }}};
    gBoxAnswer = mrYes;
    form_->Prepare(request_);
    form_->ButtonClick(form_->AddToLexBtn);  // makes the user dictionary the editor opens
    form_->SetModalResult(mrNone);
    form_->Prepare(request_);
    form_->ButtonClick(form_->EditLexBtn);
    EXPECT_EQ(offered, "wrold");
    EXPECT_EQ(TakeDictionaryEditorWord(), "") << "the word is offered once";
}

// Change All hands its pair to AutoCorrect only when the user's AutoCorrect option asks for it. English and French
// words are remembered with their ligatures spelt out, as every lookup spells them: else a word with one would
// never be changed again.
TEST_F(SpellcheckFormTest, ChangeAllTeachesAutoCorrectWhenTheOptionIsOn) {
    const bool made = !AutocorrectManager();
    if (made) CreateAutocorrectManager(nullptr);
    TOptionsScope options;
    struct TCase {
        const char* word;
        bool optionOn;
        const char* remembered;
    };
    for (const TCase c : {TCase{"zwrolda", false, "zwrolda"}, TCase{"zwroldb", true, "zwroldb"},
                          TCase{"c\x9Curz", true, "coeurz"}, TCase{"\x8Cuvrez", true, "Oeuvrez"},
                          TCase{"\xC6sopz", false, "Aesopz"}}) {
        SCOPED_TRACE(c.word);
        TAutocorrectLangOptions& lang = AutocorrectManager()->GetLangOptions(1033);
        ASSERT_LT(lang.FindReplacement(c.remembered), 0);
        uint32_t& flags = Options().misc.autocorrectFlags;
        flags = c.optionOn ? flags | acChangeAllAddsPairs : flags & ~static_cast<uint32_t>(acChangeAllAddsPairs);
        TSpellcheckDialogRequest request = request_;
        request.word = c.word;
        form_->SetModalResult(mrNone);
        form_->Prepare(request);
        form_->ButtonClick(form_->ChangeAllBtn);
        EXPECT_EQ(form_->Answer(form_->ModalResult()), saReplace);
        std::vector<std::string> replacement;
        EXPECT_EQ(speller_->CheckWord(c.word, false, &replacement), srAutoReplace) << "met again as typed";
        EXPECT_EQ(replacement, std::vector<std::string>{"world"});
        const int32_t found = lang.FindReplacement(c.remembered);
        if (!c.optionOn) {
            EXPECT_LT(found, 0);
            continue;
        }
        ASSERT_GE(found, 0);
        EXPECT_EQ(lang.GetReplacePair(found).replace, c.remembered);
        EXPECT_EQ(lang.GetReplacePair(found).withW, L"world");
    }
    if (made) FreeAutocorrectManager();
}

}  // namespace spellcheckformtest
