// Note insertion and conversion through the dispatcher: the reference mark, the note text with its number mark
// and style, the caret after the mark, the note order, the SYMBOL field of a symbol mark; each one undo step that
// undo and redo pass exactly, and the document's structure intact.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FormatTestSupport.h"
#include "RandomCommandsSupport.h"
#include "document/fonts/FontManager.h"
#include "document/styles/Style.h"
#include "document/styles/StyleList.h"
#include "editing/notes/NoteCommands.h"
#include "editing/undo/UndoHistory.h"

namespace {

class NoteCommandsTest : public formattest::FormatFixture {
protected:
    void SetUp() override {
        FormatFixture::SetUp();
        doc->GetStyles();  // made on first use: the snapshots compare the list from the start
    }
    bool Insert(const TInsertNote_Options& options) {
        const int32_t steps = doc->UndoHistory().Count();
        void* const items[] = {const_cast<TInsertNote_Options*>(&options)};
        const bool recorded = Run(eoInsertNote, items);
        EXPECT_EQ(steps + (recorded ? 1 : 0), doc->UndoHistory().Count());
        EXPECT_EQ("", mixeddoc::BrokenStructure(*doc));
        return recorded;
    }
    bool Convert(TList& notes) {
        void* const items[] = {&notes};
        const bool recorded = Run(eoConvertNotes, items);
        EXPECT_EQ("", mixeddoc::BrokenStructure(*doc));
        return recorded;
    }
    TField* BodyOfPar(int32_t par) {
        TDocPosRec pos;
        SetDocPos(par, 0, pos);
        return doc->GetFieldAt(pos, nullptr, nullptr, 255, fkNoteBody);
    }
    // The main text of the paragraph with every mark left out.
    std::string Plain(int32_t par) {
        std::string out;
        for (char c : Text(par)) out += c;
        return out;
    }
    int32_t StyleOf(int32_t par) { return doc->GetPar(par)->Format.StyleIndex; }
};

TEST_F(NoteCommandsTest, AnAutomaticFootnoteGoesInWithItsNumberAndTheCaretAfterIt) {
    Add("Some text{2}");
    Caret(0, 4);
    TInsertNote_Options options;
    EXPECT_TRUE(Insert(options));
    ASSERT_EQ(1, doc->StoryParCounts[stFootnotes]);
    TField* body = BodyOfPar(1);
    ASSERT_NE(nullptr, body);
    ASSERT_NE(nullptr, body->Partner);
    EXPECT_EQ(1, body->Partner->Flags) << "numbered automatically";
    EXPECT_EQ(0, body->Endnote);
    const std::string ref = std::to_string(body->Partner->Handle());
    EXPECT_NE(std::string::npos, Text(0).find("Some[" + ref)) << Text(0);
    EXPECT_NE(std::string::npos, Text(0).find("{16}]" + ref)) << Text(0);
    EXPECT_EQ(doc->GetStyles().IndexOfId(bsFootnoteText), StyleOf(1));
    EXPECT_EQ(1, doc->CaretPos.ParIndex);
    EXPECT_EQ(2, doc->CaretPos.CharIndex) << "after the mark and the space";
    EXPECT_EQ(3, doc->GetParLength(1)) << "the mark, a space and the paragraph end";
}

TEST_F(NoteCommandsTest, ACustomMarkOfTwoCharactersPutsTheCaretAtThree) {
    Add("Text{2}");
    Caret(0, 2);
    TInsertNote_Options options;
    options.CustomMark = L"*\x2020";
    options.NoteKind = 2;
    EXPECT_TRUE(Insert(options));
    ASSERT_EQ(1, doc->StoryParCounts[stEndnotes]);
    TField* body = BodyOfPar(1);
    ASSERT_NE(nullptr, body);
    EXPECT_EQ(1, body->Endnote);
    EXPECT_EQ(0, body->Partner->Flags);
    EXPECT_EQ(3, doc->CaretPos.CharIndex);
    EXPECT_NE(std::string::npos, Text(1).find("*{U+2020}")) << Text(1);
    EXPECT_EQ(doc->GetStyles().IndexOfId(bsEndnoteText), StyleOf(1));
}

TEST_F(NoteCommandsTest, ASelectionIsReplacedByTheReference) {
    Add("keep gone keep{2}");
    Select(0, 5, 0, 10);
    TInsertNote_Options options;
    EXPECT_TRUE(Insert(options));
    const std::string text = Text(0);
    EXPECT_EQ(std::string::npos, text.find("gone")) << text;
    EXPECT_EQ(0u, text.find("keep ["));
}

TEST_F(NoteCommandsTest, ASymbolMarkIsASymbolFieldAtBothEnds) {
    Add("Text{2}");
    Caret(0, 4);
    TInsertNote_Options options;
    options.CustomMark = L"\x00B7";
    options.SymbolFont = L"Symbol";
    EXPECT_TRUE(Insert(options));
    int symbols = 0;
    for (int i = 0; i < doc->Fields.Count(); ++i) {
        const auto* field = static_cast<const TField*>(doc->Fields[i]);
        if (field->Kind != fkField) continue;
        EXPECT_EQ(ftSymbol, field->Type);
        EXPECT_EQ(L"SYMBOL 183 \\f \"Symbol\"", field->Instruction);
        ++symbols;
    }
    EXPECT_EQ(2, symbols);
    EXPECT_EQ(2, doc->CaretPos.CharIndex);
}

// A symbol font named in a script the ANSI code page lacks: both fields and the reference mark keep the whole name.
TEST_F(NoteCommandsTest, ASymbolMarkKeepsItsFontsExactName) {
    const std::wstring font = L"\xFF2D\xFF33 \x660E\x671D";
    Add("Text{2}");
    Caret(0, 4);
    TInsertNote_Options options;
    options.CustomMark = L"\x2605";
    options.SymbolFont = font;
    EXPECT_TRUE(Insert(options));
    int symbols = 0;
    for (int i = 0; i < doc->Fields.Count(); ++i) {
        const auto* field = static_cast<const TField*>(doc->Fields[i]);
        if (field->Kind != fkField) continue;
        EXPECT_EQ(L"SYMBOL 9733 \\f \"" + font + L"\" \\u", field->Instruction);
        ++symbols;
    }
    EXPECT_EQ(2, symbols);
    TCharFormatRec mark;
    doc->GetPar(0)->GetFormatOfChar(4, mark);
    EXPECT_EQ(font, FontManager().GetFontEntryNameW(mark[cpFont])) << "the reference mark";
}

TEST_F(NoteCommandsTest, NotesStayInTheOrderOfTheirReferences) {
    Add("first second{2}");
    TInsertNote_Options options;
    options.CustomMark = L"b";
    Caret(0, 12);
    EXPECT_TRUE(Insert(options));
    options.CustomMark = L"a";
    Caret(0, 5);
    EXPECT_TRUE(Insert(options));
    ASSERT_EQ(2, doc->StoryParCounts[stFootnotes]);
    EXPECT_NE(std::string::npos, Text(1).find("a")) << Text(1);
    EXPECT_NE(std::string::npos, Text(2).find("b")) << Text(2);
    EXPECT_EQ(1, doc->CaretPos.ParIndex) << "the caret is in the new note where it went";
}

TEST_F(NoteCommandsTest, ConvertingTwoFootnotesMovesThemToTheEndnotesInReferenceOrder) {
    Add("one two three{2}");
    TInsertNote_Options options;
    options.CustomMark = L"x";
    Caret(0, 3);
    EXPECT_TRUE(Insert(options));
    options.CustomMark = L"y";
    Caret(0, 9);
    EXPECT_TRUE(Insert(options));
    options.NoteKind = 2;
    options.CustomMark = L"z";
    Caret(0, 15);
    EXPECT_TRUE(Insert(options));

    ASSERT_EQ(2, doc->StoryParCounts[stFootnotes]);
    ASSERT_EQ(1, doc->StoryParCounts[stEndnotes]);
    TList notes;
    notes.Add(BodyOfPar(2));  // listed out of order
    notes.Add(BodyOfPar(1));
    const int32_t steps = doc->UndoHistory().Count();
    EXPECT_TRUE(Convert(notes));
    EXPECT_EQ(steps + 1, doc->UndoHistory().Count());
    EXPECT_EQ(0, doc->StoryParCounts[stFootnotes]);
    ASSERT_EQ(3, doc->StoryParCounts[stEndnotes]);
    const int32_t endnoteStyle = doc->GetStyles().IndexOfId(bsEndnoteText);
    const char* marks[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        TField* body = BodyOfPar(1 + i);
        ASSERT_NE(nullptr, body) << i;
        EXPECT_EQ(1, body->Endnote) << i;
        EXPECT_NE(std::string::npos, Text(1 + i).find(marks[i])) << Text(1 + i);
        EXPECT_EQ(endnoteStyle, StyleOf(1 + i)) << i;
    }
    EXPECT_EQ(2, doc->CaretPos.ParIndex) << "the start of the first listed note, y";
}

// A story whose last note went keeps an empty paragraph; a note put there (inserted or converted) takes its place.
TEST_F(NoteCommandsTest, AStoryLeftEmptyTakesTheNextNoteWithoutAStrayParagraph) {
    Add("text{2}");
    TField* bookmark = NewField(fkBookmark);  // left behind by the note that went
    Add("[" + H(bookmark) + "]" + H(bookmark) + "{2}", stFootnotes);
    Add("{2}", stEndnotes);
    TField* header = NewField(fkHeaderFooter);
    Add("[" + H(header) + "Top{2}]" + H(header), stHeadersFooters);  // its opening mark must stay its own
    Caret(0, 2);
    TInsertNote_Options options;
    EXPECT_TRUE(Insert(options));
    EXPECT_EQ(1, doc->StoryParCounts[stFootnotes]);
    TList notes;
    notes.Add(BodyOfPar(1));
    EXPECT_TRUE(Convert(notes));
    EXPECT_EQ(0, doc->StoryParCounts[stFootnotes]);
    EXPECT_EQ(1, doc->StoryParCounts[stEndnotes]);
    ASSERT_NE(nullptr, BodyOfPar(1));
    EXPECT_EQ(1, BodyOfPar(1)->Endnote);
    notes.Clear();
    notes.Add(BodyOfPar(1));
    EXPECT_TRUE(Convert(notes));
    EXPECT_EQ(1, doc->StoryParCounts[stFootnotes]);
    EXPECT_EQ(0, doc->StoryParCounts[stEndnotes]);
}

TEST_F(NoteCommandsTest, AtARowEndTheReferenceGoesWhereTypingWould) {
    AddRow({"a", "b"}, {1440, 2880});
    Add("after{2}");
    Caret(2, 0);  // the row-end paragraph
    TInsertNote_Options options;
    options.CustomMark = L"*";
    EXPECT_TRUE(Insert(options));
    EXPECT_EQ(1, doc->GetParLength(2)) << "the row end stays alone";
    EXPECT_NE(std::string::npos, Text(3).find("*")) << Text(3);
}

// A selected whole cell is emptied and the reference goes into it; its cell end stays, as typing over it keeps it.
TEST_F(NoteCommandsTest, OverAWholeCellTheCellEndStays) {
    AddRow({"abc", "def"}, {1440, 2880});
    Add("after{2}");
    Select(0, 0, 0, 4);  // the first cell with its cell end
    TInsertNote_Options options;
    options.CustomMark = L"*";
    EXPECT_TRUE(Insert(options));
    EXPECT_EQ(std::string::npos, Text(0).find("abc")) << Text(0);
    EXPECT_NE(std::string::npos, Text(0).find("*")) << Text(0);
    EXPECT_EQ("def{4}", doctest::Classes(*doc->GetPar(1)));
    EXPECT_TRUE(doc->IsRowEndPar(2));
}

// Every paragraph's content stream as it stands (not normalised), record by record, each run of property records
// in property order, whose order carries no meaning; and the story sizes.
std::string RawImage(TDoc& doc) {
    std::string out;
    for (int i = 0; i < kStoryCount; ++i) out += std::to_string(doc.StoryParCounts[i]) + ",";
    for (int32_t i = 0; i < doc.GetParCount(); ++i) out += "|" + undotest::CanonicalDump(*doc.GetPar(i));
    return out;
}

TEST_F(NoteCommandsTest, InsertionAndConversionUndoByteForByte) {
    Add("one <2=1>two<2=0> three{2}");
    TField* existing = NewField(fkNoteReference);
    TField* existingBody = NewField(fkNoteBody);
    existing->Partner = existingBody;
    existingBody->Partner = existing;
    Add("four[" + H(existing) + "{16}]" + H(existing) + " five{2}");
    Add("[" + H(existingBody) + "{16} old note{2}]" + H(existingBody), stFootnotes);
    const std::string before = RawImage(*doc);
    Caret(0, 4);
    TInsertNote_Options options;
    void* const insert[] = {&options};
    doc->ExecuteOperation(eoInsertNote, MakeOperationArgs(insert));
    const std::string inserted = RawImage(*doc);
    ASSERT_NE(before, inserted);
    TList notes;
    notes.Add(existingBody);
    notes.Add(BodyOfPar(2));
    void* const convert[] = {&notes};
    doc->ExecuteOperation(eoConvertNotes, MakeOperationArgs(convert));
    const std::string converted = RawImage(*doc);
    ASSERT_EQ(2, doc->StoryParCounts[stEndnotes]);
    doc->Undo(true);
    EXPECT_EQ(inserted, RawImage(*doc)) << "undoing the conversion";
    doc->Undo(true);
    EXPECT_EQ(before, RawImage(*doc)) << "undoing the insertion";
    doc->Redo();
    EXPECT_EQ(inserted, RawImage(*doc)) << "redoing the insertion";
    doc->Redo();
    EXPECT_EQ(converted, RawImage(*doc)) << "redoing the conversion";
}

TEST_F(NoteCommandsTest, NoReferenceOutsideTheMainText) {
    Add("text{2}");
    TField* header = NewField(fkHeaderFooter);
    Add("[" + H(header) + "Top{2}]" + H(header), stHeadersFooters);
    Caret(1, 1);
    TInsertNote_Options options;
    EXPECT_FALSE(Insert(options));
    TList none;
    EXPECT_FALSE(Convert(none));
}

// The text after a new reference keeps its own format, also where the format at the position (the typing
// format after a field's end) differs from it; undo gives the paragraph back byte for byte (checked in Insert).
TEST_F(NoteCommandsTest, TheTextAfterAReferenceKeepsItsFormat) {
    struct Case {
        const char* name;
        std::string after;  // what follows the existing reference
        int32_t at;         // the caret
        int32_t checked;    // a character after the new reference, counted before it went in
    };
    const std::vector<Case> cases = {
        {"after a reference's end", "{9}<6=0>z{2}", 5, 5},
        {"inside its result's format", "{9}<6=0>z{2}", 6, 6},
        {"at the paragraph end", "{2}", 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        TField* ref = NewField(fkNoteReference);
        TField* body = NewField(fkNoteBody);
        ref->Partner = body;
        body->Partner = ref;
        Add("i<17=1>{9}XE[" + H(ref) + "<6=1><17=0>*]" + H(ref) + c.after);
        Add("[" + H(body) + "{16} old note{2}]" + H(body), stFootnotes);
        TCharFormatRec before;
        doc->GetPar(0)->GetFormatOfChar(c.checked, before);
        Caret(0, c.at);
        TInsertNote_Options options;
        options.CustomMark = L"*";
        options.NoteKind = 2;
        EXPECT_TRUE(Insert(options));
        TCharFormatRec now;
        doc->GetPar(0)->GetFormatOfChar(c.checked + 1, now);
        EXPECT_EQ(before[cpVertPos], now[cpVertPos]) << Text(0);
        EXPECT_EQ(before[cpUnderline], now[cpUnderline]) << Text(0);
    }
}

}  // namespace
