// The text commands: typing with insert and overtype, Enter with its list end, replacing ranges; each undone and
// redone exactly, and typed steps taken together by undo as the window marks them.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "UndoTestSupport.h"
#include "document/lists/AutoList.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "document/paragraphs/ParInvariants.h"
#include "document/sections/Section.h"
#include "document/tables/TableRow.h"
#include "document/fonts/FontManager.h"
#include "document/shapes/Shape.h"
#include "editing/DispatchFlags.h"
#include "editing/EditOperationCodes.h"
#include "editing/EditPrimitives.h"
#include "editing/OperationArgs.h"
#include "editing/text/InputLanguage.h"
#include "editing/text/TextCommands.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoFlags.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/strings/CodePages.h"
#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/Seam.h"
#include "layout/LayoutWindowServices.h"

using undotest::Snapshot;

namespace {

bool gOvertype = false;
bool Overtype() {
    return gOvertype;
}

using TTextServicesScope = TSeamScope<TTextCommandServices>;

// 8-bit text as the commands take it.
struct Bytes : TMemory {
    explicit Bytes(const std::string& text) { AppendString(text); }
};

class TextCommandsTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        gOvertype = false;
    }
    void TearDown() override {
        gOvertype = false;
        UndoFixture::TearDown();
    }
    std::string Chars(int32_t par) const { return doctest::Classes(*doc->GetPar(par)); }
    void Caret(int32_t par, int32_t chr) { SetDocPos(par, chr, doc->CaretPos); }
    // What the window's character handler does for one key: the command, then the step's undo marks.
    void Key(char c) {
        Bytes text(std::string(1, c));
        int32_t flags = 0;
        void* const items[] = {&text, &flags};
        doc->ExecuteOperation(eoTypeText, MakeOperationArgs(items));
        MarkTypingStep(*doc, static_cast<uint8_t>(c), ogTyping);
    }
    void Keys(const std::string& text) {
        for (char c : text) Key(c);
    }
    TTextCommandServices WithOvertype() {
        TTextCommandServices s = Answers<TTextCommandServices>();
        s.overtypeMode = Overtype;
        return s;
    }

private:
    TOptionsScope options_;
};

TEST_F(TextCommandsTest, TypedWordsUndoWithTheSpaceBeforeAndRedoWithTheSpaceAfter) {
    Add("{2}");
    doc->SetStateFlag(sfHeadless, false);
    Options().groupUndo = true;
    Keys("one two");
    ASSERT_EQ("one two{2}", Chars(0));
    ASSERT_EQ(7, doc->UndoHistory().Count());
    EXPECT_EQ(7, doc->CaretPos.CharIndex);
    doc->Undo(true);
    EXPECT_EQ("one{2}", Chars(0));
    doc->Undo(true);
    EXPECT_EQ("{2}", Chars(0));
    doc->Redo();
    EXPECT_EQ("one {2}", Chars(0));
    doc->Redo();
    EXPECT_EQ("one two{2}", Chars(0));
}

TEST_F(TextCommandsTest, TypingAndDeletingWithTheKeysDoNotMerge) {
    Add("{2}");
    doc->SetStateFlag(sfHeadless, false);
    Options().groupUndo = true;
    Keys("ab");
    TDocPosRec start{}, end{};
    SetDocPos(0, 1, start);
    SetDocPos(0, 2, end);
    int32_t flags = 0;
    void* const items[] = {nullptr, &start, &end, &flags};
    doc->ExecuteOperation(eoDeleteText, MakeOperationArgs(items));
    MarkTypingStep(*doc, 'b', ogKeyDeletion);
    ASSERT_EQ("a{2}", Chars(0));
    doc->Undo(true);
    EXPECT_EQ("ab{2}", Chars(0));
    doc->Undo(true);
    EXPECT_EQ("{2}", Chars(0));
}

TEST_F(TextCommandsTest, OvertypeReplacesTheNextCharacterButNeverTheMark) {
    struct Case {
        bool overtype;
        int32_t caret;
        std::string typed;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {true, 1, "X", "aXc{2}"},         // the character after the caret goes
        {true, 3, "X", "abcX{2}"},        // at the mark: inserted
        {false, 1, "X", "aXbc{2}"},       // insert mode
        {true, 1, "XY", "aXYbc{2}"},      // only a single character overtypes
        {true, 1, "\t", "a{9}c{2}"},      // a tab does
    };
    TTextServicesScope services(WithOvertype());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        doc = std::make_unique<TDoc>(true);
        doctest::Append(*doc->GetPar(0), "abc{2}");
        gOvertype = c.overtype;
        Caret(0, c.caret);
        const Bytes text(c.typed);
        RunUndoable([&] { doc->TypeText(text, 0); });
        EXPECT_EQ(c.expected, Chars(0));
    }
}

TEST_F(TextCommandsTest, EnterSplitsTheParagraphAndIsUndoneExactly) {
    Add("onetwo{2}");
    Add("next{2}");
    gOvertype = true;  // Enter never overtypes
    TTextServicesScope services(WithOvertype());
    Caret(0, 3);
    const Bytes text("\r");
    RunUndoable([&] { doc->TypeText(text, 0); });
    ASSERT_EQ(3, doc->GetParCount());
    EXPECT_EQ("one{2}", Chars(0));
    EXPECT_EQ("two{2}", Chars(1));
    EXPECT_EQ("next{2}", Chars(2));
}

TEST_F(TextCommandsTest, EnterInAnEmptyListItemEndsTheList) {
    auto* list = new TAutoList;
    list->Simple = 1;
    list->Levels[0].NumberFormat = 23;
    list->Levels[0].LevelText = L"\x2022";
    doc->AutoLists.Add(list);
    TParFormatRec inList = DefaultParFormat;
    inList.AutoList = static_cast<int32_t>(list->Handle());
    Add("Item{2}", stMain, inList);
    Add("{2}", stMain, inList);
    Add("After{2}");
    struct Case {
        int32_t caretPar;
        bool ends;
    };
    // Enter at the end of a non-empty item continues the list.
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.caretPar);
        Caret(c.caretPar, doc->GetPar(c.caretPar)->GetCharCount() - 1);
        const Bytes text("\r");
        RunUndoable([&] { doc->TypeText(text, 0); });
        const int32_t newPar = c.caretPar + 1;
        EXPECT_EQ(c.ends ? 0 : inList.AutoList, doc->GetPar(c.caretPar)->Format.AutoList);
        EXPECT_EQ(c.ends ? 0 : inList.AutoList, doc->GetPar(newPar)->Format.AutoList);
        doc->Undo(false);
    }
    EXPECT_EQ(3, doc->GetParCount());
}

TEST_F(TextCommandsTest, TypingOverASelectionReplacesIt) {
    Add("one two three{2}");
    doc->Selection->SetSingleRange(0, 4, 0, 7);
    Caret(0, 7);
    const Bytes text("2");
    RunUndoable([&] { doc->TypeText(text, 0); });
    EXPECT_EQ("one 2 three{2}", Chars(0));
}

