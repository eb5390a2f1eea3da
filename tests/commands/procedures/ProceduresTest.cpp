// The typing, deleting and formatting procedures on headless documents: the characters and breaks they type,
// the nested commands they run, what they refuse, and how their steps undo.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "commands/CommandManager.h"
#include "commands/procedures/FileProcedures.h"
#include "commands/procedures/Procedures.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/sections/PageParams.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditRoutines.h"
#include "editing/UndoTestSupport.h"
#include "editing/fields/Bookmarks.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/strings/CodePages.h"
#include "foundation/numbers/DateTimeFormatInfo.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "foundation/interaction/SoundEvents.h"
#include "layout/pagination/Pagination.h"

namespace procedurestest {

namespace {

using TProcedureScope = TSeamScope<TProcedureServices>;
using TAskScope = TSeamScope<TAskUserServices>;

std::vector<int32_t> gNested;
std::vector<int32_t> gSounds;
std::vector<std::string> gMessages;
// The document on which RecordNested runs its operations. SetUp points it at the fixture's
// document and TearDown clears it; a test that sets it to null gets the ids logged and nothing
// else.
TDoc* gDoc = nullptr;

// A nested format paste: one recorded step that types nothing but leaves an operation, as the format commands
// do; the table split runs the real operation.
void RecordNested(int32_t id) {
    // Logged before the null check, so the ids and their order are recorded even when no operation
    // is to be run.
    gNested.push_back(id);
    if (!gDoc) return;
    // Each of the two ids runs an eoTypeText operation of its own, with a different letter, so
    // that a command nesting both leaves two entries in the undo history. The test of 3511 depends
    // on that count.
    if (id == 9040 || id == 12040) {
        TMemory text;
        text.AppendString(id == 9040 ? "p" : "f");
        int32_t flags = 0;
        // The operation takes its arguments as untyped pointers, so order and types must match
        // what eoTypeText reads: the text, then the flags. Both point to locals that have to
        // outlive the ExecuteOperation call.
        void* const items[] = {&text, &flags};
        gDoc->ExecuteOperation(eoTypeText, MakeOperationArgs(items));
    }
    if (id == 16112) gDoc->ExecuteOperation(eoSplitTable, TOperationArgs{});
}
void RecordSound(int32_t event) {
    gSounds.push_back(event);
}
// Answers mrOK at once, so a procedure that puts up a message carries on without a user, and its
// text can be compared afterwards.
int RecordMessage(const std::string& text, TMsgKind, uint16_t) {
    gMessages.push_back(text);
    return mrOK;
}

// Fixture that swaps the nested commands, the sounds and the message box for recorders while a
// test runs procedures on the document of UndoFixture. Tests with a table of cases call SetUp and
// TearDown themselves, once per case, so both must work repeatedly within one test.
class ProceduresTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        gNested.clear();
        gSounds.clear();
        gMessages.clear();
        gDoc = doc.get();
        doc->SetStateFlag(sfHeadless, false);
        TProcedureServices s;
        s.executeCommand = RecordNested;
        procedures_ = std::make_unique<TProcedureScope>(s);
        sounds_ = std::make_unique<TSeamScope<TSoundServices>>(TSoundServices{RecordSound});
        TAskUserServices ask;
        ask.msgBox = RecordMessage;
        ask_ = std::make_unique<TAskScope>(ask);
    }
    // Releases the seams in the reverse order of SetUp, so each one puts back what it found, and
    // clears gDoc before the base class tears down, so that no recorder is left with a pointer to
    // a document on its way out.
    void TearDown() override {
        ask_.reset();
        sounds_.reset();
        procedures_.reset();
        gDoc = nullptr;
        UndoFixture::TearDown();
    }
    // Puts a bare caret at the place: cpfClearSelection drops any selection, which would otherwise
    // make the edit commands act on the selected text.
    void Caret(int32_t par, int32_t chr) { doc->MoveCaretTo(par, chr, 0, cpfClearSelection); }
    // Runs one command by its id the way the tests need it: the procedure first, then
    // TableJoinEpilogue with the same TEditRun, which carries what the procedure noted over to the
    // epilogue. The assertion is fatal only for this helper; on an unknown id it returns here and
    // the calling test goes on with its next line.
    void Run(int32_t id) {
        TEditRun run;
        ASSERT_TRUE(RunEditProcedure(*doc, id, run)) << id;
        TableJoinEpilogue(*doc, run);
    }
    // The paragraphs of the whole document in index order, joined by "|", with special characters
    // as numbers in braces. "abc" and "def" parted by a page break read "abc{2}|{8}{2}|def{2}".
    std::string Pars() const {
        std::string out;
        for (int32_t i = 0; i < doc->GetParCount(); ++i) out += (i ? "|" : "") + doctest::Classes(*doc->GetPar(i));
        return out;
    }

private:
    std::unique_ptr<TProcedureScope> procedures_;
    std::unique_ptr<TSeamScope<TSoundServices>> sounds_;
    std::unique_ptr<TAskScope> ask_;
};

// With the caret at the first character of a table that opens the document, command 3000 hands
// over to the nested command 16112 and types no mark. As the recorder has no document here, an
// unchanged snapshot proves that the procedure itself touched nothing.
TEST_F(ProceduresTest, EnterAtTheVeryStartOfATableSplitsItInsteadOfTyping) {
    AddRow({"a", "b"}, {1000, 2000});
    Add("after{2}");
    const std::string before = undotest::Snapshot(*doc);
    gDoc = nullptr;  // only record: the nested command alone may change the document
    Caret(0, 0);
    Run(3000);
    EXPECT_EQ(std::vector<int32_t>{16112}, gNested);
    EXPECT_EQ(before, undotest::Snapshot(*doc)) << "nothing typed into the first cell";
}

// The counterpart of the split: one character further in, at 0:1, the same command runs no nested
// command and divides the cell's text, so "ab" leaves "a{2}" as the first paragraph.
TEST_F(ProceduresTest, EnterInsideATableCellTypesAParagraphMark) {
    AddRow({"ab", "c"}, {1000, 2000});
    Add("after{2}");
    gDoc = nullptr;
    Caret(0, 1);
    Run(3000);
    EXPECT_TRUE(gNested.empty());
    EXPECT_EQ("a{2}", doctest::Classes(*doc->GetPar(0)));
}

