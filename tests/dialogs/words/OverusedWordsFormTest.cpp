// The Overused Words window from its resource, driven with real clicks on a small English document: what each page
// finds, what it refuses, and what the frequency list does with its buttons, the Esc abort and the clipboard.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/format/ModalDriver.h"
#include "dialogs/words/OverusedWordsForm.h"
#include "document/TextDocSupport.h"
#include "document/statistics/WordFrequencies.h"
#include "editing/UndoTestSupport.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/CodePages.h"
#include "foundation/strings/OverusedWordsData.h"
#include "foundation/strings/StringList.h"
#include "framework/controls/Buttons.h"
#include "framework/controls/Label.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/TabControls.h"
#include "framework/controls/ValEdit.h"
#include "framework/own/Panel.h"
#include "framework/own/SpeedButton.h"
#include "tools/words/OverusedWordsServices.h"
#include "tools/words/RepetitionSearch.h"
#include "tools/words/WordForms.h"
#include "tests/document/ActiveDocScope.h"

namespace {

using D = TModalDriver;

// 1033 is the Windows language identifier for US English. The helper English() spells the same
// number inside its markup, so the two must change together, or the test text and the word data
// would belong to different languages.
constexpr int32_t kEnglishUS = 1033;

std::vector<std::string> gMessages;
std::vector<std::string> gStatus;
TDoc* gDoc = nullptr;
bool gEscPressed = false;
int gLongOperations = 0;

// Answers mrOK at once, so no message box waits for a user. The text is kept, and a test can check
// both the wording and how many messages came.
int Record(const std::string& text, TMsgKind, uint16_t) {
    gMessages.push_back(text);
    return mrOK;
}

// Reads gDoc at the time of the call. The fixture's activeDoc_ is built before SetUp has a
// document to give, so it has to hold this function rather than the pointer.
TDoc* TestDoc() {
    return gDoc;
}

// Stores panel and text as one string, for example "2:Words in sentence: 5". Empty texts are
// dropped, so clearing a panel does not count as a report.
void RecordStatus(int32_t panel, const std::string& text) {
    if (!text.empty()) gStatus.push_back(std::to_string(panel) + ":" + text);
}

// The count tells the tests how often the frequency list was collected: 1 after the page opens, 2
// after a rebuild.
void BeginLong() {
    ++gLongOperations;
}

// The result says whether Esc was pressed during the operation. With true the form gives up the
// collection and shows its aborted panel.
bool EndLong() {
    return gEscPressed;
}

// Limits the visit to the fixture's document. With gDoc null, as after TearDown, nothing is
// visited.
void OnlyTheTestDoc(void (*visit)(TDoc&, void*), void* context) {
    if (gDoc) visit(*gDoc, context);
}

// Marks the text as US English in the document's own markup, so that it is matched with the word
// lists EnglishData() returns.
std::string English(const std::string& text) {
    return "<22=1033>" + text + "{2}";
}

// Returns a reference to data that outlives the test, so a write through it would reach later
// tests. This is why the fixture keeps copies of the lists and puts them back.
TOverusedWords_LangData& EnglishData() {
    return OverusedLanguageData(kEnglishUS);
}

// Gives each test a fresh document, fixed options and recorded services. The order matters: the
// seams are members, in place before SetUp and until after TearDown, and a test adds its text
// before it calls Open, because opening the frequency page already collects the words.
class OverusedWordsFormTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        gMessages.clear();
        gStatus.clear();
        gEscPressed = false;
        gLongOperations = 0;
        // Taken after the base SetUp has run, so that the services see this test's document.
        gDoc = doc.get();
        keptPairs_ = EnglishData().wordPairs;
        keptUnwanted_ = EnglishData().exclusions;
        keptGroups_ = EnglishData().userGroups;
        // The tests compare the whole unwanted list, for example with just "green", so it has to
        // start empty.
        EnglishData().exclusions.clear();
        // 0x5B is binary 0101 1011: bits 0, 1, 3, 4 and 6 are on. Bit 3, which puts unwanted
        // entries first, is therefore on unless a test switches it off.
        Options().misc.overusedFlags = 0x5B;
        Options().misc.minDistance = 15;
        Options().misc.sentSize = 25;
    }
    void TearDown() override {
        // The form goes first, while the document and the recorded services it may use still
        // exist.
        FreeOverusedWordsForm();
        EnglishData().wordPairs = keptPairs_;
        EnglishData().exclusions = keptUnwanted_;
        EnglishData().userGroups = keptGroups_;
        // The index is derived from userGroups, so it is rebuilt after the groups are back. The
        // word forms are forgotten next, or forms worked out from a test's groups could remain.
        EnglishData().BuildGroupIndex();
        ForgetWordForms(kEnglishUS);
        gDoc = nullptr;
        UndoFixture::TearDown();
    }
    // The returned reference is to the one shared form and is valid until FreeOverusedWordsForm.
    // Setting the page after showing the window starts the page's own work: for opFrequencies one
    // collection has run by the time this returns.
    TOverusedWordsForm& Open(TOverusedPage page) {
        ShowOverusedWordsWindow();
        TOverusedWordsForm& form = OverusedWordsForm();
        form.SetPage(page);
        return form;
    }
    void Click(TButton* button) { D::Click(button->Handle()); }
    bool Enabled(TWinControl* control) { return IsWindowEnabled(control->Handle()) != FALSE; }
    // Gives the text of each selected range in the selection's order. A repetition selects two
    // ranges at once, so one hit can give {"cat", "cat"}.
    std::vector<std::string> Selected() {
        std::vector<std::string> texts;
        for (int i = 0; i < doc->Selection->GetCount(); ++i)
            texts.push_back(doctest::TextOf(*doc, *doc->Selection->GetRange(i)));
        return texts;
    }
    // Returns the position in the form's entries, which Choose also uses as the list box row, or
    // -1 when no entry has exactly this text.
    int Index(const std::string& text) {
        const TFrequencyEntries& entries = OverusedWordsForm().Entries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].text == text) return static_cast<int>(i);
        return -1;
    }
    void Choose(const std::string& text) {
        TListBox* list = OverusedWordsForm().WordLstBx;
        SendMessageA(list->Handle(), LB_SETCURSEL, Index(text), 0);
        // LB_SETCURSEL moves the selection without notifying the parent. The LBN_SELCHANGE is sent
        // by hand, as the list box does after a real click, so that the form updates its buttons.
        SendMessageA(GetParent(list->Handle()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list->Handle()), LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list->Handle()));
    }

    // Members are destroyed in reverse order after TearDown, so the options scope, declared first,
    // is the last to end.
    TOptionsScope options_;
    TSeamScope<TAskUserServices> asking_{{Record}};
    TActiveDocScope activeDoc_{TestDoc};
    TSeamScope<TOverusedWordsFormServices> services_{{nullptr, RecordStatus, nullptr, BeginLong, EndLong, OnlyTheTestDoc}};
    std::vector<std::string> keptPairs_, keptUnwanted_, keptGroups_;
};

}  // namespace