TEST_F(TextCommandsTest, ReplaceRangeThroughTheDispatcherIsOneUndoStep) {
    Add("one two{2}");
    Add("three{2}");
    doc->SetStateFlag(sfHeadless, false);
    const std::string before = Snapshot(*doc);
    TDocPosRec start{}, end{};
    SetDocPos(0, 4, start);
    SetDocPos(1, 5, end);
    Bytes text("2\r3");
    int32_t flags = 0;
    void* const items[] = {&start, &end, &text, &flags};
    doc->ExecuteOperation(eoReplaceRange, MakeOperationArgs(items));
    ASSERT_EQ(1, doc->UndoHistory().Count());
    ASSERT_EQ(2, doc->GetParCount());
    EXPECT_EQ("one 2{2}", Chars(0));
    EXPECT_EQ("3{2}", Chars(1));  // the story's final mark stays
    doc->Undo(true);
    EXPECT_EQ(before, Snapshot(*doc));
}

TEST_F(TextCommandsTest, TypingOverAWholeCellKeepsTheCellEnd) {
    AddRow({"abc", "def"}, {1000, 2000});
    Add("after{2}");
    TDocRangeRec cell;
    doc->GetCellRange(0, cell);
    doc->Selection->SetSingleRange(cell.StartPos.ParIndex, cell.StartPos.CharIndex, cell.EndPos.ParIndex,
                                   cell.EndPos.CharIndex);
    SetDocPos(cell.EndPos.ParIndex, cell.EndPos.CharIndex, doc->CaretPos);
    const Bytes text("X");
    RunUndoable([&] { doc->TypeText(text, 0); });
    EXPECT_EQ("X{4}", Chars(0));
    EXPECT_EQ("def{4}", Chars(1));
}

// An empty cell selected whole leaves nothing to replace once its cell end is kept: the text goes into the cell,
// also when the caret stood at the selection's end, after the cell end.
TEST_F(TextCommandsTest, TypingOverAWholeEmptyCellTypesIntoIt) {
    AddRow({"", "def"}, {1000, 2000});
    Add("after{2}");
    doc->Selection->SetSingleRange(0, 0, 0, 1);
    SetDocPos(0, 1, doc->CaretPos);
    const Bytes text("X");
    RunUndoable([&] { doc->TypeText(text, 0); });
    EXPECT_EQ("X{4}", Chars(0));
    EXPECT_EQ("def{4}", Chars(1));
}