// One caret position in "abcdef{2}" and the paragraphs expected after the break, in the notation
// of Pars.
struct BreakCase {
    const char* name;
    int32_t caretChar;
    const char* expected;
};

// At position 3 the text is cut in two and the break goes between the halves with its own mark. At
// position 0 there is nothing ahead of it, so no empty paragraph may be left before the break.
// Either way the splitting and typing have to count as one undo step.
TEST_F(ProceduresTest, APageBreakAlwaysStandsInAParagraphOfItsOwn) {
    const BreakCase cases[] = {
        {"middle", 3, "abc{2}|{8}{2}|def{2}"},
        {"start", 0, "{8}{2}|abcdef{2}"},
    };
    for (const BreakCase& c : cases) {
        SetUp();
        Add("abcdef{2}");
        Caret(0, c.caretChar);
        Run(3002);
        EXPECT_EQ(c.expected, Pars()) << c.name;
        doc->Undo(true);
        EXPECT_EQ("abcdef{2}", Pars()) << c.name << ": one undo step";
        TearDown();
    }
    // The loop ended with TearDown, and the framework will call TearDown once more after the test
    // body, so the fixture is built up again here. The other tests with such loops end the same
    // way.
    SetUp();
}

// The last two rows check ids just outside the command range, 2999 and 3028: they give 0, meaning
// no character. Two commands may share a code, as 3016 and 3021 do with 147, and the codes from
// 0x2002 up don't fit in one byte, which is why the result is 16 bits wide.
TEST_F(ProceduresTest, CharactersOfTheCommandTable) {
    struct Case {
        int32_t id;
        uint16_t code;
    };
    const Case cases[] = {{3000, 13}, {3003, 9}, {3004, 169}, {3007, 160}, {3011, 151}, {3016, 147},
                          {3021, 147}, {3022, 15}, {3025, 0x2003}, {3026, 0x2002}, {3027, 0x2005},
                          {2999, 0}, {3028, 0}};
    for (const Case& c : cases) EXPECT_EQ(c.code, SpecialCharacterCode(c.id)) << c.id;
}

// The caret stands between "a" and "b", so exactly one entry may appear between them. Two entries,
// or a substitute character, would mean that the space had been pushed through the 8-bit code
// page.
TEST_F(ProceduresTest, SpacesBeyondTheCodePageGoInAsOneUnicodeCharacter) {
    // The model keeps these spaces as its own special characters (em 19, en 18, four-per-em 20).
    const struct {
        int32_t id;
        const char* classes;
    } cases[] = {{3025, "a{19}b{2}"}, {3026, "a{18}b{2}"}, {3027, "a{20}b{2}"}};
    for (const auto& c : cases) {
        SetUp();
        Add("ab{2}");
        Caret(0, 1);
        Run(c.id);
        EXPECT_EQ(c.classes, Pars()) << c.id;
        TearDown();
    }
    SetUp();
}

// The reference in the text and the note's body are two fields tied to each other through Partner;
// both directions must be set for the pair to be a footnote. Deleting forward at the note's end
// would run into its closing mark, so the command must refuse with a message and leave neither a
// change nor an undo entry.
TEST_F(ProceduresTest, DeleteAtTheEndOfAFootnoteChangesNothingAndSaysWhy) {
    TField* reference = NewField(fkNoteReference);
    TField* body = NewField(fkNoteBody);
    reference->Partner = body;
    body->Partner = reference;
    Add("text[" + H(reference) + "{16}]" + H(reference) + " more{2}");
    Add("[" + H(body) + "{16} note{2}]" + H(body), stFootnotes);
    const std::string before = undotest::Snapshot(*doc);
    // Paragraph indexes run on from the main text into the footnote story, so after a single
    // paragraph of text the note is paragraph 1.
    const int32_t notePar = 1;
    Caret(notePar, doc->GetParLength(notePar) - 1);
    Run(3200);
    EXPECT_EQ(before, undotest::Snapshot(*doc));
    // An index of -1 means that there is nothing to undo; a refused command must not leave even an
    // empty step.
    EXPECT_EQ(-1, doc->UndoHistory().Index());
    ASSERT_EQ(1u, gMessages.size());
    EXPECT_NE(std::string::npos, gMessages[0].find("cannot be deleted"));
    EXPECT_TRUE(gSounds.empty()) << "no delete sound for a refused deletion";
}

// Command 3200 removes the character after the caret and 3220 the one before it: at position 1 of
// "abc" they leave "ac" and "bc". At position 0 backspace has nothing before it and must leave the
// text alone.
TEST_F(ProceduresTest, DeleteAndBackspaceRemoveOneCharacterWithTheSound) {
    const struct {
        int32_t id;
        int32_t caret;
        const char* expected;
    } cases[] = {{3200, 1, "ac{2}"}, {3220, 1, "bc{2}"}, {3220, 0, "abc{2}"}};
    for (const auto& c : cases) {
        SetUp();
        Add("abc{2}");
        Caret(0, c.caret);
        Run(c.id);
        EXPECT_EQ(c.expected, Pars()) << c.id << " at " << c.caret;
        // The expected sound follows from the expected text: one psDeleted if the text differs
        // from the starting "abc{2}", none if it is the same.
        const bool changed = std::string(c.expected) != "abc{2}";
        EXPECT_EQ(changed ? std::vector<int32_t>{psDeleted} : std::vector<int32_t>{}, gSounds)
            << c.id << ": backspace at the story start plays nothing";
        TearDown();
    }
    SetUp();
}