TEST_F(OverusedWordsFormTest, OpensWithTheOptionsAndTheListButtonsFollowTheirChecks) {
    Options().misc.minDistance = 7;
    Options().misc.sentSize = 30;
    // Clears the homophone bit alone, so one check box starts on and the other off, and both
    // states of a list button are seen in one window.
    Options().misc.overusedFlags = 0x5B & ~ooHomophones;
    Add(English("Plain words."));
    TOverusedWordsForm& form = Open(opRepetitions);
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.MinDistUpDnEdt->Value(), 7);
    EXPECT_EQ(form.SentSizeEdt->Value(), 30);
    EXPECT_TRUE(form.InflectChkBx->Checked());
    EXPECT_TRUE(Enabled(form.InflectBtn));
    EXPECT_FALSE(form.HomophoneChkBx->Checked());
    EXPECT_FALSE(Enabled(form.HomophoneBtn));
    EXPECT_FALSE(Enabled(form.IgnoreBtn)) << "no repetition shown";
    // The click changes the option at once, with no confirmation, and disables the button that
    // belongs to the box.
    D::Click(form.InflectChkBx->Handle());
    EXPECT_EQ(Options().misc.overusedFlags & ooInflectedForms, 0);
    EXPECT_FALSE(Enabled(form.InflectBtn));
    // Close hides the window and the options keep its place for the next time it is made.
    form.SetBounds(40, 50, form.Width(), form.Height());
    Click(form.L);
    EXPECT_FALSE(form.Visible());
    // Hiding the form has already stored its place in the options. The form is then destroyed and
    // made again, so 40 and 50 can only have come from there.
    EXPECT_EQ(Options().misc.overusedX, 40);
    EXPECT_EQ(Options().misc.overusedY, 50);
    FreeOverusedWordsForm();
    ShowOverusedWords();
    EXPECT_EQ(OverusedWordsForm().SavedLeft, 40);
    EXPECT_EQ(OverusedWordsForm().SavedTop, 50);
}