// Several whole cells of a row selected as one range: typing empties them, keeping every cell end, and the text
// goes into the first, as when the window deletes the selection first.
TEST_F(TextCommandsTest, TypingOverSeveralWholeCellsEmptiesThemAndTypesIntoTheFirst) {
    struct Case {
        const char* name;
        std::string first, second;
    };
    for (const Case& c : {Case{"with text", "abc", "def"}, Case{"empty", "", ""}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        AddRow({c.first, c.second, "ghi"}, {1000, 2000, 3000});
        Add("after{2}");
        doc->Selection->SetSingleRange(0, 0, 1, static_cast<int32_t>(c.second.size()) + 1);
        SetDocPos(1, static_cast<int32_t>(c.second.size()) + 1, doc->CaretPos);
        const Bytes text("X");
        RunUndoable([&] { doc->TypeText(text, 0); });
        EXPECT_EQ("X{4}", Chars(0));
        EXPECT_EQ("{4}", Chars(1));
        EXPECT_EQ("ghi{4}", Chars(2));
        EXPECT_EQ(5, doc->GetParCount());
    }
}

// A range of a row end alone is not deleted, and what replaces it goes to the next paragraph, not into the
// row-end paragraph.
TEST_F(TextCommandsTest, ReplacingARowEndAloneTypesAfterTheRow) {
    AddRow({"abc", "def"}, {1000, 2000});
    Add("after{2}");
    const std::string rowEnd = Chars(2);
    TDocPosRec start{}, end{};
    SetDocPos(2, 0, start);
    SetDocPos(2, 1, end);
    const Bytes text("X");
    RunUndoable([&] { doc->ReplaceRange(start, end, text, 0); });
    EXPECT_EQ(rowEnd, Chars(2));
    EXPECT_EQ("Xafter{2}", Chars(3));
}

// A fragment whose paragraphs come from outside a table, inserted over a row end alone or over the mark of an
// empty paragraph before a table, lands in the next cell: its paragraphs stand in the table there, else the row
// was left open before them.
TEST_F(TextCommandsTest, InsertedParagraphsTakeTheTableOfTheCellTheyLandIn) {
    struct Case {
        const char* name;
        bool emptyBefore;
        int32_t selectedPar, firstCellPar;
    };
    for (const Case& c : {Case{"a row end", false, 2, 3}, Case{"an empty paragraph before the table", true, 0, 0}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.emptyBefore) Add("{2}");
        AddRow({"a1", "b1"}, {1000, 2000});
        if (!c.emptyBefore) AddRow({"a2", "b2"}, {1000, 2000});
        Add("after{2}");
        doc->SetStateFlag(sfHeadless, false);
        doc->Selection->SetSingleRange(c.selectedPar, 0, c.selectedPar, 1);
        SetDocPos(c.selectedPar, 1, doc->CaretPos);
        TParFormatRec outside = DefaultParFormat;
        outside.SpaceBefore = 120;
        TMemory fragment;
        fragment.AppendString("X");
        AppendFormatRecord(fragment, ckSpecialChar, 2);
        AppendParFormatBlock(fragment, outside);
        fragment.AppendString("Y");
        int32_t breaks = 1, flags = ifFormatted;
        void* const items[] = {&fragment, &breaks, &flags};
        const std::string before = Snapshot(*doc);
        doc->ExecuteOperation(eoInsertText, MakeOperationArgs(items));
        const std::string cell = c.emptyBefore ? "a1" : "a2";
        EXPECT_EQ("X{2}", Chars(c.firstCellPar));
        EXPECT_EQ("Y" + cell + "{4}", Chars(c.firstCellPar + 1));
        EXPECT_EQ(1, doc->GetPar(c.firstCellPar)->Format.InTable);
        EXPECT_EQ(120, doc->GetPar(c.firstCellPar)->Format.SpaceBefore);
        EXPECT_EQ(1, doc->GetPar(c.firstCellPar + 1)->Format.InTable);
        doc->Undo(true);
        EXPECT_EQ(before, Snapshot(*doc));
    }
}

TEST_F(TextCommandsTest, SortingKeepsCellEndsAndSortsEachRunApart) {
    TParFormatRec inTable = DefaultParFormat;
    inTable.InTable = 1;
    Add("pear{2}");
    Add("apple{2}");
    auto* row = new TTableRow;
    doc->TableRows.Add(row);
    row->SetCellCount(1);
    row->Cells[0].RightX = 2000;
    Add("zed{2}", stMain, inTable);
    Add("yak{cell}", stMain, inTable);
    Add("{row:" + std::to_string(row->Handle()) + "}", stMain, inTable);
    Add("fig{2}");
    Add("date{2}");
    const int32_t last = doc->GetParCount() - 1;
    struct Case {
        uint8_t descending;
        std::vector<std::string> expected;
    };
    const std::string rowEnd = Chars(4);
    for (const Case& c : {Case{0, {"apple{2}", "pear{2}", "yak{2}", "zed{4}", rowEnd, "date{2}", "fig{2}"}},
                          Case{1, {"pear{2}", "apple{2}", "zed{2}", "yak{4}", rowEnd, "fig{2}", "date{2}"}}}) {
        SCOPED_TRACE(int(c.descending));
        bool sorted = false;
        RunUndoable([&] { sorted = doc->SortParagraphs(0, last, c.descending); });
        EXPECT_TRUE(sorted);
        for (int32_t p = 0; p <= last; ++p) EXPECT_EQ(c.expected[p], Chars(p)) << p;
        doc->Undo(false);
    }
    EXPECT_EQ("pear{2}", Chars(0));
    // A row end alone is no run: nothing is recorded.
    auto* op = new TOperation(doc.get(), 0);
    doc->BeginOperation(op);
    EXPECT_FALSE(doc->SortParagraphs(4, 4, 0));
    doc->EndOperation();
    EXPECT_EQ(0, op->Count());
    delete op;
}

// A section break ends its section where it stands: sorting keeps it in place and sorts the runs on either side.
TEST_F(TextCommandsTest, SortingKeepsSectionBreaksInPlace) {
    auto* section = new TSection(doc.get());
    section->SetDefaults();
    doc->Sections.Insert(0, section);
    Add("pear{2}");
    Add("fig{sect:" + std::to_string(section->Handle()) + "}");
    Add("date{2}");
    Add("apple{2}");
    doc->SetStateFlag(29, true);
    RunUndoable([&] { doc->SortParagraphs(0, 3, 0); });
    EXPECT_EQ("pear{2}", Chars(0));
    EXPECT_EQ("fig{3}", Chars(1));
    EXPECT_EQ("apple{2}", Chars(2));
    EXPECT_EQ("date{2}", Chars(3));
    EXPECT_EQ(section, doc->GetPar(1)->GetEndingSection());
}

// A cell's last paragraph may hold marks after its cell end: the cell end still stays in place when the cell's
// paragraphs are sorted, and every paragraph keeps its class bytes.
TEST_F(TextCommandsTest, SortingACellWhoseEndHasMarksAfterIt) {
    TField* bookmark = NewField(fkBookmark);
    bookmark->Instruction = L"cell";
    auto* row = new TTableRow;
    doc->TableRows.Add(row);
    row->SetCellCount(1);
    row->Cells[0].RightX = 2000;
    TParFormatRec inTable = DefaultParFormat;
    inTable.InTable = 1;
    Add("[" + H(bookmark) + "zed{2}", stMain, inTable);
    Add("yak{cell}]" + H(bookmark), stMain, inTable);
    Add("{row:" + std::to_string(row->Handle()) + "}", stMain, inTable);
    Add("after{2}");
    RunUndoable([&] { doc->SortParagraphs(0, 1, 0); });
    EXPECT_EQ("yak{2}", Chars(0));
    EXPECT_EQ("zed{4}", Chars(1));
    for (int32_t p = 0; p < doc->GetParCount(); ++p) EXPECT_EQ(nullptr, BrokenParInvariant(*doc->GetPar(p))) << p;
}

// A note owns whole paragraphs: sorting the notes story sorts each note's paragraphs apart, and the note's marks
// stay at its first paragraph's start and after its last paragraph's mark.
TEST_F(TextCommandsTest, SortingANotesStorySortsEachNoteApart) {
    TField* r1 = NewField(fkNoteReference);
    TField* b1 = NewField(fkNoteBody);
    TField* r2 = NewField(fkNoteReference);
    TField* b2 = NewField(fkNoteBody);
    r1->Partner = b1;
    b1->Partner = r1;
    r2->Partner = b2;
    b2->Partner = r2;
    Add("a[" + H(r1) + "{16}]" + H(r1) + "b[" + H(r2) + "{16}]" + H(r2) + "c{2}");
    Add("[" + H(b1) + "zeta{2}", stFootnotes);
    Add("alpha{2}]" + H(b1), stFootnotes);
    Add("[" + H(b2) + "delta{2}", stFootnotes);
    Add("beta{2}]" + H(b2), stFootnotes);
    RunUndoable([&] { EXPECT_TRUE(doc->SortParagraphs(1, 4, 0)); });
    EXPECT_EQ("[" + H(b1) + "alpha{2}", Text(1));
    EXPECT_EQ("zeta{2}]" + H(b1), Text(2));
    EXPECT_EQ("[" + H(b2) + "beta{2}", Text(3));
    EXPECT_EQ("delta{2}]" + H(b2), Text(4));
}

// A header owns whole paragraphs, from the start of its first to past the mark of its last: sorting them sorts the
// text within each header and leaves every anchor's marks at the edges of its own paragraphs. Sorted along, the
// marks left paragraphs outside any header, shown on no page.
TEST_F(TextCommandsTest, SortingHeaderParagraphsKeepsEachHeaderAroundItsOwn) {
    struct Case {
        std::vector<std::vector<std::string>> headers;  // the paragraphs' texts of each header
        std::vector<std::vector<std::string>> expected;
    };
    const std::vector<Case> cases = {
        {{{"pear", "fig", "apple"}}, {{"apple", "fig", "pear"}}},
        {{{"pear", "apple"}, {"kiwi", "date", "fig"}}, {{"apple", "pear"}, {"date", "fig", "kiwi"}}},
        {{{"pear"}, {"apple"}}, {{"pear"}, {"apple"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headers.front().front());
        SetUp();
        Add("body{2}");
        std::vector<TField*> anchors;
        for (const auto& pars : c.headers) {
            anchors.push_back(NewField(fkHeaderFooter));
            for (size_t i = 0; i < pars.size(); ++i)
                Add((i == 0 ? "[" + H(anchors.back()) : "") + pars[i] + "{2}" +
                        (i + 1 == pars.size() ? "]" + H(anchors.back()) : ""),
                    stHeadersFooters);
        }
        const int32_t first = doc->GetStoryFirstPar(stHeadersFooters), last = doc->GetStoryLastPar(stHeadersFooters);
        RunUndoable([&] { doc->SortParagraphs(first, last, 0); });
        int32_t p = first;
        for (size_t h = 0; h < c.expected.size(); ++h) {
            const auto& pars = c.expected[h];
            for (size_t i = 0; i < pars.size(); ++i, ++p)
                EXPECT_EQ((i == 0 ? "[" + H(anchors[h]) : "") + pars[i] + "{2}" +
                              (i + 1 == pars.size() ? "]" + H(anchors[h]) : ""),
                          Text(p))
                    << p;
        }
    }
}

std::string gMessage;

TEST_F(TextCommandsTest, JoiningKeepsBlankParagraphsAsSeparators) {
    struct Case {
        std::vector<std::string> pars;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{"one ", "two ", "three"}, {"one two three{2}"}},
        {{"a", "b", "  ", "c", "d"}, {"a b{2}", "  {2}", "c d{2}"}},  // smart spacing at each join
        {{"a", "", "b"}, {"a{2}", "{2}", "b{2}"}},  // nothing to join: nothing recorded
    };
    TSeamScope<TAskUserServices> ask({[](const std::string& text, TMsgKind, uint16_t) {
        gMessage = text;
        return 0;
    }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.front());
        doc = std::make_unique<TDoc>(true);
        doctest::Append(*doc->GetPar(0), c.pars[0] + "{2}");
        for (size_t i = 1; i < c.pars.size(); ++i) {
            auto* par = new TPar(doc.get());
            doc->AppendPar(par);
            doctest::Append(*par, c.pars[i] + "{2}");
        }
        const int32_t last = doc->GetParCount() - 1;
        if (c.expected.size() == c.pars.size()) {
            doc->JoinParagraphs(0, last);
        } else {
            RunUndoable([&] { doc->JoinParagraphs(0, last); });
        }
        ASSERT_EQ(static_cast<int32_t>(c.expected.size()), doc->GetParCount());
        for (int32_t p = 0; p < doc->GetParCount(); ++p) EXPECT_EQ(c.expected[p], Chars(p));
    }
    gMessage.clear();
    doc->JoinParagraphs(1, 1);
    EXPECT_NE(std::string::npos, gMessage.find("\"join paragraphs\" operation can only be applied"));
}

TEST_F(TextCommandsTest, InsertedFragmentsGoAtTheCaretOrOverTheSelection) {
    struct Case {
        bool select, overtype, buffersOvertype;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {false, false, false, "aXYbc{2}"},
        {true, false, false, "aXYc{2}"},
        {false, true, false, "aXYbc{2}"},  // overtype leaves fragments alone unless asked
        {false, true, true, "aXYc{2}"},
    };
    TTextServicesScope services(WithOvertype());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        doc = std::make_unique<TDoc>(true);
        doctest::Append(*doc->GetPar(0), "abc{2}");
        doc->SetStateFlag(sfHeadless, false);
        doc->SetStateFlag(sfOvertypeBuffers, c.buffersOvertype);
        gOvertype = c.overtype;
        if (c.select) doc->Selection->SetSingleRange(0, 1, 0, 2);
        Caret(0, c.select ? 2 : 1);
        const std::string before = Snapshot(*doc);
        Bytes fragment("XY");
        int32_t breaks = 0, flags = 0;
        void* const items[] = {&fragment, &breaks, &flags};
        doc->ExecuteOperation(eoInsertText, MakeOperationArgs(items));
        EXPECT_EQ(c.expected, Chars(0));
        EXPECT_EQ(3, doc->CaretPos.CharIndex);
        doc->Undo(true);
        EXPECT_EQ(before, Snapshot(*doc));
    }
}

TEST_F(TextCommandsTest, MovingAParagraphUpOrDownTakesTheCaretAlong) {
    struct Case {
        int32_t caretPar, direction;
        std::string order;  // first letters after the move
        int32_t caretAfter;  // -1: nothing moves
    };
    const std::vector<Case> cases = {
        {1, -1, "BACD", 0},
        {1, 1, "ACBD", 2},
        {0, -1, "ABCD", -1},  // already the first of the main text
        {1, 0, "ABCD", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.caretPar) + " " + std::to_string(c.direction));
        doc = std::make_unique<TDoc>(true);
        doctest::Append(*doc->GetPar(0), "A{2}");
        for (const char* text : {"B{2}", "C{2}", "D{2}"}) {
            auto* par = new TPar(doc.get());
            doc->AppendPar(par);
            doctest::Append(*par, text);
        }
        Caret(c.caretPar, 0);
        auto* op = new TOperation(doc.get(), 0);
        doc->BeginOperation(op);
        doc->MoveParagraphs(c.direction);
        doc->EndOperation();
        std::string order;
        for (int32_t p = 0; p < doc->GetParCount(); ++p) order += Chars(p).substr(0, 1);
        EXPECT_EQ(c.order, order);
        EXPECT_EQ(c.caretAfter < 0 ? 0 : 1, op->Count());
        if (c.caretAfter >= 0) EXPECT_EQ(c.caretAfter, doc->GetPostActions().CaretPos.ParIndex);
        op->Undo();
        EXPECT_EQ("A{2}", Chars(0));
        EXPECT_EQ("B{2}", Chars(1));
        delete op;
    }
}