// The two nested pastes leave operations 0 and 1, so the index stands at 1. Command 3511 gives
// both the same caption and sets ofLinked on the second, which binds it to the one before; a
// single Undo then goes back past both, to -1.
TEST_F(ProceduresTest, PasteAllFormattingUndoesInOneStep) {
    Add("text{2}");
    Caret(0, 0);
    Run(3511);
    ASSERT_EQ((std::vector<int32_t>{9040, 12040}), gNested);
    ASSERT_EQ(1, doc->UndoHistory().Index());
    auto* first = doc->UndoHistory().At(0);
    auto* second = doc->UndoHistory().At(1);
    EXPECT_EQ(kCaptionPasteFormatting, first->NameIndex);
    EXPECT_EQ(kCaptionPasteFormatting, second->NameIndex);
    EXPECT_TRUE(second->Flags & ofLinked);
    doc->Undo(true);
    EXPECT_EQ(-1, doc->UndoHistory().Index()) << "both pastes undone together";
    EXPECT_EQ("text{2}", Pars());
}

// With gDoc null the nested pastes leave no operation at all. The procedure must then not reach
// for entries to rename or link, and the history stays at -1.
TEST_F(ProceduresTest, PasteAllFormattingWithOneStepLinksNothing) {
    Add("text{2}");
    gDoc = nullptr;
    Run(3511);
    EXPECT_EQ(-1, doc->UndoHistory().Index());
}

}  // namespace

namespace {

// The flags that AutocorrectFlags reports. The service is a plain function without arguments, so
// the test changes this value to switch the option between its cases.
uint32_t gAutocorrect = 0;
uint32_t AutocorrectFlags() {
    return gAutocorrect;
}

// Removing the only paragraph between two tables makes them meet. The upper table's first cell
// ends at 1000, the lower one's at 1500; with acfAlignJoinedTables set the lower edge moves to
// 1000, and without it the edge stays at 1500.
TEST_F(ProceduresTest, DeletingTheParagraphBetweenTwoTablesAlignsTheLowerOne) {
    for (const bool option : {true, false}) {
        SetUp();
        AddRow({"a", "b"}, {1000, 2000});
        Add("{2}");
        AddRow({"c", "d"}, {1500, 3000});
        TProcedureServices s = Answers<TProcedureServices>();
        s.autocorrectFlags = AutocorrectFlags;
        TProcedureScope scope(s);
        gAutocorrect = option ? static_cast<uint32_t>(acfAlignJoinedTables) : 0u;
        const int32_t emptyPar = 3;  // two cells and the row end, then the empty paragraph
        ASSERT_EQ("{2}", doctest::Classes(*doc->GetPar(emptyPar)));
        Caret(emptyPar, 0);
        Run(3200);
        // Each one-row table takes three paragraphs, two cells and the row end, so the document
        // had 3 + 1 + 3 = 7 and must now have 6.
        ASSERT_EQ(doc->GetParCount(), 6) << "the empty paragraph went";
        // The last paragraph of the document is now the row end of the lower table, so its index
        // leads to the row to be measured.
        auto* lower = doc->GetTableRow(doc->GetParCount() - 1);
        ASSERT_NE(nullptr, lower);
        EXPECT_EQ(option ? 1000 : 1500, lower->Cells[0].RightX) << (option ? "aligned" : "left as it was");
        TearDown();
    }
    SetUp();
}

// Ends are exclusive. In "One quick brown." the word "quick" covers 4 to 9, and a caret at 15,
// just behind "brown", still takes 10 to 15 without the full stop. The paragraph case ends at 17
// because it includes the mark at 16. The sentence "And more." covers 5 to 14 and stops before the
// mark.
TEST_F(ProceduresTest, SelectingUnitsAtTheCaret) {
    const struct {
        int32_t id;
        int32_t caretPar, caretChar;
        int32_t startPar, startChar, endPar, endChar;
    } cases[] = {
        {3760, 0, 5, 0, 4, 0, 9},    // the word under the caret
        {3760, 0, 15, 0, 10, 0, 15},  // at the paragraph's end, the word before it
        {3800, 0, 5, 0, 0, 0, 17},   // the paragraph with its mark
        {3785, 1, 7, 1, 5, 1, 14},   // the sentence
    };
    for (const auto& c : cases) {
        SetUp();
        Add("One quick brown.{2}");
        Add("Two. And more.{2}");
        Caret(c.caretPar, c.caretChar);
        Run(c.id);
        ASSERT_TRUE(doc->HasSelection()) << c.id;
        const TDocRangeRec r = *doc->Selection->GetRange(0);
        // Comparing the four numbers as one vector makes a failure print the complete range beside
        // the expected one.
        EXPECT_EQ((std::vector<int32_t>{c.startPar, c.startChar, c.endPar, c.endChar}),
                  (std::vector<int32_t>{r.StartPos.ParIndex, r.StartPos.CharIndex, r.EndPos.ParIndex,
                                        r.EndPos.CharIndex}))
            << c.id << " at " << c.caretChar;
        TearDown();
    }
    SetUp();
}

// Two typed signs are taken back one at a time, by 3840 and then 3880, each with psUndone. A
// single 3900 then brings both back, and it plays psRedone once, not once per restored step.
TEST_F(ProceduresTest, UndoAndRedoWithTheirSounds) {
    Add("ab{2}");
    Caret(0, 1);
    Run(3004);
    Run(3004);
    // The literal is split before "b" because a hexadecimal escape takes in as many hex digits as
    // follow, and "b" is one of them.
    ASSERT_EQ("a\xA9\xA9" "b{2}", Pars());
    Run(3840);
    EXPECT_EQ("a\xA9" "b{2}", Pars());
    Run(3880);
    EXPECT_EQ("ab{2}", Pars());
    Run(3900);
    EXPECT_EQ("a\xA9\xA9" "b{2}", Pars());
    EXPECT_EQ((std::vector<int32_t>{psUndone, psUndone, psRedone}), gSounds);
}

}  // namespace

