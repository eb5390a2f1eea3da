// Spelling in a document: the marks of a checked span, the word being typed, the background pass with its
// states, and the interactive check driven through a dialog that answers as a user would.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "editing/UndoTestSupport.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/files/Files.h"
#include "foundation/files/ProgramFolders.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/settings/Options.h"
#include "tools/spelling/DocumentCheck.h"
#include "tools/spelling/DocumentSpelling.h"
#include "tools/spelling/SpellcheckManager.h"

namespace {

// Debian's en_US dictionary described in the program's spellcheck folder for the suite, the service freed
// around it so that it scans the folder afresh.
class TEnglishInSpellFolder {
public:
    TEnglishInSpellFolder() : folder_(GetAppFolder(kAppFolderSpellcheck)) {
        CreateDirectoryA(folder_.c_str(), nullptr);
        base_ = "DocSpell" + std::to_string(GetCurrentProcessId());
        ok_ = CopyFileA("Z:\\usr\\share\\hunspell\\en_US.aff", (folder_ + base_ + ".aff").c_str(), FALSE) &&
              CopyFileA("Z:\\usr\\share\\hunspell\\en_US.dic", (folder_ + base_ + ".dic").c_str(), FALSE);
        SaveStringToFile(folder_ + base_ + ".vqc", "[General]\r\nLanguage=1033\r\nEngine=hunspell\r\nUTF=1\r\n"
                                                   "[Fixed Lexicons]\r\nCount=1\r\nLexicon1=" + base_ + ".dic\r\n");
        FreeSpellcheckManager();
    }
    ~TEnglishInSpellFolder() {
        FreeSpellcheckManager();
        for (const char* ext : {".vqc", ".aff", ".dic", ".cache"}) DeleteFileA((folder_ + base_ + ext).c_str());
    }
    bool ok() const { return ok_; }

private:
    std::string folder_, base_;
    bool ok_ = false;
};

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