// Paragraphs of one note join; two notes never do, since the next would begin inside the paragraph.
TEST_F(TextCommandsTest, JoiningStopsAtTheEndOfANote) {
    TField* r1 = NewField(fkNoteReference);
    TField* b1 = NewField(fkNoteBody);
    TField* r2 = NewField(fkNoteReference);
    TField* b2 = NewField(fkNoteBody);
    r1->Partner = b1;
    b1->Partner = r1;
    r2->Partner = b2;
    b2->Partner = r2;
    Add("a[" + H(r1) + "{16}]" + H(r1) + "b[" + H(r2) + "{16}]" + H(r2) + "c{2}");
    Add("[" + H(b1) + "{16} one{2}", stFootnotes);
    Add("more{2}]" + H(b1), stFootnotes);
    Add("[" + H(b2) + "{16} two{2}]" + H(b2), stFootnotes);
    RunUndoable([&] { doc->JoinParagraphs(1, 3); });
    ASSERT_EQ(3, doc->GetParCount());
    EXPECT_EQ("[" + H(b1) + "{16} one more{2}]" + H(b1), Text(1));
    EXPECT_EQ("[" + H(b2) + "{16} two{2}]" + H(b2), Text(2));
}

TEST_F(TextCommandsTest, JoiningStopsAtTheEndOfAHeader) {
    Add("Text{2}");
    TField* h1 = NewField(fkHeaderFooter);
    TField* h2 = NewField(fkHeaderFooter);
    Add("[" + H(h1) + "one{2}", stHeadersFooters);
    Add("more{2}]" + H(h1), stHeadersFooters);
    Add("[" + H(h2) + "two{2}]" + H(h2), stHeadersFooters);
    RunUndoable([&] { doc->JoinParagraphs(1, 3); });
    ASSERT_EQ(3, doc->GetParCount());
    EXPECT_EQ("[" + H(h1) + "one more{2}]" + H(h1), Text(1));
    EXPECT_EQ("[" + H(h2) + "two{2}]" + H(h2), Text(2));
}