namespace {

// Both links go with their text, not only their marks, which leaves the two spaces around each of
// them side by side. Although two fields are removed, one Undo must restore the full snapshot and
// end at -1.
TEST_F(ProceduresTest, DeletingTheSelectedHyperlinksUndoesInOneStep) {
    TField* first = NewField(fkField, 88);
    TField* second = NewField(fkField, 88);
    Add("see " + WithMarks("[Alink]A", first) + " and " + WithMarks("[Amore]A", second) + " now{2}");
    const std::string before = undotest::Snapshot(*doc);
    doc->Select(0, 0, 0, doc->GetParLength(0) - 1);
    Run(4565);
    EXPECT_EQ("see  and  now{2}", Pars());
    EXPECT_EQ(0, doc->Fields.Count());
    doc->Undo(true);
    EXPECT_EQ(before, undotest::Snapshot(*doc)) << "marks and text back in one undo";
    EXPECT_EQ(-1, doc->UndoHistory().Index());
}

// The selection becomes one range per field in text order, and each must equal what GetFieldRange
// reports for it. The history is checked by Count, not Index, so that even an entry already undone
// would be noticed.
TEST_F(ProceduresTest, SelectingTheHyperlinksGivesOneRangePerLink) {
    TField* first = NewField(fkField, 88);
    TField* second = NewField(fkField, 88);
    Add("see " + WithMarks("[Alink]A", first) + " and " + WithMarks("[Amore]A", second) + " now{2}");
    doc->Select(0, 0, 0, doc->GetParLength(0) - 1);
    Run(4550);
    ASSERT_EQ(2, doc->Selection->GetCount());
    TDocRangeRec a{}, b{};
    ASSERT_TRUE(doc->GetFieldRange(first, a));
    ASSERT_TRUE(doc->GetFieldRange(second, b));
    EXPECT_TRUE(DocRangesEqual(a, *doc->Selection->GetRange(0)));
    EXPECT_TRUE(DocRangesEqual(b, *doc->Selection->GetRange(1)));
    EXPECT_EQ(0, doc->UndoHistory().Count()) << "selecting changes nothing";
}

}  // namespace

namespace {

// Adds a text paragraph with two footnote references and, in the footnote story, the two notes.
// The text is paragraph 0 and note i is paragraph 1 + i; its number takes position 0, so the
// note's own text starts at position 1.
class NoteNavigationTest : public ProceduresTest {
protected:
    void SetUp() override {
        ProceduresTest::SetUp();
        for (int i = 0; i < 2; ++i) {
            refs[i] = NewField(fkNoteReference);
            bodies[i] = NewField(fkNoteBody);
            refs[i]->Partner = bodies[i];
            bodies[i]->Partner = refs[i];
        }
        Add("a[" + H(refs[0]) + "{16}]" + H(refs[0]) + " b[" + H(refs[1]) + "{16}]" + H(refs[1]) + " c{2}");
        Add("[" + H(bodies[0]) + "{16} one{2}]" + H(bodies[0]), stFootnotes);
        Add("[" + H(bodies[1]) + "{16} two{2}]" + H(bodies[1]), stFootnotes);
    }
    std::pair<int32_t, int32_t> CaretAt() const { return {doc->CaretPos.ParIndex, doc->CaretPos.CharIndex}; }
    // Asks the document for the place of a reference instead of fixing a number, so the
    // expectations hold even if the wording of the text paragraph changes.
    std::pair<int32_t, int32_t> ReferenceOf(int i) const {
        TDocRangeRec r{};
        doc->GetFieldRange(refs[i], r);
        return {r.StartPos.ParIndex, r.StartPos.CharIndex};
    }
    TField* refs[2] = {};
    TField* bodies[2] = {};
};

TEST_F(NoteNavigationTest, GoToFootnoteSwitchesBetweenTextAndReference) {
    Caret(0, 0);
    Run(5065);
    EXPECT_EQ(std::make_pair(1, 1), CaretAt()) << "the first note's text, after its number";
    Run(5065);
    EXPECT_EQ(ReferenceOf(0), CaretAt()) << "pressed again: back at its reference";
}

// Command 5068 goes forward and 5067 back. From the text the caret lands on a reference, from
// inside a note it lands in a neighbouring note. Before the first and after the last note it must
// not move, which the table marks with -1. These moves change nothing but the caret, so the cases
// share one document.
TEST_F(NoteNavigationTest, NextAndPreviousStayOnTheCaretsSide) {
    const struct {
        int32_t id;
        std::pair<int32_t, int32_t> from;
        int note;        // -1: the caret stays
        bool reference;  // where it lands
    } cases[] = {
        {5068, {0, 0}, 0, true},  {5068, {1, 2}, 1, false}, {5067, {2, 2}, 0, false},
        {5067, {1, 2}, -1, false}, {5068, {2, 2}, -1, false},
    };
    for (const auto& c : cases) {
        Caret(c.from.first, c.from.second);
        Run(c.id);
        std::pair<int32_t, int32_t> expected = c.from;
        if (c.note >= 0) expected = c.reference ? ReferenceOf(c.note) : std::make_pair(1 + c.note, 1);
        EXPECT_EQ(expected, CaretAt()) << c.id << " from " << c.from.first << "," << c.from.second;
    }
}

}  // namespace

