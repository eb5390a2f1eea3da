// The insert and delete primitives: text turned into content, deletions with their final-mark, cell, section
// and note rules, and the note order; every case undone and redone to the exact states before and after.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "UndoTestSupport.h"
#include "document/services/DocViewServices.h"
#include "document/fields/FieldInstr.h"
#include "document/services/ModelLayoutServices.h"
#include "document/sections/Section.h"
#include "document/fonts/FontManager.h"
#include "editing/EditOperationCodes.h"
#include "editing/EditPrimitives.h"
#include "editing/OperationArgs.h"
#include "editing/OperationNames.h"
#include "editing/undo/Operation.h"
#include "editing/undo/UndoHistory.h"
#include "foundation/strings/CodePages.h"
#include "foundation/Seam.h"

using undotest::Snapshot;

namespace {

class EditPrimitivesTest : public undotest::UndoFixture {
protected:
    // The paragraphs as text, format records left out.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (int32_t i = 0; i < doc->GetParCount(); ++i)
            out.push_back(std::regex_replace(Text(i), std::regex("<[0-9]+=-?[0-9]+>"), ""));
        return out;
    }
    static TDocPosRec Pos(int32_t par, int32_t chr) {
        TDocPosRec pos{};
        SetDocPos(par, chr, pos);
        return pos;
    }
    const TMemory& Bytes(const std::string& s) {
        buffer_.Clear();
        buffer_.AppendBuffer(s.data(), static_cast<int32_t>(s.size()));
        return buffer_;
    }
    TMemory buffer_;
    // The formats at the insertion point, as the caret's move there sets them.
    void Insert(const TMemory& buffer, const TDocPosRec& pos, int32_t flags) {
        doc->GetCharFormatAtPos(pos, doc->TypingFormat);
        doc->FormatAfterCaret = doc->TypingFormat;
        doc->InsertText(buffer, pos, flags);
    }
    TParFormatRec Cell() const {
        TParFormatRec format = DefaultParFormat;
        format.InTable = 1;
        return format;
    }
    // a{cell} b{cell} {row} after{2}
    void AddTable(const std::string& first = "ab{cell}", const std::string& second = "cd{cell}") {
        auto* row = new TTableRow;
        doc->TableRows.Add(row);
        row->SetCellCount(2);
        row->Cells[0].RightX = 2000;
        row->Cells[1].RightX = 4000;
        Add(first, stMain, Cell());
        Add(second, stMain, Cell());
        Add("{row:" + std::to_string(row->Handle()) + "}", stMain, Cell());
    }
    TField* Note(TField*& reference) {
        reference = NewField(fkNoteReference);
        TField* body = NewField(fkNoteBody);
        reference->Partner = body;
        body->Partner = reference;
        return body;
    }
};

struct TInsertCase {
    const char* name;
    bool inTable;
    std::string input;
    int32_t flags;
    std::vector<std::string> expected;
};

TEST_F(EditPrimitivesTest, InsertedTextBecomesCharactersAndParagraphs) {
    const std::vector<TInsertCase> cases = {
        {"CR LF is one paragraph break", false, "a\r\nb", 0, {"xa{2}", "by{2}"}},
        {"LF CR is one paragraph break", false, "a\n\rb", 0, {"xa{2}", "by{2}"}},
        {"CR CR is two", false, "\r\r", 0, {"x{2}", "{2}", "y{2}"}},
        {"input codes, other control bytes dropped", false, "\t\x0b\x01\xa0\x96\x97\x10\x1f\x0f",
         0, {"x{9}{7}{11}{14}{13}{12}{15}{6}y{2}"}},
        {"page break outside a table", false, "\x0c", 0, {"x{8}y{2}"}},
        {"page break in a cell is a line break", true, "\x0c\x0f", 0, {"x{7}{7}y{cell}"}},
        {"kept with the table flag", true, "\x0c", ifIgnoreTable, {"x{8}y{cell}"}},
    };
    for (const TInsertCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Add(c.inTable ? "xy{cell}" : "xy{2}", stMain, c.inTable ? Cell() : DefaultParFormat);
        RunUndoable([&] { Insert(Bytes(c.input), Pos(0, 1), c.flags); });
        std::vector<std::string> texts = Texts();
        texts.resize(c.expected.size());
        EXPECT_EQ(c.expected, texts);
    }
}

TEST_F(EditPrimitivesTest, InsertedTextLeavesTheCaretAfterIt) {
    Add("xy{2}");
    TDocPosRec caret{};
    TDocRangeRec selected{};
    RunUndoable([&] {
        Insert(Bytes("ab\r\ncd"), Pos(0, 1), ifSelectInserted);
        caret = doc->GetPostActions().CaretPos;
        selected = *doc->GetPostActions().Selection->GetRange(0);
    });
    EXPECT_EQ(1, caret.ParIndex);
    EXPECT_EQ(2, caret.CharIndex);
    EXPECT_EQ(0, selected.StartPos.ParIndex);
    EXPECT_EQ(1, selected.StartPos.CharIndex);
    EXPECT_EQ(1, selected.EndPos.ParIndex);
    EXPECT_EQ(2, selected.EndPos.CharIndex);
}