TEST_F(TextCommandsTest, MovingParagraphsOfNotesIsRefused) {
    Add("Text{2}");
    Add("Note one{2}", stFootnotes);
    Add("Note two{2}", stFootnotes);
    Caret(2, 0);
    TSeamScope<TAskUserServices> ask({[](const std::string& text, TMsgKind, uint16_t) {
        gMessage = text;
        return 0;
    }});
    gMessage.clear();
    auto* op = new TOperation(doc.get(), 0);
    doc->BeginOperation(op);
    doc->MoveParagraphs(-1);
    doc->EndOperation();
    EXPECT_EQ(0, op->Count());
    delete op;
    EXPECT_EQ("This operation is not possible on footnotes/endnotes.", gMessage);
    EXPECT_EQ("Note two{2}", Chars(2));
}

// A table row and a section break are never moved to the story's end, which must stay an ordinary paragraph:
// such a move does nothing. Moves that keep a paragraph after them go ahead.
TEST_F(TextCommandsTest, NoMoveLeavesATableOrASectionBreakAtTheStorysEnd) {
    struct Case {
        const char* name;
        bool sectionBreak;   // the second paragraph ends a section instead of a table row following it
        int32_t caretPar, direction;
        bool moves;
    };
    const Case cases[] = {
        {"a row down past the last paragraph", false, 1, 1, false},
        {"the last paragraph up past a row", false, 4, -1, false},
        {"a row up past the first paragraph", false, 1, -1, true},
        {"the first paragraph down past a row", false, 0, 1, true},
        {"a section break down past the last paragraph", true, 1, 1, false},
        {"the last paragraph up past a section break", true, 2, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Add("first{2}");
        if (c.sectionBreak) {
            auto* section = new TSection(doc.get());
            section->SetDefaults();
            doc->Sections.Insert(0, section);
            Add("ends{sect:" + std::to_string(section->Handle()) + "}");
        } else {
            AddRow({"a", "b"}, {1000, 2000});
        }
        Add("last{2}");
        doc->SetStateFlag(29, true);
        Caret(c.caretPar, 0);
        doc->SelectionChanged();
        auto* op = new TOperation(doc.get(), 0);
        doc->BeginOperation(op);
        doc->MoveParagraphs(c.direction);
        doc->EndOperation();
        EXPECT_EQ(c.moves ? 1 : 0, op->Count());
        EXPECT_FALSE(doc->GetPar(doc->GetParCount() - 1)->Format.InTable);
        const int32_t lastCount = doc->GetPar(doc->GetParCount() - 1)->GetCharCount();
        EXPECT_NE(kClassSectionBreak, doc->GetPar(doc->GetParCount() - 1)->GetCharClass(lastCount - 1));
        op->Undo();
        delete op;
    }
}

// A section break moved past another takes its section along: the section list keeps the breaks' order in the
// text, up and down, and undo gives the order back.
TEST_F(TextCommandsTest, MovingASectionBreakPastAnotherReordersTheSections) {
    for (const int32_t direction : {1, -1}) {
        SCOPED_TRACE(direction);
        SetUp();
        auto* one = new TSection(doc.get());
        auto* two = new TSection(doc.get());
        one->SetDefaults();
        two->SetDefaults();
        doc->Sections.Insert(0, two);
        doc->Sections.Insert(0, one);
        Add("one{sect:" + std::to_string(one->Handle()) + "}");
        Add("two{sect:" + std::to_string(two->Handle()) + "}");
        Add("last{2}");
        doc->SetStateFlag(29, true);
        Caret(direction > 0 ? 0 : 1, 0);
        doc->SelectionChanged();
        RunUndoable([&] { doc->MoveParagraphs(direction); });
        EXPECT_EQ("two{3}", Chars(0));
        EXPECT_EQ("one{3}", Chars(1));
        EXPECT_EQ(two, doc->Sections[0]);
        EXPECT_EQ(one, doc->Sections[1]);
        doc->Undo(false);
        EXPECT_EQ(one, doc->Sections[0]);
        EXPECT_EQ(two, doc->Sections[1]);
    }
}

// Text typed over several ranges goes to the end of the first; a first range ending after its paragraph's mark
// ends that paragraph's text: the text goes before the mark and takes nothing of the next paragraph's format.
TEST_F(TextCommandsTest, TypingOverSeveralRangesStaysInTheFirstRangesParagraph) {
    Add("one two{2}");
    Add("<2=1>bold<2=0> rest{2}");
    Add("three{2}");
    doc->SetStateFlag(sfHeadless, false);
    doc->Selection->SetSingleRange(0, 4, 0, 8);
    TDocRangeRec second{};
    SetDocRange(2, 1, 2, 3, second);
    doc->Selection->Add(second);
    Caret(2, 3);
    doc->SelectionChanged();
    const std::string before = Snapshot(*doc);
    for (bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "typed" : "inserted");
        doc->Selection->SetSingleRange(0, 4, 0, 8);
        doc->Selection->Add(second);
        Caret(2, 3);
        doc->SelectionChanged();
        if (typed) {
            Key('x');
        } else {
            Bytes fragment("x");
            int32_t breaks = 0, flags = 0;
            void* const items[] = {&fragment, &breaks, &flags};
            doc->ExecuteOperation(eoInsertText, MakeOperationArgs(items));
        }
        EXPECT_EQ("one twox{2}", Chars(0));
        TCharFormatRec mark;
        doc->GetPar(0)->GetFormatOfChar(8, mark);
        EXPECT_EQ(0, mark[cpBold]);
        doc->Undo(true);
        EXPECT_EQ(before, Snapshot(*doc));
    }
}