namespace {

// A selection up to 4 in "one{2}" includes the paragraph mark, so a complete paragraph is doubled,
// while 0 to 3 in "abc def" doubles only the letters in place. The last paragraph is a case of its
// own because no paragraph follows it to take the copy in front.
TEST_F(ProceduresTest, DuplicatingTheSelection) {
    const struct {
        const char* name;
        std::vector<std::string> pars;
        int32_t startPar, startChar, endPar, endChar;
        const char* expected;
    } cases[] = {
        {"words", {"abc def{2}"}, 0, 0, 0, 3, "abcabc def{2}"},
        {"a paragraph before another", {"one{2}", "two{2}"}, 0, 0, 0, 4, "one{2}|one{2}|two{2}"},
        {"the story's last paragraph", {"one{2}", "two{2}"}, 1, 0, 1, 4, "one{2}|two{2}|two{2}"},
    };
    for (const auto& c : cases) {
        SetUp();
        for (const std::string& par : c.pars) Add(par);
        const std::string before = undotest::Snapshot(*doc);
        doc->Select(c.startPar, c.startChar, c.endPar, c.endChar);
        Run(3500);
        EXPECT_EQ(c.expected, Pars()) << c.name;
        doc->Undo(true);
        EXPECT_EQ(before, undotest::Snapshot(*doc)) << c.name << ": one undo";
        TearDown();
    }
    SetUp();
}

// The text depends on the day and the language's format, so only its length is checked, together
// with the sound.
TEST_F(ProceduresTest, TheDateIsTypedAsTextWithItsSound) {
    Add("{2}");
    Caret(0, 0);
    Run(3540);
    EXPECT_GT(doc->GetPar(0)->GetCharCount(), 5);
    EXPECT_EQ(std::vector<int32_t>{psDateInserted}, gSounds);
}

// The picture goes into quotes after \@, and a quote inside it gets a backslash so that it doesn't
// end the string early. Case formats 1, 3 and 4 add their switch here; 0 adds none, and neither
// does a value beyond the known ones, such as 9.
TEST_F(ProceduresTest, DateFieldInstructionsCarryThePictureAndTheCase) {
    const struct {
        const char* picture;
        uint8_t caseFormat;
        const char* instruction;
    } cases[] = {
        {"dd/MM/yyyy", 0, "\\@ \"dd/MM/yyyy\""},
        {"HH:mm", 1, "\\@ \"HH:mm\" \\* Upper"},
        {"d MMMM", 3, "\\@ \"d MMMM\" \\* FirstCap"},
        {"h 'o\"clock'", 4, "\\@ \"h 'o\\\"clock'\" \\* Caps"},
        {"yyyy", 9, "\\@ \"yyyy\""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.instruction, DateTimeFieldInstruction(c.picture, c.caseFormat)) << c.picture;
}

// Format 0 leaves the text as it is. Format 3 does more than raise the first letter: it lowers the
// rest, so MARCH becomes march, while 4 raises the first letter of each word. Empty text must come
// back empty, since there is no first letter to change.
TEST_F(ProceduresTest, DateTextTakesTheCaseFormat) {
    const struct {
        uint8_t caseFormat;
        const wchar_t* text;
    } cases[] = {
        {0, L"monday, 3 MARCH 2025"}, {1, L"MONDAY, 3 MARCH 2025"}, {2, L"monday, 3 march 2025"},
        {3, L"Monday, 3 march 2025"}, {4, L"Monday, 3 March 2025"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(c.text), ApplyDateTimeCase(L"monday, 3 MARCH 2025", c.caseFormat)) << int(c.caseFormat);
    EXPECT_EQ(L"", ApplyDateTimeCase(L"", 3));
}

// With updDtTm on, the same commands insert fields instead of text. The ids from 4260 on count
// through one list of patterns in which the dates come first and the times follow: 4260 is pattern
// 0, a date of type 31, and 4260 + DateFormatCount() is the first time, type 32.
TEST_F(ProceduresTest, WithUpdatingDatesTheDateAndTimeAreFieldsUndoneInOneStep) {
    TOptionsScope options;
    Options().misc.updDtTm = true;
    Options().misc.lastUsedDateTimeCaseFormat = 2;
    TLangDateTimeFormatInfo& info = DateTimeFormats().GetLangInfo(doc->GetCurrentLanguage());
    // At least one time pattern must follow the dates; otherwise the last case would ask for a
    // pattern that doesn't exist.
    ASSERT_GT(info.FormatCount(), info.DateFormatCount());
    const struct {
        int32_t id;
        uint8_t type;
        std::string picture;
    } cases[] = {
        {3540, 31, info.Pattern(info.defaultDate)},
        {3560, 32, info.Pattern(info.defaultTime)},
        {4260, 31, info.Pattern(0)},
        {4260 + info.DateFormatCount(), 32, info.Pattern(info.DateFormatCount())},
    };
    for (const auto& c : cases) {
        SetUp();
        Options().misc.updDtTm = true;
        Options().misc.lastUsedDateTimeCaseFormat = 2;
        Add("{2}");
        Caret(0, 0);
        const std::string before = undotest::Snapshot(*doc);
        Run(c.id);
        ASSERT_EQ(1, doc->Fields.Count()) << c.id;
        const auto* field = static_cast<const TField*>(doc->Fields[0]);
        EXPECT_EQ(c.type, field->Type) << c.id;
        // The instruction is built in code page bytes, while the field keeps wide text, hence the
        // conversion. It is searched for, not compared in full, because the field's instruction
        // may hold more than the picture and case switch.
        const std::wstring expected = CodePageToWide(DateTimeFieldInstruction(c.picture, 2), DefaultCodePage());
        EXPECT_NE(std::wstring::npos, field->Instruction.find(expected)) << c.id;
        EXPECT_EQ(std::vector<int32_t>{psDateInserted}, gSounds);
        doc->Undo(true);
        EXPECT_EQ(before, undotest::Snapshot(*doc)) << c.id;
        TearDown();
    }
    SetUp();
}

}  // namespace

namespace {

// Commands 3930 and 3931 sort the selected paragraphs up and down; 3936 and 3935 move the caret's
// paragraph one place down and up, so they need no selection. 3920 joins the selected paragraphs
// and keeps only the last mark, with one space where each earlier mark stood.
TEST_F(ProceduresTest, ParagraphOperationsOverTheSelection) {
    const struct {
        int32_t id;
        int32_t caretPar;
        bool selectAll;
        const char* expected;
    } cases[] = {
        {3930, 0, true, "apple{2}|cherry{2}|pear{2}"},
        {3931, 0, true, "pear{2}|cherry{2}|apple{2}"},
        {3936, 0, false, "cherry{2}|pear{2}|apple{2}"},
        {3935, 2, false, "pear{2}|apple{2}|cherry{2}"},
        {3920, 0, true, "pear cherry apple{2}"},  // smart spacing at each join
    };
    for (const auto& c : cases) {
        SetUp();
        Add("pear{2}");
        Add("cherry{2}");
        Add("apple{2}");
        if (c.selectAll)
            doc->Select(0, 0, 2, 6);
        else
            Caret(c.caretPar, 1);
        Run(c.id);
        EXPECT_EQ(c.expected, Pars()) << c.id;
        TearDown();
    }
    SetUp();
}

// Both commands insert a field at the caret, so what tells them apart is the field's type, not any
// text it shows.
TEST_F(ProceduresTest, PageNumberFieldsAtTheCaret) {
    for (const auto& [id, type] : {std::pair<int32_t, uint8_t>{3570, 33}, {3571, 26}}) {
        SetUp();
        Add("page {2}");
        Caret(0, 5);
        Run(id);
        ASSERT_EQ(1, doc->Fields.Count()) << id;
        EXPECT_EQ(type, static_cast<TField*>(doc->Fields[0])->Type) << id;
        TearDown();
    }
    SetUp();
}

}  // namespace

namespace {

// OutlineLevel 0 makes a paragraph a top-level heading and 9 makes it body text. Collapsing must
// also move the caret from paragraph 1, which becomes hidden, to its heading in paragraph 0; left
// there, it would stand in text that isn't shown.
TEST_F(ProceduresTest, CollapsingAndExpandingEveryHeading) {
    TParFormatRec heading = DefaultParFormat;
    heading.OutlineLevel = 0;
    TParFormatRec body = DefaultParFormat;
    body.OutlineLevel = 9;
    Add("Head{2}", stMain, heading);
    Add("body{2}", stMain, body);
    Add("Second{2}", stMain, heading);
    Add("more{2}", stMain, body);
    Add("end{2}", stMain, heading);
    Caret(1, 2);
    Run(5812);
    EXPECT_EQ(1, doc->GetPar(0)->Format.Collapsed);
    EXPECT_EQ(1, doc->GetPar(2)->Format.Collapsed);
    EXPECT_EQ(0, doc->GetPar(4)->Format.Collapsed) << "the story's last paragraph is no collapsible heading";
    EXPECT_EQ(0, doc->CaretPos.ParIndex) << "the caret leaves the hidden body for its heading";
    Run(5813);
    EXPECT_EQ(0, doc->GetPar(0)->Format.Collapsed);
    EXPECT_EQ(0, doc->GetPar(2)->Format.Collapsed);
}

}  // namespace

namespace {

// Only the references lie in the selection; their notes are in another story and must be removed
// through the link between the fields. One Undo has to bring back both stories.
TEST_F(NoteNavigationTest, DeletingTheSelectedFootnotesTakesTheirTextWithThem) {
    const std::string before = undotest::Snapshot(*doc);
    doc->Select(0, 0, 0, doc->GetParLength(0) - 1);
    Run(5063);
    EXPECT_EQ("a b c{2}", doctest::Classes(*doc->GetPar(0)));
    int notes = 0;
    for (int i = 0; i < doc->Fields.Count(); ++i) notes += static_cast<TField*>(doc->Fields[i])->Kind == fkNoteBody;
    EXPECT_EQ(0, notes) << "the notes went with their references";
    EXPECT_LE(doc->StoryParCounts[stFootnotes], 1) << "at most the story's leftover paragraph";
    doc->Undo(true);
    EXPECT_EQ(before, undotest::Snapshot(*doc));
}

TEST_F(NoteNavigationTest, SelectingTheFootnotesThemselves) {
    doc->Select(0, 0, 0, doc->GetParLength(0) - 1);
    Run(5085);
    // The two notes follow each other: their ranges merge into one.
    TDocRangeRec first{}, second{};
    // The merged range must run from the start of the first note to the end of the second, so the
    // ends are checked against the two bodies separately.
    doc->GetFieldRange(bodies[0], first);
    doc->GetFieldRange(bodies[1], second);
    ASSERT_EQ(1, doc->Selection->GetCount());
    EXPECT_EQ(0, CompareDocPos(first.StartPos, doc->Selection->GetRange(0)->StartPos));
    EXPECT_EQ(0, CompareDocPos(second.EndPos, doc->Selection->GetRange(0)->EndPos));
    EXPECT_EQ(-1, doc->UndoHistory().Index());
}

}  // namespace

namespace {

// Filled by the bookmark services below. SetUp does not clear these, so each test empties or
// overwrites them before it relies on their contents.
std::vector<std::string> gHighlighted;
std::string gEditedName;
std::string gProposedName;

// A refused name gives exactly one message, and for a bad character it names the first one found:
// in a name between angle quotes, the opening quote. Reserved and existing names are compared
// without regard to case but in full, so "_picturebullets" and "intro" are refused while
// "_PictureBullets2" passes.
TEST_F(ProceduresTest, BookmarkNamesAreCheckedWithTheirReasons) {
    Add("Intro text{2}");
    doc->Select(0, 0, 0, 5);
    doc->ExecuteOperation(eoInsertBookmark, MakeOperationArgs({static_cast<void*>(&(gEditedName = "Intro"))}));
    doc->ReindexFields();
    TFileCommandServices services;
    services.highlightBookmark = [](const std::string& name) { gHighlighted.push_back(name); };
    TSeamScope<TFileCommandServices> scope(services);
    TCurrentDocScope current(doc.get());
    const struct {
        const char* name;
        bool accepted;
        const char* message;
    } cases[] = {
        {"my mark", true, ""},
        {"Total_2", true, ""},
        {"", false, "Please specify a name for the bookmark."},
        {"a-b", false, "Bookmark names cannot contain the following character:\r\r-"},
        // Only word separators and quotes are refused: "&" and accented letters are word characters.
        {"R&D", true, ""},
        {"Caf\xE9", true, ""},
        {"a.b", false, "Bookmark names cannot contain the following character:\r\r."},
        {"it\x92s", false, "Bookmark names cannot contain the following character:\r\r\x92"},
        {"\xABq\xBB", false, "Bookmark names cannot contain the following character:\r\r\xAB"},
        {"2nd", false, "Bookmark names must begin with a letter."},
        {"_PictureBullets", false, "\"_PictureBullets\" is a reserved bookmark name. Please choose another name."},
        {"_picturebullets", false, "\"_PictureBullets\" is a reserved bookmark name. Please choose another name."},
        {"_PictureBullets2", true, ""},
        {"intro", false, "Bookmark \"intro\" already exists. Please choose another name."},
    };
    for (const auto& c : cases) {
        gMessages.clear();
        gHighlighted.clear();
        EXPECT_EQ(c.accepted, ValidateBookmarkName(c.name)) << c.name;
        EXPECT_EQ(c.accepted ? std::vector<std::string>{} : std::vector<std::string>{c.message}, gMessages) << c.name;
    }
    // gHighlighted is emptied before each case, so this sees only the last one. The duplicate name
    // "intro" therefore has to stay at the end of the table.
    EXPECT_EQ(std::vector<std::string>{"intro"}, gHighlighted) << "the existing one is shown in the pane";
}

// The selected "Total sum" is proposed as "Total_sum", with a limit of 40 characters. The edited
// name is entered with its space again and must still end up as "Total_sum". Cancelling must leave
// neither a bookmark nor a highlighted name.
TEST_F(ProceduresTest, ANewBookmarkTakesTheEditedNameInOneStep) {
    const struct {
        const char* edited;  // nullptr: cancelled
        const char* bookmark;
    } cases[] = {{"Total sum", "Total_sum"}, {nullptr, nullptr}};
    for (const auto& c : cases) {
        SetUp();
        Add("Total sum here{2}");
        doc->Select(0, 0, 0, 9);
        const std::string before = undotest::Snapshot(*doc);
        gHighlighted.clear();
        gEditedName = c.edited ? c.edited : "";
        TFileCommandServices services;
        // Stands in for the input box: it notes what was proposed before overwriting it, takes an
        // empty gEditedName as a cancel, and otherwise lets the given validator decide, as a
        // dialog would on confirming.
        services.editString = [](const std::string& caption, std::string& text, int32_t max,
                                 bool (*validate)(const std::string&)) {
            gProposedName = caption + "|" + text + "|" + std::to_string(max);
            if (gEditedName.empty()) return false;
            text = gEditedName;
            return validate(text);
        };
        services.highlightBookmark = [](const std::string& name) { gHighlighted.push_back(name); };
        TSeamScope<TFileCommandServices> scope(services);
        TCurrentDocScope current(doc.get());
        NewBookmark(*doc);
        EXPECT_EQ("New bookmark|Total_sum|40", gProposedName);
        if (!c.bookmark) {
            EXPECT_EQ(before, undotest::Snapshot(*doc));
            EXPECT_TRUE(gHighlighted.empty());
        } else {
            EXPECT_TRUE(HasBookmark(*doc, c.bookmark));
            EXPECT_EQ(std::vector<std::string>{c.bookmark}, gHighlighted);
            doc->Undo(true);
            EXPECT_EQ(before, undotest::Snapshot(*doc)) << "one step";
        }
        TearDown();
    }
    SetUp();
}

}  // namespace

namespace {

// Where the caret and selection stand: "par:char" for a caret, "par:char-par:char" for a selection.
std::string Where(TDoc& doc) {
    auto pos = [](const TDocPosRec& p) { return std::to_string(p.ParIndex) + ":" + std::to_string(p.CharIndex); };
    // Without a selection the caret alone describes the place. Otherwise GetSpan gives one start
    // and end even for a selection of several ranges.
    if (!doc.HasSelection()) return pos(doc.CaretPos);
    TDocRangeRec span{};
    doc.Selection->GetSpan(span);
    return pos(span.StartPos) + "-" + pos(span.EndPos);
}

// 0 "Title" (a heading), 1 body with bookmark "First" over "alpha" and a PAGE field at 6, 2 a heading, 3 body
// with a hyperlink field at 0 and bookmark "Second" over "delta".
TEST_F(ProceduresTest, BrowsingMovesToTheNeighbouringObjectOfTheChosenKind) {
    TOptionsScope options;
    // Command 4226 goes forward and 4225 back. Kind 2 stands for headings, 5 for fields, 6 for
    // hyperlinks and 7 for bookmarks. Headings get a caret at their start, the others get
    // selected. With no further object the caret stays put, and a selected bookmark collapses to
    // its start: "3:7-3:12" becomes "3:7".
    const struct {
        uint8_t object;
        int32_t id;
        const char* from;  // caret "par:char" or selection "par:char-par:char"
        const char* to;
    } cases[] = {
        {2, 4226, "0:0", "2:0"},         {2, 4225, "3:2", "2:0"},        {2, 4226, "2:0", "2:0"},
        {7, 4226, "0:0", "1:0-1:5"},     {7, 4226, "1:0-1:5", "3:7-3:12"}, {7, 4225, "3:7-3:12", "1:0-1:5"},
        {7, 4226, "3:7-3:12", "3:7"},    {6, 4226, "0:0", "3:0-3:6"},    {5, 4226, "1:0", "1:6-1:7"},
        {5, 4225, "1:6", "1:6"},
    };
    for (const auto& c : cases) {
        SetUp();
        TStyleList& styles = doc->GetStyles();
        // If the list is empty, a Normal style goes in first, so that the heading style doesn't
        // take the first place in it.
        if (styles.Count() == 0) {
            auto* normal = new TStyle(&styles);
            normal->Name = normal->DisplayName = "Normal";
            normal->Next = styles.AddStyle(normal);
        }
        auto* style = new TStyle(&styles);
        style->Name = style->DisplayName = "heading 1";
        style->BuiltInId = bsHeading1;
        const int heading = styles.AddStyle(style);
        style->Next = heading;
        ASSERT_GE(heading, 0);
        TParFormatRec title = DefaultParFormat;
        title.StyleIndex = static_cast<int16_t>(heading);
        Add("Title{2}", stMain, title);
        Add("alpha beta{2}");
        Add("Part two{2}", stMain, title);
        Add("gamma delta{2}");
        // The name is taken by value because the operation needs a pointer to a string it may
        // change, which a literal can't provide.
        auto bookmark = [this](int32_t par, int32_t from, int32_t to, std::string name) {
            doc->Select(par, from, par, to);
            void* const items[] = {&name};
            doc->ExecuteOperation(eoInsertBookmark, MakeOperationArgs(items));
        };
        auto field = [this](int32_t par, int32_t at, uint8_t type) {
            doc->MoveCaretTo(par, at, 0, cpfClearSelection);
            std::string instruction = type == 88 ? "\"http://example.com\"" : "";
            TField* made = nullptr;
            void* const items[] = {&type, &instruction, &made};
            doc->ExecuteOperation(eoInsertFieldCode, MakeOperationArgs(items));
        };
        // Fields go in before the bookmarks because each one shifts the text behind it. In
        // paragraph 3 the field at 0 takes one position, so "delta" moves from 6 to 7, and the
        // bookmark is set at 7 to 12.
        field(1, 6, 33);
        field(3, 0, 88);
        bookmark(1, 0, 5, "First");
        bookmark(3, 7, 12, "Second");
        doc->ReindexFields();
        Options().internal.navObjType = c.object;
        int pa = 0, ca = 0, pb = 0, cb = 0;
        // Four numbers mean a selection. A plain "par:char" stops the scan after two, which have
        // already been stored in pa and ca and serve as the caret.
        if (std::sscanf(c.from, "%d:%d-%d:%d", &pa, &ca, &pb, &cb) == 4)
            doc->Select(pa, ca, pb, cb);
        else
            Caret(pa, ca);
        const std::string start = Where(*doc);
        Run(c.id);
        EXPECT_EQ(c.to, Where(*doc)) << int(c.object) << " " << c.id << " from " << start;
        // The browsing flag may be up only while the command runs; left set, it would make later
        // commands look like part of a browse.
        EXPECT_EQ(0u, CommandManager().Flags & cfBrowsing);
        TearDown();
    }
    SetUp();
}

}  // namespace

namespace {

TEST_F(ProceduresTest, PageOrientationAndAutomaticHyphenationSwitchInOneStepEach) {
    Add("Some text{2}");
    Caret(0, 2);
    const std::string before = undotest::Snapshot(*doc);
    // A copy, not a reference: the commands below change the section's parameters, and the later
    // checks need the values from before the first turn.
    const TPageParamsRec portrait = static_cast<TSection*>(doc->Sections[0])->PageParams;
    ASSERT_NE(1, portrait.Orientation);
    // Command 265 switches between the two orientations: the first run swaps page width and
    // height, the second swaps them back. The precondition above matters because a page already
    // turned would go the other way.
    ASSERT_TRUE(RunFileProcedure(doc.get(), 265));
    const TPageParamsRec& turned = static_cast<TSection*>(doc->Sections[0])->PageParams;
    EXPECT_EQ(1, turned.Orientation);
    EXPECT_EQ(portrait.PageHeight, turned.PageWidth);
    EXPECT_EQ(portrait.PageWidth, turned.PageHeight);
    EXPECT_EQ(portrait.LeftMargin, turned.LeftMargin) << "only the orientation changes";
    ASSERT_TRUE(RunFileProcedure(doc.get(), 265));
    EXPECT_EQ(portrait.PageWidth, static_cast<TSection*>(doc->Sections[0])->PageParams.PageWidth);
    const uint8_t automatic = doc->Hyphenation.AutoHyphenate;
    ASSERT_TRUE(RunFileProcedure(doc.get(), 875));
    EXPECT_NE(automatic, doc->Hyphenation.AutoHyphenate);
    // Three commands ran, two turns and one hyphenation switch, so three undos must lead back to
    // the first snapshot, provided each command made exactly one step.
    for (int i = 0; i < 3; ++i) doc->Undo(true);
    EXPECT_EQ(automatic, doc->Hyphenation.AutoHyphenate);
    EXPECT_EQ(portrait.PageWidth, static_cast<TSection*>(doc->Sections[0])->PageParams.PageWidth);
    EXPECT_EQ(before, undotest::Snapshot(*doc));
}

}  // namespace

namespace {

// What the AutoCorrect routine was given; the routine itself comes with the writing tools.
struct TCorrected {
    int calls = 0;
    uint8_t ch = 0;
    TDocPosRec pos{};
    bool hasPos = false;
};
TCorrected gCorrected;

intptr_t RecordAutoCorrect(TDoc&, const TAutoCorrectTypedArgs& args) {
    ++gCorrected.calls;
    gCorrected.ch = args.ch;
    gCorrected.hasPos = args.pos != nullptr;
    // Copies the position itself, because the pointer in the arguments need not stay valid after
    // the call.
    if (args.pos) gCorrected.pos = *args.pos;
    return 0;
}

uint32_t AsYouType() {
    return acfAsYouType;
}

// The code's arguments are the typed character and where it was typed, in that order: a routine that reads them
// must find the character first.
TEST_F(ProceduresTest, AutoCorrectAsYouTypeGetsTheTypedCharacterAndItsPlace) {
    const struct {
        int32_t id;
        uint8_t ch;
    } cases[] = {
        {3011, 151},  // em dash, typed
        {3000, 13},   // Enter, a break
        {3025, 0},    // em space: outside the code page
    };
    for (const auto& c : cases) {
        SetUp();
        Add("ab{2}");
        Caret(0, 1);
        TProcedureServices s = Answers<TProcedureServices>();
        s.autocorrectFlags = AsYouType;
        TProcedureScope scope(s);
        // Registering returns the routine that was there before. It is kept so that the recorder
        // can be taken out again after the run.
        const TEditRoutine saved = RegisterEditRoutine<TAutoCorrectTypedArgs, RecordAutoCorrect>();
        gCorrected = TCorrected{};
        Run(c.id);
        // Put back before the first assertion: a fatal failure leaves the test at once, and the
        // recorder would then stay registered for the tests that follow.
        RegisterEditRoutine(eoAutoCorrectTyped, saved);
        ASSERT_EQ(1, gCorrected.calls) << c.id;
        EXPECT_EQ(c.ch, gCorrected.ch) << c.id;
        ASSERT_TRUE(gCorrected.hasPos) << c.id;
        EXPECT_EQ(0, gCorrected.pos.ParIndex) << c.id;
        // The position passed is where the character was typed, 0:1, not where the caret stands
        // afterwards.
        EXPECT_EQ(1, gCorrected.pos.CharIndex) << c.id;
        TearDown();
    }
    SetUp();
}

}  // namespace

}  // namespace procedurestest