TEST_F(EditPrimitivesTest, UnicodeTextKeepsCharactersOutsideTheCodePage) {
    Add("xy{2}");
    const std::wstring text = L"a\u2014\u4e2d\r\nb";
    TMemory buffer;
    buffer.AppendBuffer(text.data(), static_cast<int32_t>(text.size() * 2));
    RunUndoable([&] { Insert(buffer, Pos(0, 1), ifUnicode); });
    EXPECT_EQ((std::vector<std::string>{"xa{13}{U+4E2D}{2}", "by{2}"}), Texts());
}

// A run of another code page is converted to its bytes in the insertion font's face for that character set.
TEST_F(EditPrimitivesTest, UnicodeRunOfACodePageTakesAFontOfItsCharacterSet) {
    Add("xy{2}");
    const std::wstring text = L"\u0416";
    TMemory buffer;
    buffer.AppendBuffer(text.data(), 2);
    RunUndoable([&] { Insert(buffer, Pos(0, 1), ifUnicode); });
    EXPECT_EQ("x\xC6y{2}", Texts()[0]);
    TCharFormatRec format;
    doc->GetCharFormatInPar(0, 2, format);
    EXPECT_EQ(CodePageToCharset(1251), FontManager().RegFontCharset(format[cpFont]));
    doc->GetCharFormatInPar(0, 3, format);
    EXPECT_NE(CodePageToCharset(1251), FontManager().RegFontCharset(format[cpFont]));
}

TEST_F(EditPrimitivesTest, SectionBreakBytesMakeASectionThatTakesTheHeaders) {
    Add("xy{2}");
    auto* original = static_cast<TSection*>(doc->Sections[0]);
    TField* header = NewField(fkHeaderFooter);
    original->HeadersFooters[hfOddHeader] = header;
    RunUndoable([&] { Insert(Bytes(std::string("a\x0c\x00\x02" "b", 5)), Pos(0, 1), 0); });
    ASSERT_EQ(2, doc->Sections.Count());
    ASSERT_EQ(2, doc->GetParCount());
    doc->RebuildSectionIndex();
    TSection* created = doc->GetSectionOfPar(0);
    ASSERT_NE(original, created);
    EXPECT_EQ(2, created->Format.BreakKind);
    EXPECT_EQ(header, created->HeadersFooters[hfOddHeader]);
    EXPECT_EQ(nullptr, original->HeadersFooters[hfOddHeader]);
    EXPECT_EQ("xa{sect:" + std::to_string(created->Handle()) + "}", Texts()[0]);
    EXPECT_EQ("by{2}", Texts()[1]);
}

TEST_F(EditPrimitivesTest, EmptyInputOnlySetsTheCaret) {
    Add("xy{2}");
    doc->CaretPos = Pos(0, 2);
    const std::string before = Snapshot(*doc);
    Insert(Bytes("\x01\x02"), Pos(0, 1), 0);
    EXPECT_EQ(before, Snapshot(*doc));
    EXPECT_EQ(2, doc->GetPostActions().CaretPos.CharIndex);
}

struct TDeleteCase {
    const char* name;
    int32_t shown;  // the first paragraph compared
    int32_t s, sc, e, ec;  // e -1: the paragraph count
    int32_t flags;
    bool wholeCells;
    std::vector<std::string> expected;
};

// 0 "one{2}" 1 "two{2}" 2 "ab{cell}" 3 "cd{cell}" 4 row 5 "after{2}"
TEST_F(EditPrimitivesTest, DeletionFollowsTheFinalMarkAndCellRules) {
    const std::vector<TDeleteCase> cases = {
        {"inside a paragraph", 0, 0, 1, 0, 2, 0, false, {"oe{2}", "two{2}"}},
        {"across paragraphs joins them", 0, 0, 2, 1, 1, 0, false, {"onwo{2}", "ab{cell}"}},
        {"a whole paragraph with its mark", 0, 0, 0, 0, 4, 0, false, {"two{2}", "ab{cell}"}},
        {"middle to the story end keeps the final mark", 5, 5, 2, -1, 0, 0, false, {"af{2}"}},
        {"whole last paragraph keeps its mark", 5, 5, 0, 5, 6, 0, false, {"{2}"}},
        {"with the final rules the last mark goes", 4, 5, 0, 5, 6, dfFinalParRules, false, {"{row:"}},
        {"from text outside into a table: nothing", 1, 1, 1, 3, 1, 0, false, {"two{2}", "ab{cell}", "cd{cell}"}},
        {"only a cell-end mark: nothing", 2, 2, 3, 3, 0, 0, false, {"ab{cell}", "cd{cell}"}},
        {"two whole cells are emptied", 2, 2, 0, 3, 3, 0, true, {"{cell}", "{cell}"}},
        {"inside one cell", 2, 2, 0, 2, 2, 0, true, {"{cell}", "cd{cell}"}},
    };
    for (const TDeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Add("one{2}");
        Add("two{2}");
        AddTable();
        Add("after{2}");
        if (c.wholeCells) doc->SetStateFlag(sfWholeCellDeletion, true);
        const int32_t e = c.e < 0 ? doc->GetParCount() : c.e;
        RunUndoable([&] { doc->DeleteText(nullptr, Pos(c.s, c.sc), Pos(e, c.ec), c.flags); });
        const std::vector<std::string> texts = Texts();
        const size_t from = static_cast<size_t>(c.shown);
        for (size_t i = 0; i < c.expected.size(); ++i) {
            ASSERT_LT(from + i, texts.size());
            EXPECT_EQ(0u, texts[from + i].rfind(c.expected[i], 0)) << texts[from + i];
        }
        EXPECT_EQ(doc->GetParCount() - 1, doc->GetStoryLastPar(stMain));
    }
}

