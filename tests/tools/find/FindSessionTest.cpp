// The find commands run one after another on a document: Find Next in both directions with the question at the
// end, the selection as scope and its remainder, single Replace, the command entry, the histories and the
// pattern checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/UndoTestSupport.h"
#include "foundation/interaction/SoundEvents.h"
#include "layout/pagination/Pagination.h"
#include "tools/find/FindSession.h"

namespace {

class FindSessionTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        s.ui.confirm = [this](int id) {
            asked.push_back(id);
            return answer;
        };
        s.ui.inform = [this](const std::wstring& text) { messages.push_back(text); };
        s.ui.showWindow = [this](TFindTab tab, bool focusReplace) {
            shown.push_back(tab);
            replaceFocused = focusReplace;
        };
    }
    void Doc3() {
        Add("cat one{2}");
        Add("dog{2}");
        Add("cat two{2}");
    }
    // "par:start-end" of the one selected range, or "caret par:chr".
    std::string Sel() {
        if (!doc->HasSelection())
            return "caret " + std::to_string(doc->CaretPos.ParIndex) + ":" + std::to_string(doc->CaretPos.CharIndex);
        const TDocRangeRec& r = *doc->Selection->GetRange(0);
        std::string text = std::to_string(r.StartPos.ParIndex) + ":" + std::to_string(r.StartPos.CharIndex) + "-" +
                           std::to_string(r.EndPos.ParIndex) + ":" + std::to_string(r.EndPos.CharIndex);
        if (doc->Selection->GetCount() > 1) text += " +" + std::to_string(doc->Selection->GetCount() - 1);
        return text;
    }
    std::string Classes(int32_t par) { return doctest::Classes(*doc->GetPar(par)); }
    void Caret(int32_t par, int32_t chr) {
        TDocPosRec pos{};
        SetDocPos(par, chr, pos);
        doc->SetCaretPos(pos, cpfClearSelection);
    }

    TFindSession s;
    bool answer = false;
    std::vector<int> asked;
    std::vector<std::wstring> messages;
    std::vector<TFindTab> shown;
    bool replaceFocused = false;
};

}  // namespace

TEST_F(FindSessionTest, FindNextWalksForwardThenAsksAndGoesBackToTheStart) {
    Doc3();
    Caret(0, 0);
    s.findText = L"cat";
    EXPECT_TRUE(s.FindNext(*doc));
    EXPECT_EQ(Sel(), "0:0-0:3");
    EXPECT_TRUE(s.FindNext(*doc));
    EXPECT_EQ(Sel(), "2:0-2:3");
    EXPECT_FALSE(s.FindNext(*doc));  // past the last one, not at the edge: the question
    EXPECT_EQ(asked, std::vector<int>{kAskRelaunchSearch});
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], L"No (other) instance of the search item could be found.");
    EXPECT_EQ(Sel(), "caret 0:0");  // where the series began
}

TEST_F(FindSessionTest, YesAtTheEndSearchesFromTheOtherEnd) {
    Doc3();
    Caret(1, 0);
    s.findText = L"cat";
    answer = true;
    EXPECT_TRUE(s.FindNext(*doc));
    EXPECT_EQ(Sel(), "2:0-2:3");
    EXPECT_TRUE(s.FindNext(*doc));
    EXPECT_EQ(Sel(), "0:0-0:3");
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(messages.empty());
}

// Started at the top of the document, nothing is left to ask about.
TEST_F(FindSessionTest, NothingFoundFromTheTopAsksNothing) {
    Doc3();
    Caret(0, 0);
    s.findText = L"horse";
    EXPECT_FALSE(s.FindNext(*doc));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(messages, std::vector<std::wstring>{L"No (other) instance of the search item could be found."});
}

TEST_F(FindSessionTest, BackwardNeverReturnsAMatchEndingAfterTheStart) {
    Add("cat cat{2}");
    Add("x{2}");
    s.findText = L"cat";
    s.optionFlags = ffBackward;
    Caret(0, 5);  // inside the second "cat"
    EXPECT_TRUE(s.FindNext(*doc));
    EXPECT_EQ(Sel(), "0:0-0:3");
    EXPECT_FALSE(s.FindNext(*doc));  // nothing before the first one
    EXPECT_EQ(asked, std::vector<int>{kAskRelaunchSearch});
}