TEST_F(OverusedWordsFormTest, NextShowsTheCatPairAndAlwaysIgnoreStopsIt) {
    Add(English("The cat sat on a mat. The cat ran."));
    // Puts the caret at the start, so that the search covers the whole text.
    SetDocPos(0, 0, doc->CaretPos);
    TOverusedWordsForm& form = Open(opRepetitions);
    Click(form.NextBtn);
    // The two "cat" are the 2nd and 8th words, six apart and so within the distance of 15. "The"
    // repeats at the same distance but is not what gets shown.
    EXPECT_EQ(Selected(), (std::vector<std::string>{"cat", "cat"}));
    EXPECT_TRUE(gMessages.empty());
    EXPECT_TRUE(Enabled(form.IgnoreBtn));
    Click(form.IgnoreBtn);
    EXPECT_FALSE(Enabled(form.IgnoreBtn));
    EXPECT_FALSE(doc->HasSelection());
    // The ignored pair is stored as both words joined by a comma, even when they are the same
    // word.
    EXPECT_TRUE(std::find(EnglishData().wordPairs.begin(), EnglishData().wordPairs.end(), "cat,cat") !=
                EnglishData().wordPairs.end());
    // Back to the start, so the message proves that the pair is now skipped and not merely that
    // the caret had passed it.
    SetDocPos(0, 0, doc->CaretPos);
    Click(form.NextBtn);
    EXPECT_EQ(gMessages, (std::vector<std::string>{"No word repetitions."}));
}