// A deletion refused for the table's sake leaves the edge formats of its start, as an empty range does, and
// not those of an earlier deletion: a replacement inserts its text with them, and the text after it keeps its
// format.
TEST_F(EditPrimitivesTest, ARefusedDeletionLeavesTheFormatsOfItsStart) {
    struct Case {
        const char* name;
        int32_t s, sc, e, ec;
    };
    const Case cases[] = {
        {"from text outside into a table", 0, 2, 2, 1},
        {"only a cell-end mark", 1, 2, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Add("<2=1>bold<2=0> plain{2}");
        AddTable();
        Add("after{2}");
        doc->GetCharFormatAtPos(Pos(0, 2), doc->RangeStartFormat);
        doc->RangeEndFormat = doc->RangeStartFormat;
        doc->RangeEndFormat[cpItalic] = 1;  // what an earlier deletion left
        doc->RangeStartFormat[cpItalic] = 1;
        TDocRangeRec range{};
        SetDocRange(c.s, c.sc, c.e, c.ec, range);
        auto* op = new TOperation(doc.get(), 0);
        doc->BeginOperation(op);
        EXPECT_FALSE(doc->DeleteRange(range, 0));
        doc->EndOperation();
        delete op;
        TCharFormatRec atStart;
        doc->GetCharFormatAtPos(Pos(c.s, c.sc), atStart);
        for (int k = 0; k < kCharPropCount; ++k) {
            EXPECT_EQ(atStart[k], doc->RangeStartFormat[k]) << k;
            EXPECT_EQ(atStart[k], doc->RangeEndFormat[k]) << k;
        }
    }
    // Typing over such a range: the text after the insertion keeps its format; undo gives everything back.
    SetUp();
    Add("<2=1>bold<2=0> plain{2}");
    AddTable();
    Add("after{2}");
    doc->RangeEndFormat[cpItalic] = doc->RangeStartFormat[cpItalic] = 1;
    RunUndoable([&] { doc->ReplaceRange(Pos(0, 6), Pos(2, 1), Bytes("x"), 0); });
    ASSERT_EQ("bold pxlain{2}", Texts()[0]);
    for (int32_t c : {6, 7}) {
        TCharFormatRec f;
        doc->GetPar(0)->GetFormatOfChar(c, f);
        EXPECT_EQ(0, f[cpItalic]) << c;
    }
}

// With the list format of the start (0x800) a deletion from a table row into the text after it gives that text
// the start paragraph's format but not its place in the table.
TEST_F(EditPrimitivesTest, TheListFormatOfAStartInATableLeavesTheTextAfterItOutside) {
    auto* list = new TAutoList;
    doc->AutoLists.Add(list);
    Add("one{2}");
    AddTable();
    Add("after{2}");
    doc->GetPar(1)->Format.AutoList = static_cast<int32_t>(list->Handle());
    RunUndoable([&] { doc->DeleteText(nullptr, Pos(1, 0), Pos(4, 2), dfListFormatAtStart); });
    ASSERT_EQ(2, doc->GetParCount());
    EXPECT_EQ((std::vector<std::string>{"one{2}", "ter{2}"}), Texts());
    EXPECT_EQ(0, doc->GetPar(1)->Format.InTable);
    EXPECT_EQ(static_cast<int32_t>(list->Handle()), doc->GetPar(1)->Format.AutoList);
}

// With the final-mark rules a whole last paragraph of the main text goes with its mark only where no other
// story follows: the paragraph after it is then a note's, which the deletion would take into the main text.
TEST_F(EditPrimitivesTest, TheMainTextsFinalMarkStaysBeforeAnotherStory) {
    for (bool notes : {false, true}) {
        SCOPED_TRACE(notes);
        SetUp();
        Add("one{2}");
        Add("two{2}");
        if (notes) {
            TField* ref = nullptr;
            TField* body = Note(ref);
            doc->GetPar(0)->Content.Clear();
            doc->GetPar(0)->Classes.Clear();
            doctest::Append(*doc->GetPar(0), "o[" + H(ref) + "{16}]" + H(ref) + "ne{2}");
            Add("[" + H(body) + "{16} note{2}]" + H(body), stFootnotes);
        }
        RunUndoable([&] { doc->DeleteText(nullptr, Pos(1, 0), Pos(1, 4), dfFinalParRules); });
        EXPECT_EQ(notes ? 2 : 1, doc->StoryParCounts[stMain]);
        EXPECT_EQ(notes ? 1 : 0, doc->StoryParCounts[stFootnotes]);
        if (notes) EXPECT_EQ("{2}", Text(1));
    }
}

// Through the dispatcher: one "delete text" step, undone exactly.
TEST_F(EditPrimitivesTest, TheDispatcherDeletesText) {
    Add("one{2}");
    Add("two{2}");
    doc->SetStateFlag(sfHeadless, false);  // a scratch document keeps no undo
    const std::string before = Snapshot(*doc);
    TDocPosRec start = Pos(0, 1), end = Pos(1, 1);
    int32_t flags = 0;
    void* items[] = {nullptr, &start, &end, &flags};
    doc->ExecuteOperation(eoDeleteText, MakeOperationArgs(items));
    EXPECT_EQ(Texts()[0], "owo{2}");
    ASSERT_EQ(doc->UndoHistory().Index(), 0);
    EXPECT_EQ(doc->UndoHistory().Last()->NameIndex, onDeleteText);
    doc->Undo(false);
    EXPECT_EQ(before, Snapshot(*doc));
}

TEST_F(EditPrimitivesTest, RangeListIsDeletedLastFirst) {
    Add("abcdef{2}");
    Add("ghij{2}");
    TPooledFragment ranges;
    ranges->SetSingleRange(0, 1, 0, 2);
    TDocRangeRec second;
    SetDocRange(0, 4, 1, 1, second);
    ranges->Add(second);
    int32_t caret = -1;
    RunUndoable([&] {
        doc->DeleteText(ranges.get(), Pos(0, 0), Pos(0, 0), 0);
        caret = doc->GetPostActions().CaretPos.CharIndex;
    });
    EXPECT_EQ((std::vector<std::string>{"acdhij{2}"}), Texts());
    EXPECT_EQ(1, caret);
}

TEST_F(EditPrimitivesTest, DeletingANoteReferenceDeletesItsText) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept with the flag" : "deleted");
        SetUp();
        TField *first = nullptr, *second = nullptr;
        TField* firstBody = Note(first);
        TField* secondBody = Note(second);
        Add("a[" + H(first) + "{16}]" + H(first) + "b[" + H(second) + "{16}]" + H(second) + "c{2}");
        Add("[" + H(firstBody) + "{16}one]" + H(firstBody) + "{2}", stFootnotes);
        Add("[" + H(secondBody) + "{16}two]" + H(secondBody) + "{2}", stFootnotes);
        RunUndoable([&] { doc->DeleteText(nullptr, Pos(0, 0), Pos(0, 2), keep ? dfKeepNotes : 0); });
        EXPECT_EQ(keep ? 2 : 1, doc->StoryParCounts[stFootnotes]);
        EXPECT_EQ(keep, doc->Fields.Contains(firstBody));
        EXPECT_TRUE(doc->Fields.Contains(secondBody));
        EXPECT_EQ("b[" + H(second) + "{16}]" + H(second) + "c{2}", Texts()[0]);
        // The notes follow their references; a body kept without its reference goes after them.
        EXPECT_EQ("[" + H(secondBody) + "{16}two]" + H(secondBody) + "{2}", Text(1));
        if (keep) {
            EXPECT_EQ("[" + H(firstBody) + "{16}one]" + H(firstBody) + "{2}", Text(2));
        }
    }
}