// A selection over paragraphs is the scope; its end asks about the remainder, which is searched next and then,
// again asked, the whole document.
TEST_F(FindSessionTest, SelectionScopeThenItsRemainder) {
    Add("cat zero{2}");
    Add("cat one{2}");
    Add("dog{2}");
    Add("cat three{2}");
    doc->Select(1, 0, 2, 3);
    s.findText = L"cat";
    answer = true;
    EXPECT_EQ(s.DetermineScope(*doc), fsSelection);
    EXPECT_TRUE(s.FindNext(*doc));
    EXPECT_EQ(Sel(), "1:0-1:3");
    EXPECT_EQ(s.StateOf(*doc).kind, fsSelection);
    EXPECT_TRUE(s.FindNext(*doc));  // the selection is done: the remainder, from the top
    EXPECT_EQ(asked, std::vector<int>{kAskSearchRemainder});
    EXPECT_EQ(Sel(), "0:0-0:3");
    EXPECT_EQ(s.StateOf(*doc).kind, fsRemainder);
    EXPECT_TRUE(s.FindNext(*doc));
    EXPECT_EQ(Sel(), "3:0-3:3");  // the searched selection is skipped
}

TEST_F(FindSessionTest, ProposedScope) {
    Add("one two three four five six seven{2}");
    Add("cat{2}");
    s.findText = L"one two";
    struct Case {
        int32_t from, to;
        TFindScopeKind kind;
    } cases[] = {
        {0, 0, fsWholeDocument},   // nothing selected
        {0, 7, fsWholeDocument},   // equal to "Find what": a previous match
        {4, 13, fsWholeDocument},  // a few words: a search text
        {0, 33, fsSelection},      // many words, not the search text
    };
    for (const Case& c : cases) {
        doc->Select(0, c.from, 0, c.to);
        EXPECT_EQ(s.DetermineScope(*doc), c.kind) << c.from << "-" << c.to;
    }
    doc->Select(0, 2, 1, 1);
    EXPECT_EQ(s.DetermineScope(*doc), fsSelection);  // over paragraphs
}

// A selection the user makes between two searches ends the search of the old scope.
TEST_F(FindSessionTest, UserSelectionChangeResetsTheScope) {
    Add("cat one two three four five six{2}");
    Add("cat{2}");
    doc->Select(0, 0, 1, 1);
    s.findText = L"cat";
    EXPECT_TRUE(s.FindNext(*doc));
    EXPECT_EQ(s.StateOf(*doc).kind, fsSelection);
    Caret(1, 3);
    EXPECT_EQ(s.StateOf(*doc).kind, fsWholeDocument);
}

TEST_F(FindSessionTest, ReplaceOnlyAMatchThenFindsTheNext) {
    Doc3();
    s.findText = L"cat";
    s.replaceText = L"cow";
    doc->Select(1, 0, 1, 3);  // "dog": not a match
    s.Replace(*doc);
    EXPECT_EQ(Classes(1), "dog{2}");
    EXPECT_EQ(Sel(), "2:0-2:3");
    s.Replace(*doc);  // the match is replaced, then the next one is sought
    EXPECT_EQ(Classes(2), "cow two{2}");
    EXPECT_EQ(Classes(0), "cat one{2}");
    doc->Undo(true);
    EXPECT_EQ(Classes(2), "cat two{2}");
}

TEST_F(FindSessionTest, ReplaceKeepsTheStoryEndMark) {
    Add("ab{2}");
    Add("cd{2}");
    s.optionFlags = 0;
    s.findText = L"d^p";
    s.replaceText = L"x";
    doc->Select(1, 1, 1, 3);
    s.Replace(*doc, false);
    EXPECT_EQ(Classes(1), "cd{2}");
    EXPECT_EQ(messages, std::vector<std::wstring>{kStoryEndReplaceMessage});
}