TEST_F(OverusedWordsFormTest, InvalidNumbersAreRefusedBeforeAnySearch) {
    Add(English("The cat sat. The cat ran."));
    SetDocPos(0, 0, doc->CaretPos);
    TOverusedWordsForm& form = Open(opRepetitions);
    // The table is built after Open because it holds the form's own edits and buttons.
    struct {
        TUpDownEdit* edit;
        TButton* button;
        TOverusedPage page;
        const char* typed;
    } const cases[] = {{form.MinDistUpDnEdt, form.NextBtn, opRepetitions, "0"},
                       {form.MinDistUpDnEdt, form.NextBtn, opRepetitions, "501"},
                       {form.SentSizeEdt, form.SentNextBtn, opSentences, "1"},
                       {form.SentSizeEdt, form.SentNextBtn, opSentences, "x"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        gMessages.clear();
        form.SetPage(c.page);
        D::Type(c.edit->Handle(), c.typed);
        Click(c.button);
        // The text does hold a repetition, and a search that found nothing would add a message of
        // its own. Exactly one message and no selection therefore show that no search ran.
        EXPECT_EQ(gMessages.size(), 1u) << "the edit says what is wrong";
        EXPECT_FALSE(doc->HasSelection());
        // A refused number does not reach the options: they keep the 15 and 25 of SetUp.
        EXPECT_EQ(Options().misc.minDistance, 15);
        EXPECT_EQ(Options().misc.sentSize, 25);
    }
}

TEST_F(OverusedWordsFormTest, OverlongSentencesFromExactlyTheSizeAndPreviousFromTheFirstFindsNone) {
    Add(English("One two three. Now five words are here. End."));
    SetDocPos(0, 0, doc->CaretPos);
    TOverusedWordsForm& form = Open(opSentences);
    // The sentences have 3, 5 and 1 words. With 5 typed the middle one is found, so a sentence of
    // exactly the given size counts as overlong.
    D::Type(form.SentSizeEdt->Handle(), "5");
    Click(form.SentNextBtn);
    ASSERT_EQ(Selected().size(), 1u);
    // Compares the beginning only, which leaves open where the selection ends after the last word.
    EXPECT_EQ(Selected()[0].substr(0, 8), "Now five");
    EXPECT_EQ(gStatus, (std::vector<std::string>{"2:Words in sentence: 5"}));
    EXPECT_EQ(Options().misc.sentSize, 5);
    SetDocPos(0, 1, doc->CaretPos);
    // Replaces the found sentence by an empty selection inside the first one. Searching back from
    // there meets no overlong sentence and does not wrap round to the second.
    doc->Select(0, 1, 0, 1);
    Click(form.SentPrevBtn);
    EXPECT_EQ(gMessages, (std::vector<std::string>{"No overlong sentences."}));
}

TEST_F(OverusedWordsFormTest, FrequenciesListByCountAndStepThroughOccurrences) {
    Add(English("red blue red."));
    Add(English("green red."));
    SetDocPos(0, 0, doc->CaretPos);
    TOverusedWordsForm& form = Open(opFrequencies);
    EXPECT_EQ(gLongOperations, 1);
    const TFrequencyEntries& entries = form.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].text, "red");
    EXPECT_EQ(entries[0].Count(), 3);
    EXPECT_EQ(entries[1].text, "blue");
    EXPECT_EQ(form.SelectedEntry(), 0);
    EXPECT_TRUE(Enabled(form.NextOccurBtn));

    // "red" stands at characters 0 and 9 of paragraph 0 and at 6 of paragraph 1. From the caret at
    // 0, Next goes to 9, then to paragraph 1, then wraps to the start; Previous from there wraps
    // back to the last one.
    struct {
        TButton* button;
        int32_t par, first;
    } const steps[] = {
        {form.NextOccurBtn, 0, 9}, {form.NextOccurBtn, 1, 6}, {form.NextOccurBtn, 0, 0}, {form.PrevOccurBtn, 1, 6}};
    for (const auto& s : steps) {
        Click(s.button);
        EXPECT_EQ(Selected(), (std::vector<std::string>{"red"}));
        EXPECT_EQ(doc->CaretPos.ParIndex, s.par);
        EXPECT_EQ(doc->CaretPos.CharIndex, s.first);
    }
    Click(form.SelAllBtn);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"red", "red", "red"}));

    // Activation with nothing changed keeps the list as it was built; a step after the collection went stale (an
    // edit, a view change) rebuilds it first, so that it never selects a place that moved.
    form.RefreshFrequencies(false);
    EXPECT_EQ(gLongOperations, 1);
    // Dropping the document's collection makes the list stale. The next click has to collect again
    // before it selects, which raises the count to 2.
    doc->WordFrequencies.reset();
    Click(form.NextOccurBtn);
    EXPECT_EQ(gLongOperations, 2);
    EXPECT_EQ(Selected(), (std::vector<std::string>{"red"}));
}

TEST_F(OverusedWordsFormTest, UnwantedEntriesJoinTheListAndComeFirstWithTheirOption) {
    Add(English("red blue red blue red green."));
    TOverusedWordsForm& form = Open(opFrequencies);
    Choose("green");
    EXPECT_TRUE(Enabled(form.AddToUnwantedBtn));
    EXPECT_FALSE(Enabled(form.RmvFromUnwantedBtn));
    Click(form.AddToUnwantedBtn);
    EXPECT_EQ(EnglishData().exclusions, (std::vector<std::string>{"green"}));
    // Bit 3 is on by default: the unwanted entry leads and stays selected.
    ASSERT_FALSE(form.Entries().empty());
    // "green" occurs once and "red" three times, so only the unwanted mark can put it at the top.
    EXPECT_EQ(form.Entries()[0].text, "green");
    EXPECT_TRUE(form.Entries()[0].unwanted);
    EXPECT_EQ(form.SelectedEntry(), 0);
    EXPECT_TRUE(Enabled(form.RmvFromUnwantedBtn));
    EXPECT_EQ(doc->WordFrequencies->Occurrences(doc->WordFrequencies->Words.IndexOf("green"))->Ignored, 1)
        << "the document's collection is marked as well";
    // Without bit 3 the count decides again.
    form.ImageButtonClick(2);
    EXPECT_EQ(form.Entries()[0].text, "red");
    Choose("green");
    Click(form.RmvFromUnwantedBtn);
    EXPECT_TRUE(EnglishData().exclusions.empty());
    // Looked up by text because its row depends on the sorting. The entry stays in the list and
    // loses only its mark.
    EXPECT_FALSE(form.Entries()[static_cast<size_t>(Index("green"))].unwanted);
}

