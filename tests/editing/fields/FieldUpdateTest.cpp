// Field results computed and replaced by code 41: in place or through the range replacement, nothing recorded
// for a current result, results cut and defaulted, page references above and below, and the fields the
// property and insertion commands update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/RandomCommandsSupport.h"
#include "editing/UndoTestSupport.h"
#include "document/fields/FieldIndex.h"
#include "document/tables/TableRow.h"
#include "editing/DispatchFlags.h"
#include "editing/EditOperationCodes.h"
#include "editing/OperationArgs.h"
#include "editing/fields/FieldUpdate.h"
#include "editing/undo/ParRecords.h"
#include "editing/undo/UndoHistory.h"
#include "layout/pagination/Pagination.h"

using undotest::Snapshot;

namespace {

// Checks how results are computed and written back, judging an update by the new text, the number
// and kind of undo steps, and snapshots of the document. A typical test creates fields, adds text
// holding their handles, marks the fields dirty, sets what the result is drawn from and calls
// Update, which sends the whole document's range and a set of types to the command.
// LastStepInPlace then looks into the newest step to tell an overwrite from a range replacement.
// Other tests use the property, insertion and field-properties commands, which update fields on
// their own, and some follow the caret and selection through them.
class FieldUpdateTest : public undotest::UndoFixture {
protected:
    void SetUp() override {
        UndoFixture::SetUp();
        doc->SetStateFlag(dsfKeepsNoUndo, false);
    }
    // The type number and the instruction are set separately and nothing here compares them, so
    // the caller must pass a pair that belongs together.
    TField* Field(uint8_t type, const std::wstring& instruction) {
        TField* f = NewField(fkField, type);
        f->Instruction = instruction;
        return f;
    }
    void Update(const TFieldTypeSet& types) {
        const int32_t last = doc->GetParCount() - 1;
        TDocRangeRec all{};
        SetDocRange(0, 0, last, doc->GetPar(last)->GetCharCount(), all);
        // The argument slots are plain void pointers, so the const set is copied before its
        // address is taken.
        TFieldTypeSet t = types;
        void* const items[] = {nullptr, &all, &t};
        doc->ExecuteOperation(eoUpdateFields, MakeOperationArgs(items));
    }
    std::wstring Result(TField* f) {
        TDocRangeRec r;
        std::wstring text;
        if (doc->GetFieldRange(f, r)) doc->GetRangeTextW(r, 0, text);
        return text;
    }
    // Needs at least one step in the history, which is why callers assert the count first. A
    // single fast replacement record among the step's records is enough for true.
    bool LastStepInPlace() {
        auto* op = doc->UndoHistory().Last();
        for (int i = 0; i < op->Count(); ++i)
            if (dynamic_cast<TFastReplaceTextOperation*>(op->Record(i))) return true;
        return false;
    }
};

TEST_F(FieldUpdateTest, ResultsAreReplacedInPlaceOnlyWhenLengthAndPlainCharactersStay) {
    struct Case {
        const char* name;
        std::string old;
        std::wstring title;
        std::wstring expected;
        bool recorded;
        bool inPlace;
    };
    // In place requires equal length and only letters or digits on both sides. "10" to "11" meets
    // this, "9" to "10" grows from one character to two, and "a-b" to "a+b" keeps three characters
    // but has signs among them. Longer results are cut, so 300 letters leave 256, and an empty
    // title is shown as "(None)".
    const Case cases[] = {
        {"10 to 11: same length, digits", "10", L"11", L"11", true, true},
        {"9 to 10: another length", "9", L"10", L"10", true, false},
        {"same length but not letters or digits", "a-b", L"a+b", L"a+b", true, false},
        {"unchanged: nothing recorded", "Same", L"Same", L"Same", false, false},
        {"cut at the first carriage return", "x", L"one\rtwo", L"one", true, false},
        {"empty shows (None)", "x", L"", L"(None)", true, false},
        {"cut at 256 characters", "x", std::wstring(300, L'w'), std::wstring(256, L'w'), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        TField* f = Field(15, L"TITLE");
        Add("Title: [" + H(f) + "<2=0>" + c.old + "]" + H(f) + " end{2}");  // the record ends the handle
        doc->MarkFieldsDirty();
        // Setting the property directly adds nothing to the history, so the count below covers the
        // update alone.
        doc->DocProps.Title = c.title;
        const std::string before = Snapshot(*doc);
        Update(UpdatableFieldTypes());
        EXPECT_EQ(c.expected, Result(f)) << Text(0);
        // Fatal on a mismatch, because LastStepInPlace below reads the last step and there must be
        // one.
        ASSERT_EQ(c.recorded ? 1 : 0, doc->UndoHistory().Count());
        if (!c.recorded) continue;
        EXPECT_EQ(c.inPlace, LastStepInPlace());
        doc->Undo(true);
        EXPECT_EQ(before, Snapshot(*doc));
        doc->Redo();
        EXPECT_EQ(c.expected, Result(f));
    }
}

TEST_F(FieldUpdateTest, ADateKeepingItsLengthIsOverwrittenInPlace) {
    struct Case {
        std::string old;
        bool inPlace;
    };
    for (const Case& c : {Case{"0000", true}, Case{"1", false}}) {
        SCOPED_TRACE(c.old);
        SetUp();
        TField* f = Field(31, L"DATE \\@ \"yyyy\"");
        // The old text starts with a digit and would run on from the handle, so the <2=0> record
        // separates them. Handle 7 followed directly by 0000 would read as 70000.
        Add("[" + H(f) + "<2=0>" + c.old + "]" + H(f) + "{2}");
        doc->MarkFieldsDirty();
        Update(UpdatableFieldTypes());
        // The year itself depends on the clock, so only its four digits are counted. They
        // overwrite "0000" in place, but not the single "1".
        EXPECT_EQ(4u, Result(f).size());
        ASSERT_EQ(1, doc->UndoHistory().Count());
        EXPECT_EQ(c.inPlace, LastStepInPlace());
    }
}

TEST_F(FieldUpdateTest, OnlyTheOuterOfNestedResultsIsReplaced) {
    TField* outer = Field(17, L"AUTHOR");
    TField* inner = Field(15, L"TITLE");
    // The inner field lies within the outer one's result "a t b". Replacing that with "Ann" takes
    // the inner text away, so "Changed" must not turn up anywhere in it.
    Add("[" + H(outer) + "a [" + H(inner) + "t]" + H(inner) + " b]" + H(outer) + "{2}");
    doc->MarkFieldsDirty();
    doc->DocProps.Author = L"Ann";
    doc->DocProps.Title = L"Changed";
    Update(UpdatableFieldTypes());
    EXPECT_EQ(L"Ann", Result(outer));
}

TEST_F(FieldUpdateTest, FileSizeDividesByItsSwitch) {
    struct Case {
        std::wstring instruction;
        std::wstring expected;
    };
    // The loaded size is 3145728 bytes. Dividing by 1024 for \k gives 3072, and dividing by
    // 1048576 for \m gives 3.
    for (const Case& c : {Case{L"FILESIZE", L"3145728"}, Case{L"FILESIZE \\k", L"3072"}, Case{L"FILESIZE \\m", L"3"}}) {
        SCOPED_TRACE(std::string(c.instruction.begin(), c.instruction.end()));
        SetUp();
        TField* f = Field(69, c.instruction);
        Add("[" + H(f) + "<2=0>0]" + H(f) + "{2}");
        doc->MarkFieldsDirty();
        doc->LoadedFileSize = 3 * 1048576;
        Update(UpdatableFieldTypes());
        EXPECT_EQ(c.expected, Result(f));
    }
}

TEST_F(FieldUpdateTest, APageReferenceOnOneLineSaysAboveOrBelow) {
    TField* early = NewField(fkBookmark);
    early->Instruction = L"Early";
    TField* late = NewField(fkBookmark);
    late->Instruction = L"Late";
    TField* toEarly = Field(37, L"PAGEREF Early \\p");
    TField* toLate = Field(37, L"PAGEREF Late \\p");
    TField* plain = Field(37, L"PAGEREF Late");
    TField* missing = Field(37, L"PAGEREF Nowhere");
    // The order on the line decides the answers: "Early" comes before both \p references and
    // "Late" after them. The reference to a bookmark that does not exist starts out as "x", so its
    // "?" can only come from the update.
    Add("a[" + H(early) + "b]" + H(early) + " [" + H(toEarly) + "?]" + H(toEarly) + " [" + H(toLate) + "?]" +
        H(toLate) + " c[" + H(late) + "d]" + H(late) + " [" + H(plain) + "?]" + H(plain) + " [" + H(missing) +
        "x]" + H(missing) + "{2}");
    doc->MarkFieldsDirty();
    Update(UpdatableFieldTypes());
    EXPECT_EQ(L"above", Result(toEarly));
    EXPECT_EQ(L"below", Result(toLate));
    EXPECT_EQ(L"1", Result(plain));
    EXPECT_EQ(L"?", Result(missing));
}

TEST_F(FieldUpdateTest, ChangingThePropertiesUpdatesTheirFieldsInTheSameStep) {
    TField* f = Field(17, L"AUTHOR");
    Add("By [" + H(f) + "old]" + H(f) + "{2}");
    doc->MarkFieldsDirty();
    const std::string before = Snapshot(*doc);
    // A changed copy goes to the command, so the document's own properties still hold the old
    // author when the command compares or records them.
    TDocProps props = doc->DocProps;
    props.Author = L"Bea";
    void* const items[] = {&props};
    doc->ExecuteOperation(eoDocProperties, MakeOperationArgs(items));
    EXPECT_EQ(L"Bea", Result(f));
    // One entry covers both the property and the field's new result, so a single undo must restore
    // the snapshot.
    ASSERT_EQ(1, doc->UndoHistory().Count());
    doc->Undo(true);
    EXPECT_EQ(before, Snapshot(*doc));
}

// The command's end puts the caret where the command says; one that said nothing left it wherever an earlier
// command had, once in a notes story's leftover paragraph, where the next insertion made a note-less paragraph.
TEST_F(FieldUpdateTest, ChangingThePropertiesLeavesTheCaretAndSelectionWhereTheyWere) {
    struct Case {
        const char* name;
        bool withField;
        TDocPosRec caret;
        TDocRangeRec selected;  // empty: none
        TDocPosRec caretAfter;
    };
    // In the last row the line "By old x" ends at 8, where the caret stands. "Beatrice" is five
    // characters longer than "old", so the caret moves to 13.
    const Case cases[] = {
        {"caret in a later paragraph", false, {1, 1, 0}, {}, {1, 1, 0}},
        {"a selection, caret at its start", false, {0, 1, 0}, {{0, 1, 0}, {0, 2, 0}}, {0, 1, 0}},
        {"after a property field that grows", true, {0, 8, 0}, {}, {0, 13, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Created in every row but placed in the text only when withField is set. The other rows
        // change properties that no field in the text shows.
        TField* f = Field(17, L"AUTHOR");
        if (c.withField) {
            Add("By [" + H(f) + "old]" + H(f) + " x{2}");
            doc->MarkFieldsDirty();
        } else {
            Add("ab{2}");
        }
        Add("cd{2}");
        const bool selection = !IsDocRangeEmpty(c.selected);
        if (selection)
            doc->Select(c.selected.StartPos.ParIndex, c.selected.StartPos.CharIndex, c.selected.EndPos.ParIndex,
                        c.selected.EndPos.CharIndex);
        // Set after the selection, so that the row's own caret position is the one that counts.
        doc->CaretPos = c.caret;
        // What the last command left for its end: somewhere else.
        SetDocPos(1, 2, doc->GetPostActions().CaretPos);
        TDocProps props = doc->DocProps;
        props.Author = L"Beatrice";
        props.Title = L"Changed";
        void* const items[] = {&props};
        doc->ExecuteOperation(eoDocProperties, MakeOperationArgs(items));
        ASSERT_EQ(1, doc->UndoHistory().Count());
        EXPECT_EQ(c.caretAfter.ParIndex, doc->CaretPos.ParIndex);
        EXPECT_EQ(c.caretAfter.CharIndex, doc->CaretPos.CharIndex);
        // Fatal on a mismatch, since the next line reads the first selected range.
        ASSERT_EQ(selection, doc->HasSelection());
        if (selection) EXPECT_TRUE(DocRangesEqual(c.selected, *doc->Selection->GetRange(0)));
    }
}

TEST_F(FieldUpdateTest, InsertingAFieldTypesItsPlaceholderAndUndoesWithItsUpdateAsOne) {
    struct Case {
        uint8_t type;
        std::wstring instruction;
        std::string placeholder;
    };
    for (const Case& c : {Case{27, L"NUMWORDS", "a"}, Case{15, L"TITLE", "?"}, Case{31, L"DATE \\@ \"yyyy\"", "?"}}) {
        SCOPED_TRACE(int(c.type));
        SetUp();
        Add("ab{2}");
        SetDocPos(0, 1, doc->CaretPos);
        doc->DocProps.Title = L"T";
        const std::string before = Snapshot(*doc);
        // Only the switches are passed, and the command puts the field's name in front: \@ "yyyy"
        // becomes DATE \@ "yyyy". The other types pass null and get the bare name.
        std::string instruction = c.type == 31 ? "\\@ \"yyyy\"" : "";
        uint8_t type = c.type;
        TField* made = nullptr;
        void* const items[] = {&type, c.type == 31 ? &instruction : nullptr, &made};
        doc->ExecuteOperation(eoInsertFieldCode, MakeOperationArgs(items));
        ASSERT_NE(nullptr, made);
        EXPECT_EQ(c.instruction, made->Instruction);
        EXPECT_EQ(2, doc->UndoHistory().Count());  // the insertion and its linked update
        doc->Undo(true);
        // Index -1 is the position before the first entry. One Undo has therefore stepped back
        // over both entries, because the update is linked to the insertion.
        EXPECT_EQ(-1, doc->UndoHistory().Index());
        EXPECT_EQ(before, Snapshot(*doc));
    }
}

// Results that grow and shrink in several paragraphs, a bold one, two side by side and one holding a format
// change: all change in one step, the caret right of a grown result moves with it, and undo and redo give back
// each state exactly.
TEST_F(FieldUpdateTest, ManyResultsChangeInOneStepThatUndoesAndRedoesExactly) {
    TField* title = Field(15, L"TITLE");
    TField* author = Field(17, L"AUTHOR");
    TField* subject = Field(16, L"SUBJECT");
    TField* keywords = Field(18, L"KEYWORDS");
    TField* comments = Field(19, L"COMMENTS");
    TField* second = Field(15, L"TITLE");
    const std::string bold = "<" + std::to_string(cpBold) + "=1>", plain = "<" + std::to_string(cpBold) + "=0>";
    Add("Title: [" + H(title) + "Old]" + H(title) + " by [" + H(author) + "x]" + H(author) + " end{2}");
    Add("See " + bold + "[" + H(subject) + "a long old subject]" + H(subject) + plain + " here{2}");
    // No character separates these two results, so replacing one must not move or swallow the edge
    // of its neighbour.
    Add("[" + H(keywords) + "k1]" + H(keywords) + "[" + H(comments) + "c1]" + H(comments) + "{2}");
    // The result turns bold halfway through, so its old text is not one uniform run, and undo has
    // to bring back both parts with their formats.
    Add("[" + H(second) + "mi" + bold + "xed]" + H(second) + plain + " tail{2}");
    doc->MarkFieldsDirty();
    doc->DocProps.Title = L"New title";
    doc->DocProps.Author = L"Ann";
    doc->DocProps.Subject = L"S";
    doc->DocProps.Keywords = L"kw, more";
    doc->DocProps.Comments = L"-";
    SetDocPos(0, 19, doc->CaretPos);  // after "end"'s "e"
    const std::string before = Snapshot(*doc);
    Update(UpdatableFieldTypes());
    EXPECT_EQ(L"New title", Result(title));
    EXPECT_EQ(L"Ann", Result(author));
    EXPECT_EQ(L"S", Result(subject));
    EXPECT_EQ(L"kw, more", Result(keywords));
    EXPECT_EQ(L"-", Result(comments));
    EXPECT_EQ(L"New title", Result(second));
    std::wstring line;
    TDocRangeRec first{};
    // The last character of the paragraph is its mark, so the range stops one short to leave it
    // out of the text.
    SetDocRange(0, 0, 0, doc->GetPar(0)->GetCharCount() - 1, first);
    doc->GetRangeTextW(first, 0, line);
    EXPECT_EQ(L"Title: New title by Ann end", line);
    TCharFormatRec format;
    TDocRangeRec range;
    ASSERT_TRUE(doc->GetFieldRange(subject, range));
    doc->GetCharFormatInPar(1, range.StartPos.CharIndex + 1, format);  // the format the first character ends in
    // The one-letter result must keep the bold of the longer text it replaced.
    EXPECT_EQ(1, format[cpBold]);
    EXPECT_EQ(0, doc->CaretPos.ParIndex);
    // The old line "Title: Old by x end" has 19 characters, and the caret stood at its end. "New
    // title" adds 6 and "Ann" adds 2, which gives 27, the length of the new line.
    EXPECT_EQ(19 + 6 + 2, doc->CaretPos.CharIndex);
    // Six results in four paragraphs changed, yet the history holds a single step.
    ASSERT_EQ(1, doc->UndoHistory().Count());
    const std::string after = Snapshot(*doc);
    doc->Undo(true);
    EXPECT_EQ(before, Snapshot(*doc));
    doc->Redo();
    EXPECT_EQ(after, Snapshot(*doc));
    doc->Undo(true);
    EXPECT_EQ(before, Snapshot(*doc));
}

// A result that rows were edited into across its edges stays as it stands, so no row is cut; a result inside
// one cell is replaced as any other.
TEST_F(FieldUpdateTest, AResultAcrossTableRowsIsLeftAndOneInACellReplaced) {
    for (const bool acrossRows : {true, false}) {
        SCOPED_TRACE(acrossRows ? "across rows" : "in a cell");
        SetUp();
        TField* f = Field(15, L"TITLE");
        TParFormatRec inTable = DefaultParFormat;
        inTable.InTable = 1;
        auto* row = new TTableRow;
        doc->TableRows.Add(row);
        row->SetCellCount(2);
        row->Cells[0].RightX = 2000;
        row->Cells[1].RightX = 4000;
        const std::string start = "[" + H(f) + "<2=0>", end = "]" + H(f);
        // In the first round the field opens in an ordinary paragraph before the table and closes
        // in the row's end paragraph, so replacing its result would cut through the row. In the
        // second round it opens and closes within the first cell.
        if (acrossRows) Add(start + "old{2}");
        Add((acrossRows ? "a" : start + "old" + end) + "{cell}", stMain, inTable);
        Add("b{cell}", stMain, inTable);
        Add((acrossRows ? end : "") + "{row:" + std::to_string(row->Handle()) + "}", stMain, inTable);
        Add("tail{2}");
        // Checked before the update as well, so that a badly built table is not mistaken for
        // damage done by the update.
        ASSERT_EQ("", mixeddoc::BrokenStructure(*doc));
        doc->MarkFieldsDirty();
        doc->DocProps.Title = L"New title";
        Update(UpdatableFieldTypes());
        EXPECT_EQ("", mixeddoc::BrokenStructure(*doc));
        EXPECT_EQ(1, doc->TableRows.Count());
        // The round across rows checks only that the structure and the row are intact, as its
        // result is meant to stay unchanged.
        if (!acrossRows) EXPECT_EQ(L"New title", Result(f));
    }
}

// Results over several paragraphs replaced by one line take those paragraphs away: the caret after them moves up
// with its text, for one field and for each of several whose properties change in one step.
TEST_F(FieldUpdateTest, TheCaretAfterResultsOverParagraphsMovesUpWithItsText) {
    for (const int count : {1, 2}) {
        SCOPED_TRACE(count);
        SetUp();
        std::vector<TField*> fields;
        TList list;
        for (int i = 0; i < count; ++i) {
            fields.push_back(Field(15, L"TITLE"));
            list.Add(fields.back());
            // Each field's result runs over three paragraphs and ends in "three", before that
            // paragraph's mark.
            Add("[" + H(fields.back()) + "one{2}");
            Add("two{2}");
            Add("three]" + H(fields.back()) + "{2}");
        }
        Add("after{2}");
        // Read right after adding the paragraph, while it is still the last one. Its index is
        // three times the number of fields.
        const int32_t after = doc->GetParCount() - 1;
        Add("more{2}");
        Add("end{2}");
        // The selection is emptied before the caret is placed, so the caret set next is what the
        // command starts from.
        doc->Select(0, 0, 0, 0);  // no selection: the caret alone tells where the user is
        SetDocPos(after, 2, doc->CaretPos);
        doc->MarkFieldsDirty();
        doc->DocProps.Title = L"T";
        uint8_t type = 15;
        std::vector<std::wstring> texts;
        void* const items[] = {&list, &type, &texts};
        doc->ExecuteOperation(eoFieldProperties, MakeOperationArgs(items));
        for (TField* f : fields) EXPECT_EQ(L"T", Result(f));
        // Each field shrinks from three paragraphs to one, and "after", "more" and "end" remain.
        // With two fields the document goes from 9 paragraphs to 5, and the caret's paragraph from
        // index 6 to 2.
        ASSERT_EQ(count + 3, doc->GetParCount());
        // Taken from the recorded step, so this checks the caret position that the step itself
        // stores.
        const TDocPosRec& caret = doc->UndoHistory().Last()->CaretAfter;
        EXPECT_EQ(count, caret.ParIndex);
        // The paragraph "after" is not edited, so the caret keeps its place within the text and
        // only the paragraph index changes.
        EXPECT_EQ(2, caret.CharIndex);
    }
}

}  // namespace