TEST_F(EditPrimitivesTest, DeletingTheLastNoteReferenceDeletesTheLastNote) {
    TField *first = nullptr, *second = nullptr;
    TField* firstBody = Note(first);
    TField* secondBody = Note(second);
    Add("a[" + H(first) + "{16}]" + H(first) + "b[" + H(second) + "{16}]" + H(second) + "c{2}");
    Add("[" + H(firstBody) + "{16}one]" + H(firstBody) + "{2}", stFootnotes);
    Add("[" + H(secondBody) + "{16}two]" + H(secondBody) + "{2}", stFootnotes);
    RunUndoable([&] { doc->DeleteText(nullptr, Pos(0, 2), Pos(0, 4), 0); });
    EXPECT_EQ(1, doc->StoryParCounts[stFootnotes]);
    EXPECT_FALSE(doc->Fields.Contains(secondBody));
    EXPECT_EQ("[" + H(firstBody) + "{16}one]" + H(firstBody) + "{2}", Text(1));
}

// A note's mark ends after its last paragraph mark, as a header's does, so that typing at a note's end stays
// inside it. Deleting a reference takes its whole note, mark and all; the notes around it keep theirs, the one
// before a deleted last note ending after the story's final mark again; a story without notes keeps one empty
// paragraph.
TEST_F(EditPrimitivesTest, DeletedNotesGoWholeWhenTheirMarksEndAfterTheirParagraphMarks) {
    struct Case {
        const char* name;
        int32_t from, to;  // the main-text range deleted
        std::vector<std::string> notes;  // #1 the first note's mark, #2 the second's, #3 the third's
    };
    const Case cases[] = {
        {"the last note", 4, 6, {"[#1{16}one{2}]#1", "[#2{16}two{2}]#2"}},
        {"a middle note", 2, 4, {"[#1{16}one{2}]#1", "[#3{16}three{2}]#3"}},
        {"the first note", 0, 2, {"[#2{16}two{2}]#2", "[#3{16}three{2}]#3"}},
        {"all notes: the story keeps an empty paragraph", 0, 6, {"{2}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        TField *r1 = nullptr, *r2 = nullptr, *r3 = nullptr;
        TField* b1 = Note(r1);
        TField* b2 = Note(r2);
        TField* b3 = Note(r3);
        const auto ref = [&](TField* r) { return "[" + H(r) + "{16}]" + H(r); };
        Add("a" + ref(r1) + "b" + ref(r2) + "c" + ref(r3) + "d{2}");
        Add("[" + H(b1) + "{16}one{2}]" + H(b1), stFootnotes);
        Add("[" + H(b2) + "{16}two{2}]" + H(b2), stFootnotes);
        Add("[" + H(b3) + "{16}three{2}]" + H(b3), stFootnotes);
        RunUndoable([&] { doc->DeleteText(nullptr, Pos(0, c.from), Pos(0, c.to), 0); });
        ASSERT_EQ(static_cast<int32_t>(c.notes.size()), doc->StoryParCounts[stFootnotes]);
        for (size_t i = 0; i < c.notes.size(); ++i) {
            std::string expected = c.notes[i];
            const TField* bodies[] = {b1, b2, b3};
            for (int k = 0; k < 3; ++k) {
                const std::string key = "#" + std::to_string(k + 1);
                for (size_t at = expected.find(key); at != std::string::npos; at = expected.find(key, at))
                    expected.replace(at, key.size(), H(bodies[k]));
            }
            EXPECT_EQ(expected, Text(1 + static_cast<int32_t>(i)));
        }
        const int notesLeft = 3 - (c.to - c.from) / 2;
        EXPECT_EQ(2 * notesLeft, doc->Fields.Count()) << "the notes left and their references";
    }
}

// A range of the list that is not deleted leaves the caret where it was: the range before it is deleted whole,
// not cut at that caret.
TEST_F(EditPrimitivesTest, ARefusedRangeOfAListDoesNotCutTheRangeBeforeIt) {
    Add("one two{2}");
    Add("three{2}");
    AddTable();
    Add("after{2}");
    TPooledFragment ranges;
    ranges->SetSingleRange(0, 0, 0, 4);
    TDocRangeRec refused{};
    SetDocRange(1, 2, 3, 3, refused);  // from inside a paragraph into a table: not deleted
    ranges->Add(refused);
    RunUndoable([&] {
        doc->GetPostActions().CaretPos = Pos(0, 2);
        doc->DeleteText(ranges.get(), Pos(0, 0), Pos(0, 4), 0);
    });
    EXPECT_EQ("two{2}", Texts()[0]);
    EXPECT_EQ("three{2}", Texts()[1]);
}

// A reference that lost its character is an empty field: deleted with the text around it, it takes its note
// along; at the end of the range it stays, and so does its note.
TEST_F(EditPrimitivesTest, AnEmptyNoteReferenceDeletedWithTheTextTakesItsNote) {
    struct Case {
        int32_t from, to;
        bool deleted;
    };
    for (const Case& c : {Case{1, 3, true}, Case{0, 2, false}}) {
        SCOPED_TRACE(c.from);
        SetUp();
        TField* ref = nullptr;
        TField* body = Note(ref);
        Add("ab[" + H(ref) + "]" + H(ref) + "cd{2}");
        Add("[" + H(body) + "{16}one{2}]" + H(body), stFootnotes);
        RunUndoable([&] { doc->DeleteText(nullptr, Pos(0, c.from), Pos(0, c.to), 0); });
        EXPECT_EQ(!c.deleted, doc->Fields.Contains(ref));
        EXPECT_EQ(!c.deleted, doc->Fields.Contains(body));
        EXPECT_EQ(c.deleted ? "{2}" : "[" + H(body) + "{16}one{2}]" + H(body), Text(1));
    }
}

// A deleted note whose reference went is last in the story by the time its text goes; the note before it keeps
// all of its paragraphs, its mark ending after the last one's mark again, also when that paragraph is empty.
TEST_F(EditPrimitivesTest, TheNoteAfterADeletedNoteKeepsItsParagraphs) {
    TField *r1 = nullptr, *r2 = nullptr;
    TField* b1 = Note(r1);
    TField* b2 = Note(r2);
    Add("a[" + H(r1) + "{16}]" + H(r1) + "b[" + H(r2) + "{16}]" + H(r2) + "c{2}");
    Add("[" + H(b1) + "{16}one{2}]" + H(b1), stFootnotes);
    Add("[" + H(b2) + "two{2}", stFootnotes);
    Add("{2}]" + H(b2), stFootnotes);
    RunUndoable([&] { doc->DeleteText(nullptr, Pos(0, 0), Pos(0, 2), 0); });
    ASSERT_EQ(2, doc->StoryParCounts[stFootnotes]);
    EXPECT_EQ("[" + H(b2) + "two{2}", Text(1));
    EXPECT_EQ("{2}]" + H(b2), Text(2));
}

// The empty paragraph a notes story keeps when its last note goes belongs to no list: shown nowhere, it would
// count among the list's items.
TEST_F(EditPrimitivesTest, TheLastNotesEmptyParagraphLeavesItsList) {
    auto* list = new TAutoList;
    doc->AutoLists.Add(list);
    TParFormatRec listed = DefaultParFormat;
    listed.AutoList = static_cast<int32_t>(list->Handle());
    TField* ref = nullptr;
    TField* body = Note(ref);
    Add("a[" + H(ref) + "{16}]" + H(ref) + "b{2}", stMain, listed);
    Add("[" + H(body) + "{16}one{2}]" + H(body), stFootnotes, listed);
    RunUndoable([&] { doc->DeleteText(nullptr, Pos(0, 1), Pos(0, 2), 0); });
    ASSERT_EQ(1, doc->StoryParCounts[stFootnotes]);
    EXPECT_EQ("{2}", Text(1));
    EXPECT_EQ(0, doc->GetPar(1)->Format.AutoList);
    EXPECT_EQ(listed.AutoList, doc->GetPar(0)->Format.AutoList);
}

TEST_F(EditPrimitivesTest, DeletingASectionBreakHandsTheHeadersOn) {
    auto* first = new TSection(doc.get());
    first->SetDefaults();
    doc->Sections.Insert(0, first);
    TField* header = NewField(fkHeaderFooter);
    first->HeadersFooters[hfFirstHeader] = header;
    Add("one{sect:" + std::to_string(first->Handle()) + "}");
    Add("two{2}");
    doc->SetStateFlag(29, true);
    doc->RebuildSectionIndex();
    auto* last = static_cast<TSection*>(doc->Sections[1]);
    RunUndoable([&] { doc->DeleteText(nullptr, Pos(0, 2), Pos(1, 1), 0); });
    EXPECT_EQ(1, doc->Sections.Count());
    EXPECT_EQ(header, last->HeadersFooters[hfFirstHeader]);
    EXPECT_EQ((std::vector<std::string>{"onwo{2}"}), Texts());
}

TEST_F(EditPrimitivesTest, NoteOrderFollowsTheReferences) {
    TField *r1 = nullptr, *r2 = nullptr, *r3 = nullptr;
    TField* n1 = Note(r1);
    TField* n2 = Note(r2);
    TField* n3 = Note(r3);
    // The references read r2, r3, r1 (as after moving the first paragraph last); the notes stand n1, n2, n3.
    Add("[" + H(r2) + "{16}]" + H(r2) + "x[" + H(r3) + "{16}]" + H(r3) + "{2}");
    Add("[" + H(r1) + "{16}]" + H(r1) + "y{2}");
    Add("[" + H(n1) + "{16}one]" + H(n1) + "{2}", stFootnotes);
    Add("[" + H(n2) + "{16}two{2}", stFootnotes);
    Add("more]" + H(n2) + "{2}", stFootnotes);
    Add("[" + H(n3) + "{16}three]" + H(n3) + "{2}", stFootnotes);
    RunUndoable([&] { doc->FixNoteOrder(); });
    const std::vector<std::string> texts = Texts();
    EXPECT_NE(std::string::npos, texts[2].find("two"));
    EXPECT_NE(std::string::npos, texts[3].find("more"));
    EXPECT_NE(std::string::npos, texts[4].find("three"));
    EXPECT_NE(std::string::npos, texts[5].find("one"));
}

TEST(TextInputTableTest, MapsTheInputBytes) {
    const std::vector<std::pair<int, int>> mapped = {{9, 9},   {11, 7},   {12, 8},   {15, 6},   {16, 12},
                                                     {31, 15}, {160, 11}, {150, 14}, {151, 13}};
    int nonZero = 0;
    for (int b = 0; b < 256; ++b) nonZero += TextInputCode(static_cast<uint8_t>(b)) != 0;
    EXPECT_EQ(static_cast<int>(mapped.size()), nonZero);
    for (const auto& [byte, code] : mapped) EXPECT_EQ(code, TextInputCode(static_cast<uint8_t>(byte))) << byte;
}

}  // namespace

namespace {

// Cells of two paragraphs each: the later cell is emptied first, so the earlier cell's positions still hold.
TEST_F(EditPrimitivesTest, WholeCellsOfSeveralParagraphsAreEmptied) {
    AddTable("p{2}", "q{cell}");
    doc->GetPar(0)->Format.InTable = 1;
    Add("after{2}");
    TPar* r = new TPar(doc.get());
    doc->InsertPar(2, r, stMain);
    r->Format = Cell();
    doctest::Append(*r, "r{2}");
    TPar* s = new TPar(doc.get());
    doc->InsertPar(3, s, stMain);
    s->Format = Cell();
    doctest::Append(*s, "s{cell}");
    // p{2} q{cell} r{2} s{cell} {row} after{2}: two cells of two paragraphs
    ASSERT_EQ("q{cell}", Texts()[1]);
    doc->SetStateFlag(sfWholeCellDeletion, true);
    RunUndoable([&] { doc->DeleteText(nullptr, Pos(0, 0), Pos(3, 2), 0); });
    const std::vector<std::string> texts = Texts();
    ASSERT_EQ(4u, texts.size());
    EXPECT_EQ("{cell}", texts[0]);
    EXPECT_EQ("{cell}", texts[1]);
    EXPECT_EQ(0u, texts[2].rfind("{row:", 0));
}

// The story's last mark goes with the final-paragraph rules only where nothing keeps it.
TEST_F(EditPrimitivesTest, FinalMarkRules) {
    struct TCase {
        const char* name;
        int32_t s, sc, flags, parCount;
    } const cases[] = {
        {"without the rules the mark stays", 1, 0, 0, 2},
        {"with them it goes", 1, 0, dfFinalParRules, 1},
        {"from inside a paragraph it stays", 0, 2, dfFinalParRules, 1},
        {"from the story start it stays", 0, 0, dfFinalParRules, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Add("one{2}");
        Add("two{2}");
        RunUndoable([&] { doc->DeleteText(nullptr, Pos(c.s, c.sc), Pos(2, 0), c.flags); });
        EXPECT_EQ(c.parCount, doc->GetParCount());
        const std::string last = Texts().back();
        EXPECT_EQ('}', last.back());
    }
}

}  // namespace


namespace {

// "see [example.com] now": typing into or deleting from a link that shows its address changes the address; a link
// showing other text keeps its own.
TEST_F(EditPrimitivesTest, HyperlinksShowingTheirAddressFollowTheirText) {
    struct TCase {
        const char* name;
        bool showsAddress;
        bool insert;
        std::wstring expected;
    } const cases[] = {
        {"typed into", true, true, L"exXample.com"},
        {"deleted from", true, false, L"exmple.com"},
        {"other text stays", false, true, L""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        TField* link = NewField(fkField, ftHyperlink);
        link->Instruction = BuildHyperlinkInstr(c.showsAddress ? L"example.com" : L"other.org", L"", L"");
        const std::wstring original = link->Instruction;
        Add("see [" + H(link) + "example.com]" + H(link) + " now{2}");
        RunUndoable([&] {
            if (c.insert)
                Insert(Bytes("X"), Pos(0, 6), 0);
            else
                doc->DeleteText(nullptr, Pos(0, 6), Pos(0, 7), 0);
        });
        EXPECT_EQ(c.showsAddress ? BuildHyperlinkInstr(c.expected, L"", L"") : original, link->Instruction);
    }
}

}  // namespace

namespace {

// The following section has a first-page header of its own: the removed section's header story goes.
TEST_F(EditPrimitivesTest, RemovedSectionTakesItsHeaderStoryAlong) {
    auto* first = new TSection(doc.get());
    first->SetDefaults();
    doc->Sections.Insert(0, first);
    auto* last = static_cast<TSection*>(doc->Sections[1]);
    TField* own = NewField(fkHeaderFooter);
    TField* kept = NewField(fkHeaderFooter);
    first->HeadersFooters[hfFirstHeader] = own;
    last->HeadersFooters[hfFirstHeader] = kept;
    Add("one{sect:" + std::to_string(first->Handle()) + "}");
    Add("two{2}");
    Add("[" + H(own) + "first header]" + H(own) + "{2}", stHeadersFooters);
    Add("[" + H(kept) + "second header]" + H(kept) + "{2}", stHeadersFooters);
    doc->SetStateFlag(29, true);
    doc->RebuildSectionIndex();
    RunUndoable([&] { doc->DeleteText(nullptr, Pos(0, 2), Pos(1, 1), 0); });
    EXPECT_EQ(1, doc->Sections.Count());
    EXPECT_EQ(kept, last->HeadersFooters[hfFirstHeader]);
    EXPECT_EQ(1, doc->StoryParCounts[stHeadersFooters]);
    EXPECT_FALSE(doc->Fields.Contains(own));
    EXPECT_EQ("[" + H(kept) + "second header]" + H(kept) + "{2}", Text(doc->GetParCount() - 1));
}

}  // namespace

namespace {

// Deleting from the first section to the end leaves the last section, which takes the first one's settings.
TEST_F(EditPrimitivesTest, DeletingToTheEndKeepsTheFirstSectionsSettings) {
    auto* first = new TSection(doc.get());
    first->SetDefaults();
    first->PageParams.LeftMargin = 2000;
    doc->Sections.Insert(0, first);
    Add("one{sect:" + std::to_string(first->Handle()) + "}");
    Add("two{2}");
    doc->SetStateFlag(29, true);
    doc->RebuildSectionIndex();
    auto* last = static_cast<TSection*>(doc->Sections[1]);
    RunUndoable([&] { doc->DeleteText(nullptr, Pos(0, 1), Pos(2, 0), 0); });
    ASSERT_EQ(1, doc->Sections.Count());
    EXPECT_EQ(2000, last->PageParams.LeftMargin);
    EXPECT_EQ((std::vector<std::string>{"o{2}"}), Texts());
}

}  // namespace

namespace {

// Paragraphs 1 and 2 hidden under a collapsed heading: an insertion ending there leaves the caret before them.
TEST_F(EditPrimitivesTest, InsertionEndingUnderACollapsedHeadingPutsTheCaretBeforeIt) {
    TModelLayoutServices services = Answers<TModelLayoutServices>();
    services.collapsedSpanOfPar = [](TDoc&, int32_t par, int32_t& first, int32_t& last) {
        first = 1;
        last = 2;
        return par >= 1 && par <= 2;
    };
    TSeamScope<TModelLayoutServices> scope(services);
    Add("xy{2}");
    Add("hidden{2}");
    TDocPosRec caret{};
    RunUndoable([&] {
        Insert(Bytes("a\rb"), Pos(0, 1), 0);
        caret = doc->GetPostActions().CaretPos;
    });
    EXPECT_EQ(0, caret.ParIndex);
    EXPECT_EQ(2, caret.CharIndex);
}

}  // namespace

namespace {

std::vector<TDocRangeRec> repairedTables;

// A deletion from before a table into it hands the table to the repair once the deletion is done.
TEST_F(EditPrimitivesTest, TableTouchedAcrossItsBoundaryIsRepairedAfterwards) {
    TEditPrimitiveServices services;
    services.normalizeTable = [](TDoc&, const TDocRangeRec& table) { repairedTables.push_back(table); };
    TSeamScope<TEditPrimitiveServices> scope(services);
    repairedTables.clear();
    Add("one{2}");
    Add("two{2}");
    AddTable();
    Add("after{2}");
    RunUndoable([&] { doc->DeleteText(nullptr, Pos(1, 0), Pos(2, 1), 0); });
    EXPECT_EQ("b{cell}", Texts()[1]);
    ASSERT_FALSE(repairedTables.empty());
    EXPECT_EQ(1, repairedTables[0].StartPos.ParIndex);
    EXPECT_EQ(3, repairedTables[0].EndPos.ParIndex);
}

}  // namespace

namespace {

// Marks of bookmarks that reach out of a deleted range, or stand empty at its edge, stay in the document.
TEST_F(EditPrimitivesTest, BookmarksAtTheEdgesOfADeletionSurviveIt) {
    struct Case {
        const char* name;
        const char* before;  // A: the bookmark
        int32_t from, to;
        const char* after;
    };
    const Case cases[] = {
        {"an empty bookmark at the start", "ab[A]Acd{2}", 2, 3, "ab[A]Ad{2}"},
        {"an empty bookmark at the end", "ab[A]Acd{2}", 1, 2, "a[A]Acd{2}"},
        {"only the start inside", "ab[Acd]Aef{2}", 1, 3, "a[Ad]Aef{2}"},
        {"only the end inside", "ab[Acd]Aef{2}", 3, 5, "ab[Ac]Af{2}"},
        {"wholly inside: the bookmark goes", "ab[Acd]Aef{2}", 1, 5, "af{2}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        TField* bookmark = NewField(fkBookmark);
        auto fill = [&](const std::string& text) { return WithMarks(text, bookmark); };
        Add(fill(c.before));
        RunUndoable([&] { doc->DeleteText(nullptr, Pos(0, c.from), Pos(0, c.to), 0); });
        EXPECT_EQ(fill(c.after), Texts()[0]);
    }
}

}  // namespace