TEST_F(OverusedWordsFormTest, EscAbortsTheCollectionAndResumeCollectsAgain) {
    Add(English("red blue red."));
    // Set before Open, since the collection it is to abort runs while the page is being opened.
    gEscPressed = true;
    TOverusedWordsForm& form = Open(opFrequencies);
    EXPECT_TRUE(form.Aborted());
    EXPECT_TRUE(form.AbortedPanel->Visible());
    EXPECT_EQ(form.AbortedLbl->GetCaption(), "Operation aborted by user.");
    for (TButton* b : {form.PrevOccurBtn, form.NextOccurBtn, form.SelAllBtn, form.UnwantedBtn, form.AddToUnwantedBtn,
                       form.RmvFromUnwantedBtn})
        EXPECT_FALSE(Enabled(b));
    form.RefreshFrequencies(false);
    // Without this rule, each activation of the window would start again the long operation the
    // user has just stopped.
    EXPECT_EQ(gLongOperations, 1) << "an aborted list waits for Resume";
    gEscPressed = false;
    Click(form.ResumeBtn);
    EXPECT_FALSE(form.Aborted());
    EXPECT_FALSE(form.AbortedPanel->Visible());
    EXPECT_EQ(gLongOperations, 2);
    EXPECT_EQ(form.Entries().size(), 2u);
}

TEST_F(OverusedWordsFormTest, SendToClipboardGivesTextTabCountLinesInBothFormats) {
    Add(English("red blue red."));
    TOverusedWordsForm& form = Open(opFrequencies);
    form.SendToClipboardClick();
    // The clipboard has to be open while its data is read. The handles belong to the clipboard, so
    // they are unlocked but not freed, and the texts are copied before it is closed.
    ASSERT_TRUE(OpenClipboard(nullptr));
    std::string text;
    std::wstring wide;
    if (HANDLE h = GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(GlobalLock(h));
        GlobalUnlock(h);
    }
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        wide = static_cast<const wchar_t*>(GlobalLock(h));
        GlobalUnlock(h);
    }
    CloseClipboard();
    // Lines are separated by CR LF with none after the last. A format that was not supplied leaves
    // its string empty and fails here.
    EXPECT_EQ(text, "red\t2\r\nblue\t1");
    EXPECT_EQ(wide, L"red\t2\r\nblue\t1");
}

TEST_F(OverusedWordsFormTest, TheInflectedFormsEditorRefusesATrailingCommaAndKeepsAGroup) {
    Add(English("We close early and keep closing."));
    TOverusedWordsForm& form = Open(opRepetitions);
    const std::string caption = "Inflected forms: " + GetLocaleLanguageName(kEnglishUS);
    // Both start as the opposite of what is expected, so a step that never ran fails the test.
    // Each holds whether the Add button was enabled: "refused" has to end up false and "accepted"
    // true.
    bool refused = true, accepted = false;
    auto readAdd = [](bool& enabled) {
        return [&enabled](HWND d) { enabled = IsWindowEnabled(D::Control(d, "AddBtn")) != FALSE; };
    };
    bool explained = false;
    // The explanation is a label, which its dialog draws: read among the dialog's controls.
    auto readExplanation = [&explained](HWND d) {
        TWinControl* dialog = FindControl(d);
        for (int i = 0; dialog && i < dialog->OwnedCount(); ++i) {
            auto* control = dynamic_cast<TControl*>(dialog->Owned(i));
            if (control && control->Visible() && control->GetCaption().starts_with("Enter sets of two or more words."))
                explained = true;
        }
    };
    // The driver is set up before the click because the dialog is modal: Click returns only after
    // it has closed, and the steps run in the meantime.
    D driver(caption,
             {readExplanation, D::TypeInto("StrEdt", "close,"), readAdd(refused),
              D::TypeInto("StrEdt", " close , closing "), readAdd(accepted), D::ClickOn("&Add"), D::ClickOn("OK")});
    Click(form.InflectBtn);
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(explained) << "the explanation stands under the list";
    EXPECT_FALSE(refused);
    EXPECT_TRUE(accepted);
    // The blanks typed around the words and the comma are gone: " close , closing " is stored as
    // "close,closing".
    EXPECT_EQ(EnglishData().userGroups, (std::vector<std::string>{"close,closing"}));
}

