// Spelling in a document: the marks of a checked span, the word being typed, the background pass with its
// states, and the interactive check driven through a dialog that answers as a user would.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "editing/UndoTestSupport.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "tools/spelling/CaretWord.h"
#include "tools/spelling/DocumentCheck.h"
#include "tools/spelling/DocumentSpelling.h"
#include "tools/spelling/SpellcheckManager.h"
#include "tools/spelling/SpellingTestSupport.h"

namespace documentspellingtest {

namespace {

std::unique_ptr<TEnglishInSpellFolder> gEnglish;

struct TShown {
    std::string word;
    bool doubled;
    std::string firstSuggestion;
};
std::vector<TShown> gShown;
std::vector<int> gAnswers;  // what the dialog answers, in turn; saStop once they run out
std::vector<std::string> gBoxes;
int gBoxAnswer = mrYes;

int RecordDialog(TSpellcheckDialogRequest& request) {
    gShown.push_back({request.word, request.doubled, request.suggestions.empty() ? "" : request.suggestions[0]});
    if (gShown.size() > gAnswers.size()) return saStop;
    return gAnswers[gShown.size() - 1];
}

int RecordBox(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    return gBoxAnswer;
}

class DocumentSpellingTest : public undotest::UndoFixture {
protected:
    static void SetUpTestSuite() { gEnglish = std::make_unique<TEnglishInSpellFolder>(); }
    static void TearDownTestSuite() { gEnglish.reset(); }
    void SetUp() override {
        ASSERT_TRUE(gEnglish->ok()) << "scripts/setup.sh installs Debian's en_US dictionary";
        UndoFixture::SetUp();
        gShown.clear();
        gAnswers.clear();
        gBoxes.clear();
        gBoxAnswer = mrYes;
        savedFlags_ = Options().misc.spellFlags;
        TSpellcheckDialogServices dialog;
        dialog.showDialog = RecordDialog;
        Install<TSpellcheckDialogServices>(dialog);
        TAskUserServices ask;
        ask.msgBox = RecordBox;
        Install<TAskUserServices>(ask);
    }
    void TearDown() override {
        Install<TSpellcheckDialogServices>({});
        Install<TAskUserServices>({});
        Options().misc.spellFlags = savedFlags_;
        UndoFixture::TearDown();
    }
    // The marked words of a paragraph, as "start-end" of the misspellings and "~start-end" of the words without
    // a spellchecker.
    std::string Marks(int32_t par) {
        std::string out;
        for (const TSpellMark& m : doc->GetPar(par)->SpellMarks)
            out += (out.empty() ? "" : " ") + std::string(m.kind == kSpellMarkSpecialKind ? "~" : "") +
                   std::to_string(m.start) + "-" + std::to_string(m.end);
        return out;
    }
    void Caret(int32_t par, int32_t chr) {
        doc->ClearSelection();
        SetDocPos(par, chr, doc->CaretPos);
    }
    std::string Plain(int32_t par) {
        std::wstring w;
        doc->GetParTextW(par, w);
        std::string s(w.begin(), w.end());
        while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
        return s;
    }
    uint16_t savedFlags_ = 0;
};

}  // namespace

// Misspellings are marked over the word alone: quotation marks and a sentence's full stop stay outside, an
// abbreviation keeps its stop, numbers are passed over.
TEST_F(DocumentSpellingTest, SpanMarksMisspeltWordsWithoutTheirPunctuation) {
    struct Case {
        const char* text;
        const char* marks;
        int32_t found;
    } cases[] = {
        {"the cat sat", "", 0},
        {"my cat", "", 0},
        {"\"teh\" cat", "1-4", 1},
        {"a wrold.", "2-7", 1},
        {"see etc. here", "", 0},
        {"in 1990 we", "", 0},
        {"don't stop", "", 0},
        {"the qzxv, qzxv", "4-8 10-14", 2},
    };
    for (const Case& c : cases) {
        SetUp();
        Add(std::string("<22=1033>") + c.text + "{2}");
        const int32_t found = CheckParagraphSpan(*doc, 0, 0, doc->GetParLength(0));
        EXPECT_EQ(Marks(0), c.marks) << c.text;
        EXPECT_EQ(found, c.found) << c.text;
        EXPECT_TRUE(doc->GetPar(0)->IsSpellCheckedRange(0, doc->GetParLength(0) - 1)) << c.text;
        TearDown();
    }
}

// Words in a language without a spellchecker, or without a language, are no misspellings: they carry the mark
// the painter does not draw.
TEST_F(DocumentSpellingTest, WordsWithoutSpellcheckerGetTheUndrawnMark) {
    Add("<22=1033>teh <22=1040>gatto <22=1024>qzxv{2}");
    CheckParagraphSpan(*doc, 0, 0, doc->GetParLength(0));
    EXPECT_EQ(Marks(0), "0-3 ~4-9 ~10-14");
}

// The word being typed stays unmarked until the caret leaves it; a separator ends it at once.
TEST_F(DocumentSpellingTest, TypedWordIsCheckedWhenTheCaretLeavesIt) {
    Add("<22=1033>my wrold{2}");
    Caret(0, 7);  // the caret before the word's last letter, as after typing "wrol" into "wrod"
    CheckWhileTyping(*doc, false);
    ASSERT_TRUE(DocSpellState(*doc).TypingPending);
    // The keystroke's own edit restarts the pass and its line is painted before the keystroke ends: the word
    // stays pending through that.
    RestartDocumentSpellCheck(*doc);
    CheckParagraphSpan(*doc, 0, 0, doc->GetParLength(0));
    EXPECT_EQ(Marks(0), "");
    Caret(0, 8);  // at its end: still in it
    CheckTypedWord(*doc);
    EXPECT_TRUE(DocSpellState(*doc).TypingPending);
    EXPECT_EQ(Marks(0), "");
    Caret(0, 0);
    CheckTypedWord(*doc);
    EXPECT_FALSE(DocSpellState(*doc).TypingPending);
    EXPECT_EQ(Marks(0), "3-8");

    SetUp();
    Add("<22=1033>teh {2}");
    Caret(0, 4);
    CheckWhileTyping(*doc, true);
    EXPECT_FALSE(DocSpellState(*doc).TypingPending);
    EXPECT_EQ(Marks(0), "0-3");
}

// The background pass walks the text in slices and ends in the state the status bar shows; a restart begins
// again unless the document forbids it.
TEST_F(DocumentSpellingTest, BackgroundPassEndsInTheStateOfWhatItFound) {
    struct Case {
        std::vector<std::string> pars;
        uint8_t state;
    } cases[] = {
        {{"<22=1033>the cat sat on the mat and it was a very long sentence indeed{2}", "<22=1033>all fine{2}"},
         scsNoMisspellings},
        {{"<22=1033>all fine{2}", "<22=1033>one teh two{2}"}, scsMisspellings},
        {{"<22=1033>all fine{2}", "<22=1040>gatto{2}"}, scsNoLanguage},
    };
    for (const Case& c : cases) {
        SetUp();
        for (const std::string& p : c.pars) Add(p);
        RestartDocumentSpellCheck(*doc);
        EXPECT_EQ(DocSpellState(*doc).State, scsChecking);
        int slices = 0;
        while (SpellcheckBackgroundStep(*doc, 1000)) ++slices;
        EXPECT_EQ(DocSpellState(*doc).State, c.state) << c.pars[1];
        // The finished pass leaves every paragraph checked: the next pass looks at no word again.
        for (int32_t p = 0; p < doc->GetParCount(); ++p)
            EXPECT_TRUE(doc->GetPar(p)->IsSpellCheckedRange(0, doc->GetParLength(p))) << p;
        TearDown();
    }
    SetUp();
    Add("<22=1033>teh{2}");
    DocSpellState(*doc).State = scsMisspellings;
    doc->SetStateFlag(sfNoSpellRestart, true);
    RestartDocumentSpellCheck(*doc);
    EXPECT_EQ(DocSpellState(*doc).State, scsMisspellings);
    doc->SetStateFlag(sfNoSpellRestart, false);
    RestartDocumentSpellCheck(*doc);
    EXPECT_EQ(DocSpellState(*doc).State, scsChecking);
}

// A paragraph far longer than one piece, checked a piece a slice (a budget of 0), ends with exactly the marks one
// whole check gives, wherever the pieces cut its words; a word changed afterwards in the checked part is checked
// again and the mark follows it.
TEST_F(DocumentSpellingTest, APieceASliceGivesTheMarksOfOneWholeCheck) {
    const std::string body =
        "I saw teh cat in a wrold of well-known qzxv-zzqv dogs; the U.S.A. and e.g. wait...what don't stop "
        "l'homme book(s) box(s) etc. in 1990 \"teh\" mats or grene-house ocean'qzxv the the end.";
    // Leading words shift every cut by one character more.
    for (const std::string pad : {"", "a ", "an ", "a a ", "a an ", "an an ", "a a a ", "an a a "}) {
        const std::string text = pad + body;
        SetUp();
        Add("<22=1033>" + text + "{2}");
        const int32_t length = doc->GetParLength(0);
        CheckParagraphSpan(*doc, 0, 0, length);
        const std::string whole = Marks(0);
        TearDown();

        SetUp();
        Add("<22=1033>" + text + "{2}");
        RestartDocumentSpellCheck(*doc);
        int slices = 0;
        while (SpellcheckBackgroundStep(*doc, 0)) ++slices;
        EXPECT_GE(slices, length / 32) << pad;
        EXPECT_EQ(Marks(0), whole) << "[" << pad << "]";
        EXPECT_EQ(DocSpellState(*doc).State, scsMisspellings);
        EXPECT_TRUE(doc->GetPar(0)->IsSpellCheckedRange(0, length)) << pad;

        // "cat" becomes "czt", "wrold" becomes "world": the pass that the edit restarts moves both marks.
        const int32_t cat = static_cast<int32_t>(text.find("cat")), wrold = static_cast<int32_t>(text.find("wrold"));
        ASSERT_GT(cat, 0);
        TWordRec word{};
        SetDocPos(0, wrold, word.Pos);
        word.Length = 5;
        ReplaceWordInDocument(*doc, word, L"world", false);
        SetDocPos(0, cat, word.Pos);
        word.Length = 3;
        ReplaceWordInDocument(*doc, word, L"czt", false);
        RestartDocumentSpellCheck(*doc);
        while (SpellcheckBackgroundStep(*doc, 0)) {
        }
        const std::string czt = std::to_string(cat) + "-" + std::to_string(cat + 3) + " ";
        const std::string wroldMark = " " + std::to_string(wrold) + "-" + std::to_string(wrold + 5) + " ";
        EXPECT_NE((" " + Marks(0) + " ").find(" " + czt), std::string::npos) << Marks(0);
        EXPECT_EQ((" " + Marks(0) + " ").find(wroldMark), std::string::npos) << Marks(0);
        EXPECT_NE(" " + whole + " ", " " + Marks(0) + " ");
        TearDown();
    }
}

// F7 without a selection: from the caret to the end, then from the start back to the caret; each Change
// replaces the word with the suggestion, and one Undo takes back every change of the check.
TEST_F(DocumentSpellingTest, InteractiveCheckWrapsAndItsChangesUndoAsOne) {
    doc->SetStateFlag(sfHeadless, false);  // a headless document keeps no undo
    Add("<22=1033>I saw teh cat{2}");
    Add("<22=1033>a wrold of teh dogs{2}");
    const std::string before = undotest::Snapshot(*doc);
    Caret(1, 0);
    gAnswers = {saReplace, saLeave, saReplace};
    const TDocumentCheckResult r = CheckDocumentSpelling(*doc);
    ASSERT_EQ(gShown.size(), 3u);
    EXPECT_EQ(gShown[0].word, "wrold");
    EXPECT_EQ(gShown[0].firstSuggestion, "world");
    EXPECT_EQ(gShown[1].word, "teh");  // second paragraph, left
    EXPECT_EQ(gShown[2].word, "teh");  // first paragraph, after the wrap
    EXPECT_EQ(r.changes, 2);
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(Plain(0), "I saw the cat");
    EXPECT_EQ(Plain(1), "a world of teh dogs");
    ASSERT_EQ(gBoxes.size(), 1u);
    EXPECT_EQ(gBoxes[0], "Spellchecking complete.\r2 change(s) made.");
    doc->Undo(true);
    EXPECT_EQ(undotest::Snapshot(*doc), before);
}

// Cancel stops the check where it is: nothing changed, no closing message.
TEST_F(DocumentSpellingTest, StopLeavesTheDocumentAsItWas) {
    Add("<22=1033>teh wrold{2}");
    const std::string before = undotest::Snapshot(*doc);
    Caret(0, 0);
    const TDocumentCheckResult r = CheckDocumentSpelling(*doc);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(gShown.size(), 1u);
    EXPECT_TRUE(gBoxes.empty());
    EXPECT_EQ(undotest::Snapshot(*doc), before);
}

// A selection is checked alone, then the user is asked about the rest; a missing spellchecker is told once.
TEST_F(DocumentSpellingTest, SelectionFirstThenTheRestWhenTheUserAgrees) {
    Add("<22=1033>teh one{2}");
    Add("<22=1033>wrold two{2}");
    Add("<22=1040>gatto cane{2}");
    for (const int answer : {mrNo, mrYes}) {
        gShown.clear();
        gBoxes.clear();
        gBoxAnswer = answer;
        gAnswers = {saLeave, saLeave, saLeave};
        doc->Select(1, 0, 1, 9);
        CheckDocumentSpelling(*doc);
        ASSERT_GE(gBoxes.size(), 2u);
        EXPECT_EQ(gBoxes[0],
                  "Velmoran has finished checking the current selection. Would you like to spellcheck the remainder "
                  "of this document?");
        if (answer == mrNo) {
            ASSERT_EQ(gShown.size(), 1u);
            EXPECT_EQ(gShown[0].word, "wrold");
        } else {
            ASSERT_EQ(gShown.size(), 2u);
            EXPECT_EQ(gShown[1].word, "teh");
            // The Italian paragraph: told once, for two words.
            int told = 0;
            for (const std::string& box : gBoxes) told += box.find("No spellchecker is installed") == 0;
            EXPECT_EQ(told, 1);
        }
    }
}

// "the the": the second word is offered as doubled, with the word as the only suggestion.
TEST_F(DocumentSpellingTest, DoubledWordIsShownAsThePair) {
    Options().misc.spellFlags |= 0x40;
    Add("<22=1033>see the  the cat{2}");
    Caret(0, 0);
    gAnswers = {saReplace};
    CheckDocumentSpelling(*doc);
    ASSERT_GE(gShown.size(), 1u);
    EXPECT_EQ(gShown[0].word, "the  the");
    EXPECT_TRUE(gShown[0].doubled);
    EXPECT_EQ(gShown[0].firstSuggestion, "the");
    EXPECT_EQ(Plain(0), "see the cat");
}

// The word the spellchecker takes at a position: stops, hyphens, apostrophes and quotation marks belong to it or
// not by what the dictionary knows; the text outside the word is never part of it.
TEST_F(DocumentSpellingTest, WordAtPositionFollowsTheWordBoundaries) {
    struct Case {
        int language;
        const char* text;
        int32_t at;
        const char* word;  // "" for none
    } cases[] = {
        {1033, "the U.S.A. said", 6, "U.S.A."},           // an initialism keeps its stops
        {1033, "a.b.c. x", 0, "a.b.c."},
        {1033, "the qzxv. Then", 5, "qzxv"},             // a sentence's stop is not the word's
        {1033, "see etc. here", 5, "etc."},              // an abbreviation's is
        {1033, "wait...wrold", 1, "wait"},               // an ellipsis parts two words
        {1033, "wait...wrold", 9, "wrold"},
        {1033, "wait...wrold", 5, ""},                   // the stops themselves are no word
        {1033, "a well-known fact", 4, "well-known"},    // a compound the dictionary knows stays whole
        {1033, "qzxvb-wrold x", 8, "qzxvb-wrold"},       // two misspelt parts: the compound is one misspelling
        {1033, "\"teh\" x", 2, "teh"},                   // quotation marks are outside
        {1033, "--wrold-- x", 4, "wrold"},
        {1033, "one box(s) here", 4, "box"},             // a suffix in parentheses is a word of its own
        {1033, "one box(s) here", 8, "s"},
        {1033, "don't qzxv", 2, "don't"},                // apostrophes belong to English words
        {1036, "l'hommx", 0, "l"},                      // French elides: the part at the position
        {1036, "l'hommx", 4, "hommx"},
        {1033, "  ", 1, ""},
    };
    for (const Case& c : cases) {
        SetUp();
        Add("<22=" + std::to_string(c.language) + ">" + c.text + "{2}");
        TDocPosRec at{};
        SetDocPos(0, c.at, at);
        TSpellWord w;
        const bool found = FindWordAt(*doc, at, w);
        EXPECT_EQ(found ? std::string(w.text.begin(), w.text.end()) : std::string(), c.word) << c.text << " @" << c.at;
        if (found) {
            EXPECT_EQ(static_cast<int32_t>(w.text.size()), w.word.Length) << c.text;
            EXPECT_FALSE(w.address) << c.text;
        }
        TearDown();
    }
}

// With addresses excluded from checking, a web address is taken whole and never marked; without the option its
// parts are words like any other.
TEST_F(DocumentSpellingTest, WebAddressIsOneUncheckedWordWhenAddressesAreSkipped) {
    const uint16_t flags = Options().misc.spellFlags;
    Options().misc.spellFlags |= 0x10;
    Add("<22=1033>see http://www.qzxvb.com/wrold now{2}");
    TDocPosRec at{};
    SetDocPos(0, 20, at);
    TSpellWord w;
    ASSERT_TRUE(FindWordAt(*doc, at, w));
    EXPECT_TRUE(w.address);
    EXPECT_EQ(w.word.Pos.CharIndex, 4);
    CheckParagraphSpan(*doc, 0, 0, doc->GetParLength(0));
    EXPECT_EQ(Marks(0), "");

    Options().misc.spellFlags = flags;
    SetUp();
    Options().misc.spellFlags &= ~0x10;
    Add("<22=1033>see http://www.qzxvb.com/wrold now{2}");
    CheckParagraphSpan(*doc, 0, 0, doc->GetParLength(0));
    EXPECT_NE(Marks(0), "");
    Options().misc.spellFlags = flags;
}

TEST(WordBoundaries, InitialismsAlternateSingleCharactersWithStops) {
    struct Case {
        const wchar_t* text;
        bool initialism;
    } cases[] = {
        {L"U.S.A.", true}, {L"a.b.c.", true}, {L"\"U.S.\"", true}, {L"a-b.", true},
        {L"etc.", false},  {L"U.S.A", false}, {L"US.", false},      {L".", false}, {L"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsInitialism(c.text), c.initialism) << std::string(c.text, c.text + wcslen(c.text));
}

// The word at the caret for the spelling menu and commands: misspelt with suggestions, the word just before the
// caret when it stands after it, doubled words unless the option is off.
TEST_F(DocumentSpellingTest, CaretWordIsExaminedWithItsSuggestions) {
    const uint16_t flags = Options().misc.spellFlags;
    Add("<22=1033>my wrold, is{2}");
    Caret(0, 5);
    const TCaretWord& w = CheckWordAtCaret(*doc);
    EXPECT_EQ(w.word.text, L"wrold");
    EXPECT_TRUE(w.misspelt);
    EXPECT_FALSE(w.doubled);
    EXPECT_NE(std::find(w.suggestions.begin(), w.suggestions.end(), "world"), w.suggestions.end());

    Caret(0, 9);  // after "wrold, "
    EXPECT_EQ(CheckWordAtCaret(*doc).word.text, L"wrold");
    Caret(0, 11);  // in "is"
    EXPECT_FALSE(CheckWordAtCaret(*doc).misspelt);

    SetUp();
    Options().misc.spellFlags |= 0x40;
    Add("<22=1033>see the  the cat{2}");
    Caret(0, 10);
    const TCaretWord& d = CheckWordAtCaret(*doc);
    EXPECT_TRUE(d.doubled);
    EXPECT_TRUE(d.misspelt);
    EXPECT_EQ(d.doubledText, L"the  the");
    Options().misc.spellFlags &= ~0x40;
    EXPECT_FALSE(CheckWordAtCaret(*doc).doubled);
    Options().misc.spellFlags = flags;

    SetUp();
    Add("<22=1040>gatto{2}");
    Caret(0, 2);
    EXPECT_TRUE(CheckWordAtCaret(*doc).noSpellchecker);
}

// Marks wait for a refresh while the pass has not started; the word at the caret becomes the pending one only
// while spelling as you type is on.
TEST_F(DocumentSpellingTest, CaretWordBecomesPendingOnlyWhileCheckingAsYouType) {
    const uint8_t saved = Options().spellViewFlags;
    Add("<22=1033>my wrold{2}");
    Caret(0, 5);
    Options().spellViewFlags = 0;
    DocCheckWordAtCaret(*doc, false);
    EXPECT_FALSE(DocSpellState(*doc).TypingPending);
    Options().spellViewFlags = svCheckWhileTyping;
    DocCheckWordAtCaret(*doc, true);
    EXPECT_TRUE(DocSpellState(*doc).TypingPending);
    EXPECT_EQ(DocSpellState(*doc).TypingWord.Pos.CharIndex, 3);
    EXPECT_EQ(DocSpellState(*doc).TypingWord.Length, 5);

    DocSpellState(*doc).State = scsNotStarted;
    RestartDocumentSpellCheck(*doc);
    EXPECT_TRUE(DocSpellState(*doc).MarksNeedRepaint);
    RefreshSpellMarks(*doc);
    EXPECT_FALSE(DocSpellState(*doc).MarksNeedRepaint);
    Options().spellViewFlags = saved;
}

// The next misspelling after the caret is selected, wrapping round to the start; none leaves the caret alone.
TEST_F(DocumentSpellingTest, NextMisspellingIsSelectedAfterTheCaret) {
    Add("<22=1033>teh cat{2}");
    Add("<22=1033>a dog wrold{2}");
    Caret(0, 3);
    const auto selected = [&] {
        const TDocRangeRec& r = *doc->Selection->GetRange(0);
        return std::to_string(r.StartPos.ParIndex) + ":" + std::to_string(r.StartPos.CharIndex) + "-" +
               std::to_string(r.EndPos.CharIndex);
    };
    ASSERT_TRUE(SelectNextMisspelling(*doc));
    EXPECT_EQ(selected(), "1:6-11");
    ASSERT_TRUE(SelectNextMisspelling(*doc));  // round to the start
    EXPECT_EQ(selected(), "0:0-3");

    SetUp();
    Add("<22=1033>the cat{2}");
    Caret(0, 2);
    EXPECT_FALSE(SelectNextMisspelling(*doc));
    EXPECT_FALSE(doc->HasSelection());
}

namespace {

struct TOptionalShown {
    uint8_t id;
    TMsgKind kind;
};
std::vector<TOptionalShown> gOptional;
int RecordOptional(const std::string& text, TMsgKind kind, uint16_t, uint8_t id) {
    gOptional.push_back({id, kind});
    gBoxes.push_back(text);
    return gBoxAnswer;
}

int gChooserCalls = 0;
int32_t gChosen = 0;  // 0: the chooser is cancelled
bool RecordChooser(int32_t& language) {
    ++gChooserCalls;
    if (gChosen == 0) return false;
    language = gChosen;
    return true;
}

}  // namespace

// The question after a selection and the closing message are optional messages the user may switch off: each
// goes out under its own id and kind.
TEST_F(DocumentSpellingTest, TheCheckAsksItsOptionalMessagesByTheirIds) {
    gOptional.clear();
    TSpellcheckDialogServices dialog = Answers<TSpellcheckDialogServices>();
    dialog.optionalMessage = RecordOptional;
    Install<TSpellcheckDialogServices>(dialog);
    Add("<22=1033>the one{2}");
    Add("<22=1033>the two{2}");
    gBoxAnswer = mrNo;
    doc->Select(1, 0, 1, 7);
    CheckDocumentSpelling(*doc);
    ASSERT_EQ(gOptional.size(), 2u);
    EXPECT_EQ(gOptional[0].id, 14);
    EXPECT_EQ(gOptional[0].kind, mkConfirmation);
    EXPECT_EQ(gOptional[1].id, 48);
    EXPECT_EQ(gOptional[1].kind, mkInformation);
    EXPECT_EQ(gBoxes[1], "Spellchecking complete.\r0 change(s) made.");
}

// A selection over two paragraphs is checked alone, the misspellings before and after it left for the question
// about the rest: No ends the check there, Yes goes on after the selection and then wraps to the start.
TEST_F(DocumentSpellingTest, ASelectionOverTwoParagraphsIsCheckedAloneBeforeTheRestIsOffered) {
    const struct {
        int answer;
        std::vector<std::string> shown;
    } cases[] = {
        {mrNo, {"wrold", "qzxv"}},
        {mrYes, {"wrold", "qzxv", "zorpy", "teh"}},
    };
    for (const auto& c : cases) {
        SetUp();
        gOptional.clear();
        TSpellcheckDialogServices dialog = Answers<TSpellcheckDialogServices>();
        dialog.optionalMessage = RecordOptional;
        Install<TSpellcheckDialogServices>(dialog);
        Add("<22=1033>teh one wrold{2}");
        Add("<22=1033>qzxv two{2}");
        Add("<22=1033>zorpy end{2}");
        gBoxAnswer = c.answer;
        gAnswers = {saLeave, saLeave, saLeave, saLeave, saLeave};
        doc->Select(0, 8, 1, 8);
        const TDocumentCheckResult r = CheckDocumentSpelling(*doc);
        EXPECT_FALSE(r.stopped);
        std::vector<std::string> shown;
        for (const TShown& w : gShown) shown.push_back(w.word);
        EXPECT_EQ(shown, c.shown) << c.answer;
        ASSERT_EQ(gOptional.size(), 2u) << c.answer;
        EXPECT_EQ(gOptional[0].id, 14);
        EXPECT_EQ(gOptional[1].id, 48);
        TearDown();
    }
}

// When no checked word has a language the user is asked for one: the choice goes onto the whole text as one
// undoable change and the check starts again; a cancelled chooser ends the check with the text unchanged.
TEST_F(DocumentSpellingTest, TextWithoutAnyLanguageAsksForOneAndChecksAgain) {
    doc->SetStateFlag(sfHeadless, false);  // a headless document keeps no undo
    Add("<22=1024>a wrold{2}");
    Add("<22=1024>of dogs{2}");
    const std::string before = undotest::Snapshot(*doc);
    for (const int32_t chosen : {0, 1033}) {
        gShown.clear();
        gBoxes.clear();
        gChooserCalls = 0;
        gChosen = chosen;
        gAnswers = {saLeave};
        TSpellcheckDialogServices dialog = Answers<TSpellcheckDialogServices>();
        dialog.chooseLanguage = RecordChooser;
        Install<TSpellcheckDialogServices>(dialog);
        Caret(0, 0);
        CheckDocumentSpelling(*doc);
        ASSERT_FALSE(gBoxes.empty()) << chosen;
        EXPECT_EQ(gBoxes[0],
                  "No specific language coding could be found for any fragment of this document.\rPlease specify "
                  "which language you wish Velmoran to use.");
        EXPECT_EQ(gChooserCalls, 1) << chosen;
        if (chosen == 0) {
            EXPECT_TRUE(gShown.empty());
            EXPECT_EQ(gBoxes.size(), 1u);
            EXPECT_EQ(undotest::Snapshot(*doc), before);
            continue;
        }
        ASSERT_EQ(gShown.size(), 1u);
        EXPECT_EQ(gShown[0].word, "wrold");
        EXPECT_EQ(gBoxes.back(), "Spellchecking complete.\r0 change(s) made.");
        for (int32_t par : {0, 1}) {
            TDocPosRec at;
            SetDocPos(par, 1, at);
            TCharFormatRec format;
            doc->GetCharFormatAtPos(at, format);
            EXPECT_EQ(format[cpLanguage], 1033) << par;
        }
        EXPECT_EQ(doc->CaretPos.ParIndex, 0);
        doc->Undo(true);
        EXPECT_EQ(undotest::Snapshot(*doc), before);
    }
}

namespace {
std::string gSelectedAtWarning;
TDoc* gWarnedDoc = nullptr;
int RecordSelectionAtWarning(const std::string& text, TMsgKind, uint16_t) {
    gBoxes.push_back(text);
    if (text.find("No spellchecker is installed") == 0 && gWarnedDoc && gWarnedDoc->HasSelection()) {
        const TDocRangeRec& r = *gWarnedDoc->Selection->GetRange(0);
        std::wstring par;
        gWarnedDoc->GetParTextW(r.StartPos.ParIndex, par);
        const std::wstring w = par.substr(static_cast<size_t>(r.StartPos.CharIndex),
                                          static_cast<size_t>(r.EndPos.CharIndex - r.StartPos.CharIndex));
        gSelectedAtWarning.assign(w.begin(), w.end());
    }
    return mrOK;
}
}  // namespace

// A word in a language without a spellchecker is selected while the warning about it shows.
TEST_F(DocumentSpellingTest, TheWordWithoutSpellcheckerIsSelectedForItsWarning) {
    TAskUserServices ask;
    ask.msgBox = RecordSelectionAtWarning;
    Install<TAskUserServices>(ask);
    gWarnedDoc = doc.get();
    gSelectedAtWarning.clear();
    Add("<22=1033>the cat <22=1040>gatto cane{2}");
    Caret(0, 0);
    CheckDocumentSpelling(*doc);
    gWarnedDoc = nullptr;
    EXPECT_EQ(gSelectedAtWarning, "gatto");
    int told = 0;
    for (const std::string& box : gBoxes) told += box.find("No spellchecker is installed") == 0;
    EXPECT_EQ(told, 1);
}

}  // namespace documentspellingtest