// The last mark of a note is never replaced: Replace says so and leaves the note as it was; a match inside the
// note is replaced as anywhere else.
TEST_F(FindSessionTest, ReplaceKeepsTheLastMarkOfANote) {
    TField* note = NewField(fkNoteBody);
    const std::string m = std::to_string(note->Handle());
    Add("x{2}");
    Add("[" + m + "{16}one]" + m + "{2}", stFootnotes);
    s.optionFlags = 0;
    s.findText = L"e^p";
    s.replaceText = L"y";
    const std::string before = Classes(1);
    const int32_t end = doc->GetParLength(1);
    doc->Select(1, end - 2, 1, end);
    s.Replace(*doc, false);
    EXPECT_EQ(Classes(1), before);
    EXPECT_EQ(messages, std::vector<std::wstring>{kNoteEndReplaceMessage});
    messages.clear();
    s.findText = L"on";
    s.replaceText = L"ON";
    doc->Select(1, 1, 1, 3);
    s.Replace(*doc, false);
    EXPECT_TRUE(messages.empty());
    EXPECT_NE(Classes(1), before);
}

TEST_F(FindSessionTest, PatternChecks) {
    Add("ab{2}");
    struct Case {
        const wchar_t *find, *replace;
        bool wildcards, longLayout, useFormat;
        std::wstring message;
        bool focusReplace;
    } cases[] = {
        {L"", L"", false, false, false, L"Please specify text to find.", false},
        {L"", L"", false, true, true,
         L"Please either specify text to find, or use the buttons below the \"Find what\" box to specify a format "
         L"pattern to search for.",
         false},
        {L"", L"", false, true, false,
         L"Please either specify text to find, or check \"Format\" below the \"Find what\" box and specify a format "
         L"pattern to search for.",
         false},
        {L"(ab", L"", true, false, false, L"The \"Find what\" pattern is invalid.\r\rMissing closing bracket \")\".",
         false},
        {L"ab", L"^&x^b", false, false, false, L"", true},
    };
    for (const Case& c : cases) {
        messages.clear();
        shown.clear();
        s.findText = c.find;
        s.replaceText = c.replace;
        s.optionFlags = c.wildcards ? ffWildcards : 0;
        s.longLayout = c.longLayout;
        s.useFindFormat = c.useFormat;
        Caret(0, 0);
        s.Replace(*doc, false);
        ASSERT_EQ(messages.size(), 1u) << c.find;
        if (c.focusReplace)
            EXPECT_EQ(messages[0].rfind(L"The \"Replace with\" pattern is invalid.\r\r", 0), 0u) << messages[0];
        else
            EXPECT_EQ(messages[0], c.message);
        EXPECT_EQ(shown, std::vector<TFindTab>{c.focusReplace ? ftReplace : ftFind}) << c.find;
        EXPECT_EQ(replaceFocused, c.focusReplace);
    }
    EXPECT_FALSE(s.replaceRan);  // no command ran
}

TEST_F(FindSessionTest, CommandEntryOpensTheWindowUntilACommandRan) {
    Doc3();
    Caret(0, 0);
    s.findText = L"cat";
    s.replaceText = L"cow";
    s.ExecuteFindCommand(doc.get(), fkFindNext);
    s.ExecuteFindCommand(doc.get(), fkReplaceNext);
    s.ExecuteFindCommand(doc.get(), fkReplaceAllNext);
    EXPECT_EQ(shown, (std::vector<TFindTab>{ftFind, ftReplace, ftReplace}));
    EXPECT_EQ(Sel(), "caret 0:0");
    s.ExecuteFindCommand(doc.get(), fkRepeatLast);  // none yet: Find Next
    EXPECT_EQ(Sel(), "0:0-0:3");
    s.ExecuteFindCommand(doc.get(), fkFindNext);
    EXPECT_EQ(Sel(), "2:0-2:3");
    s.Replace(*doc);
    EXPECT_EQ(s.lastAction, faReplace);
    EXPECT_EQ(Classes(2), "cow two{2}");
    answer = true;
    s.ExecuteFindCommand(doc.get(), fkRepeatLast);  // Replace again: the selection is not a match, so it finds
    EXPECT_EQ(Classes(0), "cat one{2}");
    s.ExecuteFindCommand(doc.get(), fkReplaceNext);
    EXPECT_EQ(Classes(0), "cow one{2}");
    EXPECT_EQ(shown.size(), 3u);
}