TEST_F(OverusedWordsFormTest, OnlyAnEntryCutByTheListGetsTheWholeTextAsAHint) {
    // Sixty wide letters are more than the list can show in one row. The word occurs twice and
    // "short" three times, so the long entry stands in the second row.
    const std::string longWord(60, 'w');
    Add(English(longWord + " " + longWord + " short short short."));
    // Without phrases the list holds just the two words, which the row positions below depend on.
    Options().misc.overusedFlags &= static_cast<uint8_t>(~ooPhrases);
    TOverusedWordsForm& form = Open(opFrequencies);
    ASSERT_EQ(form.Entries().size(), 2u);
    ASSERT_EQ(form.Entries()[0].text, "short");
    const int32_t row = form.WordLstBx->GetItemHeight();
    int32_t entry = -1;
    TRect item{};
    EXPECT_FALSE(form.EntryHint(5, 1, entry, item)) << "\"short\" fits";
    // The point one pixel below the first row's height lies in row 1. The hint gives back that
    // entry and its rectangle, whose top is one row height.
    ASSERT_TRUE(form.EntryHint(5, row + 1, entry, item));
    EXPECT_EQ(entry, 1);
    EXPECT_EQ(item.top, row);
    EXPECT_FALSE(form.EntryHint(5, 2 * row + 1, entry, item)) << "no entry under the third row";
}

// The collection marks what the language's unwanted list holds, as the program's wiring answers it.
const TStringList* UnwantedOfTheData(int32_t) {
    // Static because the caller receives a pointer that must stay valid after the return. Each
    // call refills the same list, so an edit made in between is seen.
    static TStringList list;
    list.Clear();
    for (const auto& w : EnglishData().exclusions) list.Add(w);
    return &list;
}

TEST_F(OverusedWordsFormTest, TheUnwantedListEditedInItsDialogMarksTheListAtOnce) {
    TWordFrequencyServices words = Answers<TWordFrequencyServices>();
    // Only this answer is replaced; the others stay as Answers returned them. The scope has to
    // stand before Open, which already collects the words.
    words.ignoreList = UnwantedOfTheData;
    TSeamScope<TWordFrequencyServices> marking{words};
    Add(English("red blue red blue red green."));
    TOverusedWordsForm& form = Open(opFrequencies);
    ASSERT_EQ(form.Entries()[0].text, "red");
    D driver("Unwanted words: " + GetLocaleLanguageName(kEnglishUS),
             {D::TypeInto("StrEdt", "blue"), D::ClickOn("&Add"), D::ClickOn("OK")});
    Click(form.UnwantedBtn);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(EnglishData().exclusions, (std::vector<std::string>{"blue"}));
    ASSERT_FALSE(form.Entries().empty());
    // "blue" occurs twice and "red" three times, so its first place comes from the mark alone. No
    // further click is needed once the dialog closes.
    EXPECT_EQ(form.Entries()[0].text, "blue") << "collected again with the new list, unwanted first";
    EXPECT_TRUE(form.Entries()[0].unwanted);
}

TEST_F(OverusedWordsFormTest, TheGroupingButtonMergesAndSeparatesFormsOfAUserGroup) {
    EnglishData().userGroups = {"close,closing"};
    // The order matters: first the groups, then the index made from them, then the forgotten word
    // forms, and only then the window that counts with them.
    EnglishData().BuildGroupIndex();
    ForgetWordForms(kEnglishUS);
    Add(English("We close now, closing soon; they close."));
    TOverusedWordsForm& form = Open(opFrequencies);
    EXPECT_GE(Index("close / closing"), 0);
    // "close" occurs twice and "closing" once. Grouped, they make one entry with the count 3,
    // named after both forms.
    EXPECT_EQ(form.Entries()[static_cast<size_t>(Index("close / closing"))].Count(), 3);
    form.ImageButtonClick(3);  // "Group inflected forms" off
    EXPECT_EQ(Options().misc.overusedFlags & ooGroupForms, 0);
    // The list is rebuilt by the same click: the joint entry disappears and each form gets its
    // own.
    EXPECT_EQ(Index("close / closing"), -1);
    EXPECT_GE(Index("close"), 0);
    EXPECT_GE(Index("closing"), 0);
    EXPECT_FALSE(form.ImageButtons[3]->Down());
}