// A caret past a paragraph's last character, as a selection's end leaves it (the first of several ranges over
// whole cells, say), types before that character: after a cell end the text stood outside the cell.
TEST_F(TextCommandsTest, TypingAtACaretPastTheLastCharacterTypesBeforeIt) {
    struct Case {
        const char* name;
        std::string cell;  // empty: a plain paragraph after the table
        int32_t par, chr;
        const char* expected;
    };
    const Case cases[] = {
        {"an empty cell", "<2=1>", 1, 1, "x{4}"},
        {"a cell with text", "ab", 1, 3, "abx{4}"},
        {"a paragraph", "", 3, 4, "endx{2}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        AddRow({"", c.cell}, {1000, 2000});
        Add("end{2}");
        Caret(c.par, c.chr);
        const Bytes text("x");
        RunUndoable([&] { doc->TypeText(text, 0); });
        EXPECT_EQ(c.expected, Chars(c.par));
        EXPECT_EQ("{5}", Chars(2));
    }
}

TEST_F(TextCommandsTest, SplittingGivesOneParagraphPerLine) {
    const std::string words = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi";
    Add(words + "{2}");
    Add("end{2}");
    TPageParamsRec& page = static_cast<TSection*>(doc->Sections[0])->PageParams;
    page.PageWidth = 4320;
    page.LeftMargin = page.RightMargin = 720;
    page.TextWidth = 2880;
    doc->PaginateThroughPar(1);
    const int32_t lines = doc->GetPar(0)->GetLineCount();
    ASSERT_GE(lines, 3);
    RunUndoable([&] { doc->SplitParagraphs(0, 0); });
    ASSERT_EQ(lines + 1, doc->GetParCount());
    std::string joined;
    for (int32_t p = 0; p < lines; ++p) {
        const std::string text = Chars(p);
        ASSERT_EQ("{2}", text.substr(text.size() - 3));
        joined += text.substr(0, text.size() - 3);
    }
    EXPECT_EQ(words, joined);
    EXPECT_EQ("end{2}", Chars(lines));
}

TEST_F(TextCommandsTest, ASpecialCharacterChangesKindAndBack) {
    Add("a{9}b{2}");
    RunUndoable([&] { doc->ReplaceSpecialChar(0, 1, 7); });
    EXPECT_EQ("a{7}b{2}", Chars(0));
}

TEST_F(TextCommandsTest, TheCurrentLanguageIsTheTypingFormatsElseTheTexts) {
    Add("ab<22=1049>cd{2}");
    Caret(0, 2);
    doc->TypingFormat[cpLanguage] = 1031;
    EXPECT_EQ(1031, doc->GetCurrentLanguage());
    doc->TypingFormat[cpLanguage] = kUndefined;
    EXPECT_EQ(1049, doc->GetCurrentLanguage());  // the character after the caret
}

TEST_F(TextCommandsTest, ReplacingAHyperlinksWholeTextLeavesPlainText) {
    struct Case {
        int32_t from, to;
        bool linkStays;
        std::string text;
    };
    for (const Case c : {Case{1, 5, false, "aXb{2}"}, Case{1, 3, true, "aXnkb{2}"}}) {
        SCOPED_TRACE(c.text);
        doc = std::make_unique<TDoc>(true);
        TField* link = NewField(fkField, ftHyperlink);
        doctest::Append(*doc->GetPar(0), "a[" + H(link) + "link]" + H(link) + "b{2}");
        TDocPosRec start{}, end{};
        SetDocPos(0, c.from, start);
        SetDocPos(0, c.to, end);
        const Bytes text("X");
        RunUndoable([&] { doc->ReplaceRange(start, end, text, 0); });
        EXPECT_EQ(c.text, Chars(0));
        TDocRangeRec range;
        EXPECT_EQ(c.linkStays, doc->Fields.Contains(link) && doc->GetFieldRange(link, range));
    }
}

TEST_F(TextCommandsTest, AReplacementThatKeepsParagraphFormatsGivesEachNewParagraphTheFormatsOfItsOwn) {
    struct Case {
        bool keep;
        std::string text;
        std::vector<std::string> chars;
        std::vector<int8_t> alignments;
        std::vector<int32_t> bold, italic;  // of each new paragraph's first character
    };
    const std::vector<Case> cases = {
        {true, "Uno\rDos", {"Uno{2}", "Dos{2}", "Three{2}"}, {1, 2, 0}, {1, 0, 0}, {0, 1, 0}},
        // More new paragraphs than replaced ones: the last saved formats go on.
        {true, "Uno\rDos\rTres", {"Uno{2}", "Dos{2}", "Tres{2}", "Three{2}"}, {1, 2, 2, 0}, {1, 0, 0, 0},
         {0, 1, 1, 0}},
        // Without the flag the new text takes the format of the range's start.
        {false, "Uno\rDos", {"Uno{2}", "Dos{2}", "Three{2}"}, {2, 2, 0}, {1, 1, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + (c.keep ? " kept" : ""));
        SetUp();
        TParFormatRec centred = DefaultParFormat, right = DefaultParFormat;
        centred.Alignment = 1;
        right.Alignment = 2;
        Add("<2=1>One{2}", stMain, centred);
        Add("<3=1>Two{2}", stMain, right);
        Add("Three{2}");
        doc->SetStateFlag(sfKeepParFormatsOnReplace, c.keep);
        TDocPosRec start{}, end{};
        SetDocPos(0, 0, start);
        SetDocPos(1, 3, end);
        const Bytes text(c.text);
        TDocPosRec caret{};
        RunUndoable([&] {
            doc->ReplaceRange(start, end, text, 0);
            caret = doc->GetPostActions().CaretPos;
        });
        ASSERT_EQ(static_cast<int32_t>(c.chars.size()), doc->GetParCount());
        for (int32_t p = 0; p < doc->GetParCount(); ++p) {
            SCOPED_TRACE(p);
            EXPECT_EQ(c.chars[p], Chars(p));
            EXPECT_EQ(c.alignments[p], doc->GetPar(p)->Format.Alignment);
            TCharFormatRec format;
            doc->GetCharFormatInPar(p, 1, format);
            EXPECT_EQ(c.bold[p], format[cpBold] > 0 ? 1 : 0);
            EXPECT_EQ(c.italic[p], format[cpItalic] > 0 ? 1 : 0);
        }
        // The caret ends after the new text, whatever the formats did.
        EXPECT_EQ(static_cast<int32_t>(c.chars.size()) - 2, caret.ParIndex);
        EXPECT_EQ(static_cast<int32_t>(c.text.size() - c.text.rfind('\r') - 1), caret.CharIndex);
    }
}

std::vector<std::string> gDropCapSteps;

TEST_F(TextCommandsTest, AReplacementRemovesAndRestoresTheDropCapAroundItsWork) {
    TTextCommandServices s = Answers<TTextCommandServices>();
    s.suspendDropCap = [](TDoc& d, const TDocPosRec& pos) {
        gDropCapSteps.push_back("save " + std::to_string(pos.CharIndex) + " " + doctest::Classes(*d.GetPar(0)));
    };
    s.resumeDropCap = [](TDoc& d) { gDropCapSteps.push_back("restore " + doctest::Classes(*d.GetPar(0))); };
    TTextServicesScope services(s);
    gDropCapSteps.clear();
    Add("Once upon{2}");
    TDocPosRec start{}, end{};
    SetDocPos(0, 0, start);
    SetDocPos(0, 4, end);
    const Bytes text("Twice");
    RunUndoable([&] { doc->ReplaceRange(start, end, text, 0); });
    EXPECT_EQ((std::vector<std::string>{"save 0 Once upon{2}", "restore Twice upon{2}"}), gDropCapSteps);
}

uint32_t gKeyboard = 0x409, gClipboard = 0, gRemembered = 0;
int32_t gDocLanguage = 0;

TEST_F(TextCommandsTest, TheInputLanguageComesFromTheClipboardTheWindowOrTheKeyboard) {
    struct Case {
        const char* name;
        int32_t typed;
        uint32_t keyboard, clipboard, remembered;
        int32_t docLanguage;
        std::vector<uint8_t> flags;
        int32_t language;
        uint32_t charsetLocale;  // the locale whose character set the font takes; 0: the font is left
    };
    const std::vector<Case> cases = {
        {"Western typing with a Western keyboard", 0x809, 0x407, 0, 0, 0, {}, 0x809, 0x809},
        {"a keyboard of another script", 0x409, 0x419, 0, 0, 0, {}, 0x419, 0x419},
        {"a typed language of another script", 0x419, 0x409, 0, 0, 0, {}, 0x409, 0x409},
        {"no typed language", kUndefined, 0x40C, 0, 0, 0, {}, 0x40C, 0x40C},
        {"right after an undo", 0x409, 0x407, 0, 0, 0, {ufUndoListChanged}, 0x407, 0x407},
        {"pasting", 0x409, 0x409, 0x408, 0, 0, {sfPastingFromClipboard}, 0x408, 0x408},
        {"pasting without a clipboard locale", 0x409, 0x419, 0, 0, 0, {sfPastingFromClipboard}, 0x419, 0x419},
        {"the window's input locale", 0x409, 0x409, 0, 0x410, 0, {sfUseInputLocale}, 0x410, 0x410},
        {"the document's own language", 0x409, 0x419, 0, 0, 0x415, {}, 0x415, 0x419},
        {"kept", 0x409, 0x419, 0, 0, 0, {sfKeepInputLanguage}, -1, 0},
    };
    TInputLanguageServices languages;
    languages.clipboardLocale = [] { return gClipboard; };
    languages.keyboardLocale = [] { return gKeyboard; };
    languages.documentLanguage = [](TDoc&) { return gDocLanguage; };
    TSeamScope<TInputLanguageServices> services(languages);
    TLayoutWindowServices windowAnswers = Answers<TLayoutWindowServices>();
    windowAnswers.rememberedInputLocale = [](TDoc&) { return gRemembered; };
    TSeamScope<TLayoutWindowServices> window(windowAnswers);
    TFontManager& fonts = FontManager();
    const int32_t times = fonts.TimesNewRomanFont();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gKeyboard = c.keyboard;
        gClipboard = c.clipboard;
        gRemembered = c.remembered;
        gDocLanguage = c.docLanguage;
        for (uint8_t flag : c.flags) doc->SetStateFlag(flag, true);
        doc->TypingFormat[cpLanguage] = c.typed;
        int32_t language = -1, font = -1;
        doc->GetInputLanguageAndFont(times, language, font);
        EXPECT_EQ(c.language, language);
        if (c.charsetLocale == 0) {
            EXPECT_EQ(-1, font);
        } else {
            ASSERT_TRUE(fonts.IsRegFont(font));
            EXPECT_TRUE(fonts.SameFaceGroup(times, font));
            EXPECT_EQ(GetLocaleCharset(c.charsetLocale, false), fonts.RegFontCharset(font));
        }
    }
    gKeyboard = 0x409;
    gClipboard = gRemembered = 0;
    gDocLanguage = 0;
}

TEST_F(TextCommandsTest, ReplacedTextTakesTheLanguageOfTheKeyboard) {
    TInputLanguageServices languages;
    languages.keyboardLocale = [] { return uint32_t{0x419}; };
    TSeamScope<TInputLanguageServices> services(languages);
    Add("<22=1033>one two{2}");
    TDocPosRec start{}, end{};
    SetDocPos(0, 4, start);
    SetDocPos(0, 7, end);
    const Bytes text("dva");
    RunUndoable([&] { doc->ReplaceRange(start, end, text, 0); });
    EXPECT_EQ("one dva{2}", Chars(0));
    EXPECT_EQ(0x419, doc->GetLanguageAt(0, 5));
    EXPECT_EQ(1033, doc->GetLanguageAt(0, 2));
}

TEST_F(TextCommandsTest, AParagraphBlockMovesBeforeTheTargetAndBack) {
    struct Case {
        int32_t first, last, target;
        std::string order;  // first letters after the move; unchanged: nothing recorded
    };
    const std::vector<Case> cases = {
        {1, 2, 4, "ADBCE"},
        {3, 4, 0, "DEABC"},
        {0, 0, 5, "BCDEA"},
        {1, 2, 2, "ABCDE"},  // a target inside the block
        {1, 2, 3, "ABCDE"},  // right after the block
        {2, 1, 4, "ABCDE"},
        {3, 5, 0, "ABCDE"},  // past the last paragraph
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order + " " + std::to_string(c.first) + ".." + std::to_string(c.last) + " to " +
                     std::to_string(c.target));
        SetUp();
        for (const char* text : {"A{2}", "B{2}", "C{2}", "D{2}", "E{2}"}) Add(text);
        auto order = [&] {
            std::string letters;
            for (int32_t p = 0; p < doc->GetParCount(); ++p) letters += Chars(p).substr(0, 1);
            return letters;
        };
        if (c.order == "ABCDE") {
            auto* op = new TOperation(doc.get(), 0);
            doc->BeginOperation(op);
            doc->MoveParagraphBlock(c.first, c.last, c.target);
            doc->EndOperation();
            EXPECT_EQ(0, op->Count());
            delete op;
        } else {
            RunUndoable([&] { doc->MoveParagraphBlock(c.first, c.last, c.target); });
        }
        EXPECT_EQ(c.order, order());
    }
}