TEST_F(FindSessionTest, ReplaceAllAndSelectAllAsCommands) {
    Doc3();
    s.findText = L"cat";
    s.replaceText = L"cow";
    Caret(0, 0);
    EXPECT_TRUE(s.FindOrReplaceAll(*doc, false));
    EXPECT_EQ(Sel(), "0:0-0:3 +1");
    Caret(1, 0);
    answer = true;
    EXPECT_TRUE(s.FindOrReplaceAll(*doc, true));
    EXPECT_EQ(asked, std::vector<int>{kAskRelaunchSearch});
    EXPECT_EQ(messages.back(), L"Search complete. Replaced 2 occurrence(s).");
    EXPECT_EQ(Classes(0), "cow one{2}");
    EXPECT_EQ(s.lastAction, faReplaceAll);
}

// Exact match off: an entry that differs only in case moves to the top and the box shows it; on top already,
// the box keeps what was typed.
TEST_F(FindSessionTest, History) {
    std::vector<std::wstring> history;
    std::wstring box = L"xyz";
    s.AddToHistory(history, box);  // the first entry
    EXPECT_EQ(history, std::vector<std::wstring>{L"xyz"});
    history.push_back(L"abc");
    box = L"ABC";
    s.AddToHistory(history, box);
    EXPECT_EQ(history, (std::vector<std::wstring>{L"abc", L"xyz"}));
    EXPECT_EQ(box, L"abc");
    box = L"ABC";
    s.AddToHistory(history, box);
    EXPECT_EQ(box, L"ABC");
    EXPECT_EQ(history, (std::vector<std::wstring>{L"abc", L"xyz"}));
    s.optionFlags = ffExactMatch;
    s.historyLength = 2;
    s.AddToHistory(history, box);  // a new entry; the oldest goes
    EXPECT_EQ(history, (std::vector<std::wstring>{L"ABC", L"abc"}));
    std::wstring empty;
    s.AddToHistory(history, empty);
    EXPECT_EQ(history.size(), 2u);
}

// Replace All over a selection of paragraphs replaces inside it, whichever of its matches Find Next left
// selected, asks about the remainder (No keeps the rest), and one Undo takes it back; the replace format is
// given only while "Format" is on.
TEST_F(FindSessionTest, ReplaceAllInASelection) {
    Add("cat zero{2}");
    Add("cat one{2}");
    Add("dog cat{2}");
    Add("cat three{2}");
    doc->Select(1, 0, 2, 7);
    s.findText = L"cat";
    s.replaceText = L"cow";
    ClearFindFormat(s.replaceFormat);
    s.replaceFormat.charFormat[cpBold] = 1;
    EXPECT_TRUE(s.FindNext(*doc));
    EXPECT_TRUE(s.FindNext(*doc));
    EXPECT_EQ(Sel(), "2:4-2:7");
    EXPECT_TRUE(s.FindOrReplaceAll(*doc, true));
    EXPECT_EQ(asked, std::vector<int>{kAskSearchRemainder});
    EXPECT_EQ(messages.back(), L"Search complete. Replaced 2 occurrence(s).");
    EXPECT_EQ(Classes(0), "cat zero{2}");
    EXPECT_EQ(Classes(1), "cow one{2}");
    EXPECT_EQ(Classes(2), "dog cow{2}");
    EXPECT_EQ(Classes(3), "cat three{2}");
    TCharFormatRec format;
    doc->GetCharFormatInPar(1, 1, format);
    EXPECT_EQ(format[cpBold], 0);  // "Format" is off under "Replace with"
    doc->Undo(true);
    EXPECT_EQ(Classes(1), "cat one{2}");
    EXPECT_EQ(Classes(2), "dog cat{2}");

    s.useReplaceFormat = true;
    doc->Select(0, 0, 1, 3);
    EXPECT_TRUE(s.FindOrReplaceAll(*doc, true));
    EXPECT_EQ(Classes(0).substr(0, 3), "cow");
    doc->GetCharFormatInPar(0, 1, format);
    EXPECT_NE(format[cpBold], 0);
}