TEST_F(TextCommandsTest, UndoingAnOperationSelectsTheRecordedShapesAgain) {
    Add("x{2}");
    auto* first = new TShape(doc.get());
    auto* second = new TShape(doc.get());
    doc->Shapes.Add(first);
    doc->Shapes.Add(second);
    doc->SelectedShapes.Add(first);
    auto* op = new TOperation(doc.get(), 0);
    doc->BeginOperation(op);
    doc->RecordSelectedShapes();
    doc->EndOperation();
    ASSERT_EQ(1, op->Count());
    doc->SelectedShapes.Clear();
    doc->SelectedShapes.Add(second);
    EXPECT_EQ(second, doc->SelectedShapes[0]);  // recording did not change the selection
    op->Undo();
    ASSERT_EQ(1, doc->SelectedShapes.Count());
    EXPECT_EQ(first, doc->SelectedShapes[0]);
    delete op;
}

}  // namespace

namespace {

// A replacement keeps the marks of its range: those at its start before the new text, the others after it.
TEST_F(TextCommandsTest, ReplacedTextStaysInsideTheBookmarksAroundIt) {
    struct Case {
        const char* before;  // A: the bookmark
        int32_t from, to;
        const char* after;
    };
    const Case cases[] = {
        {"x[Aword]Ay{2}", 1, 5, "xXYZy{2}"},  // wholly replaced, it goes as it would with a deletion
        {"ab[Acd]Aef{2}", 3, 5, "ab[AcXYZ]Af{2}"},
        {"ab[Acd]Aef{2}", 1, 3, "aXYZ[Ad]Aef{2}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        SetUp();
        auto* bookmark = NewField(fkBookmark);
        auto fill = [&](const std::string& text) { return WithMarks(text, bookmark); };
        Add(fill(c.before));
        TDocPosRec start{}, end{};
        SetDocPos(0, c.from, start);
        SetDocPos(0, c.to, end);
        const Bytes text("XYZ");
        RunUndoable([&] { doc->ReplaceRange(start, end, text, 0); });
        EXPECT_EQ(fill(c.after), std::regex_replace(Text(0), std::regex("<[0-9]+=-?[0-9]+>"), ""));
    }
}

}  // namespace

namespace {

// Enter typed over the start of a note: the note's start mark waits lifted while the new text goes in, and the
// note that follows must not be moved before it meanwhile.
TEST_F(TextCommandsTest, TypingOverTheStartOfANoteKeepsTheNotesInOrder) {
    TField* r1 = NewField(fkNoteReference);
    TField* b1 = NewField(fkNoteBody);
    TField* r2 = NewField(fkNoteReference);
    TField* b2 = NewField(fkNoteBody);
    r1->Partner = b1;
    b1->Partner = r1;
    r2->Partner = b2;
    b2->Partner = r2;
    Add("a[" + H(r1) + "{16}]" + H(r1) + "b[" + H(r2) + "{16}]" + H(r2) + "c{2}");
    Add("[" + H(b1) + "{16} one{2}]" + H(b1), stFootnotes);
    Add("[" + H(b2) + "two{2}]" + H(b2), stFootnotes);
    doc->Selection->SetSingleRange(1, 0, 1, 3);
    Caret(1, 3);
    const Bytes text("\rxy");
    RunUndoable([&] { doc->TypeText(text, 0); });
    ASSERT_EQ(4, doc->GetParCount());
    EXPECT_EQ("[" + H(b1) + "{2}", Text(1));
    EXPECT_EQ("xyne{2}]" + H(b1), std::regex_replace(Text(2), std::regex("<[0-9]+=-?[0-9]+>"), ""));
    EXPECT_EQ("[" + H(b2) + "two{2}]" + H(b2), Text(3));
}

}  // namespace

namespace {

// A replacement that runs to the main text's end, a note after it: the note's start mark, at the start of the
// paragraph after the range's end, is no mark of the range and stays with its note.
TEST_F(TextCommandsTest, ReplacingToTheMainTextsEndLeavesTheNoteAfterIt) {
    TField* ref = NewField(fkNoteReference);
    TField* body = NewField(fkNoteBody);
    ref->Partner = body;
    body->Partner = ref;
    Add("a[" + H(ref) + "{16}]" + H(ref) + "b{2}");
    Add("{2}");
    Add("Last words{2}");
    Add("[" + H(body) + "{16} note{2}]" + H(body), stFootnotes);
    doc->SetStateFlag(29, true);
    TDocPosRec start{}, end{};
    SetDocPos(1, 0, start);
    SetDocPos(2, 11, end);
    const Bytes text("ol");
    RunUndoable([&] { doc->ReplaceRange(start, end, text, ifKeepFinalMark); });
    ASSERT_EQ(2, doc->StoryParCounts[stMain]);
    EXPECT_EQ("ol{2}", Chars(1));
    EXPECT_EQ("[" + H(body) + "{16} note{2}]" + H(body), Text(2));
}

}  // namespace

namespace {

// A move that passes one note reference over another puts the notes in order as a recorded step of the command;
// the move's own record only carries the marks: putting the notes in order inside it, unrecorded, left redo
// to move them twice.
TEST_F(TextCommandsTest, MovingAReferencePastAnotherOrdersTheNotesAsAStepOfItsOwn) {
    TField* r1 = NewField(fkNoteReference);
    TField* b1 = NewField(fkNoteBody);
    TField* r2 = NewField(fkNoteReference);
    TField* b2 = NewField(fkNoteBody);
    r1->Partner = b1;
    b1->Partner = r1;
    r2->Partner = b2;
    b2->Partner = r2;
    Add("a[" + H(r1) + "{16}]" + H(r1) + "{2}");
    Add("b[" + H(r2) + "{16}]" + H(r2) + "{2}");
    Add("c{2}");
    Add("[" + H(b1) + "{16} one{2}]" + H(b1), stFootnotes);
    Add("[" + H(b2) + "{16} two{2}]" + H(b2), stFootnotes);
    doc->SetStateFlag(sfHeadless, false);
    Caret(0, 0);
    const std::string before = Snapshot(*doc);
    int32_t direction = 1;
    void* const items[] = {&direction};
    doc->ExecuteOperation(eoMoveParagraphs, MakeOperationArgs(items));
    const std::string after = Snapshot(*doc);
    EXPECT_EQ("[" + H(b2) + "{16} two{2}]" + H(b2), Text(3));
    EXPECT_EQ("[" + H(b1) + "{16} one{2}]" + H(b1), Text(4));
    for (int round = 0; round < 2; ++round) {
        doc->UndoAll();
        EXPECT_EQ(before, Snapshot(*doc));
        doc->RedoAll();
        EXPECT_EQ(after, Snapshot(*doc));
    }
}

}  // namespace

namespace {

// Text typed where a note's reference or a field starts goes before it, not into it; an empty field there stays
// whole before the text; with a paragraph break a bookmark starting there moves on too. A = the field.
TEST_F(TextCommandsTest, TextTypedWhereAFieldStartsGoesBeforeIt) {
    struct Case {
        const char* name;
        uint8_t kind;
        const char* before;
        const char* typed;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"a note's reference", fkNoteReference, "ab[A{16}]Acd{2}", "xy", {"abxy[A{16}]Acd{2}"}},
        {"a field", fkField, "ab[Axx]Acd{2}", "y", {"aby[Axx]Acd{2}"}},
        {"an empty field", fkField, "ab[A]Acd{2}", "y", {"ab[A]Aycd{2}"}},
        {"a bookmark, the text in one paragraph", fkBookmark, "ab[Axx]Acd{2}", "y", {"ab[Ayxx]Acd{2}"}},
        {"a bookmark after a paragraph break", fkBookmark, "ab[Axx]Acd{2}", "y\r", {"aby{2}", "[Axx]Acd{2}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        TField* field = NewField(c.kind);
        Add(WithMarks(c.before, field));
        Caret(0, 2);
        const Bytes text(c.typed);
        RunUndoable([&] { doc->TypeText(text, 0); });
        ASSERT_EQ(static_cast<int32_t>(c.after.size()), doc->GetParCount());
        for (size_t i = 0; i < c.after.size(); ++i) {
            const std::string text = Text(static_cast<int32_t>(i));
            EXPECT_EQ(WithMarks(c.after[i], field), std::regex_replace(text, std::regex("<[0-9]+=-?[0-9]+>"), ""));
        }
    }
}

}  // namespace