// A browse-by-object command searching: past the last match nothing is asked or said and the caret stays.
TEST_F(FindSessionTest, BrowsingIsQuietAtTheEnd) {
    Doc3();
    s.findText = L"cat";
    s.ui.browsing = [] { return true; };
    answer = true;
    Caret(1, 0);
    EXPECT_TRUE(s.FindNext(*doc));
    EXPECT_EQ(Sel(), "2:0-2:3");
    EXPECT_FALSE(s.FindNext(*doc));
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Sel(), "2:0-2:3");
}

// Find & Select All keeps to what the search covers: a searched selection, the find format, either direction;
// the caret stands at the first match's start; nothing found leaves the user's selection as it was.
TEST_F(FindSessionTest, SelectAllKeepsToTheScopeAndTheFindFormat) {
    Add("cat zero{2}");
    Add("cat <2=1>cat<2=0>{2}");
    Add("dog cat{2}");
    Add("cat three{2}");
    struct Case {
        const char* name;
        int32_t fromPar, fromChr, toPar, toChr;  // the selection before; an empty one is the caret
        bool bold, backward;
        const wchar_t* find;
        std::string selected;  // Sel() afterwards
        int32_t caretPar, caretChr;  // -1: where the selection put it before the command
    };
    const Case cases[] = {
        {"whole document", 0, 0, 0, 0, false, false, L"cat", "0:0-0:3 +4", 0, 0},
        {"whole document backward", 3, 2, 3, 2, false, true, L"cat", "0:0-0:3 +4", 0, 0},
        {"searched selection", 1, 0, 2, 7, false, false, L"cat", "1:0-1:3 +2", 1, 0},
        {"searched selection backward", 1, 0, 2, 7, false, true, L"cat", "1:0-1:3 +2", 1, 0},
        {"bold ones only", 0, 0, 0, 0, true, false, L"cat", "1:4-1:7", 1, 4},
        {"nothing in the selection", 1, 0, 2, 7, false, false, L"three", "1:0-2:7", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        if (c.fromPar == c.toPar && c.fromChr == c.toChr) Caret(c.fromPar, c.fromChr);
        else doc->Select(c.fromPar, c.fromChr, c.toPar, c.toChr);
        const TDocPosRec caretBefore = doc->CaretPos;
        s.findText = c.find;
        s.optionFlags = c.backward ? ffBackward : 0;
        s.useFindFormat = c.bold;
        ClearFindFormat(s.findFormat);
        if (c.bold) s.findFormat.charFormat[cpBold] = 1;
        EXPECT_TRUE(s.FindOrReplaceAll(*doc, false));
        EXPECT_EQ(Sel(), c.selected);
        EXPECT_EQ(doc->CaretPos.ParIndex, c.caretPar < 0 ? caretBefore.ParIndex : c.caretPar);
        EXPECT_EQ(doc->CaretPos.CharIndex, c.caretPar < 0 ? caretBefore.CharIndex : c.caretChr);
        EXPECT_TRUE(asked.empty());
        ASSERT_EQ(messages.size(), 1u);
        if (c.selected.find('+') == std::string::npos && c.selected != "1:4-1:7")
            EXPECT_EQ(messages[0], L"No (other) instance of the search item could be found.");
    }
}

// Each match Find Next selects plays the sound event "Found text"; a search that finds nothing plays none.
TEST_F(FindSessionTest, FindNextPlaysTheFoundTextSound) {
    static std::vector<int32_t> played;
    played.clear();
    TSeamScope<TSoundServices> sounds{TSoundServices{.playEvent = [](int32_t event) { played.push_back(event); }}};
    Doc3();
    Caret(0, 0);
    s.findText = L"cat";
    EXPECT_TRUE(s.FindNext(*doc));
    EXPECT_EQ(played, std::vector<int32_t>{2500});
    s.findText = L"zebra";
    EXPECT_FALSE(s.FindNext(*doc));
    EXPECT_EQ(played.size(), 1u);
}
