// The content record: spans removed and fragments inserted, within and across paragraphs, each undone and
// redone to the exact state before and after.
#include <gtest/gtest.h>

#include "UndoTestSupport.h"
#include "document/paragraphs/ContentStream.h"
#include "document/tables/TableRow.h"
#include "document/shapes/Shape.h"
#include "editing/undo/ContentFragment.h"
#include "editing/undo/ContentRecord.h"
#include "layout/view/DocView.h"
#include "layout/view/SplitView.h"

using undotest::Snapshot;

namespace {

// One removal span: it starts at startPar/startChar and runs up to, but not including, endChar of
// endPar. So 0,2 to 0,8 takes characters 2 to 7. The name appears only in failure traces, and the
// tests that run a single span leave it empty.
struct TSpanCase {
    const char* name;
    int32_t startPar, startChar, endPar, endChar;  // endPar -1: the paragraph count
};

// Supplies a known four-paragraph document and a builder for removal records. Tests hand the
// records to Perform and compare snapshots or marked-up paragraph text, in which format changes
// and field marks are visible. Insertion tests fill their record themselves and leave Direction at
// its default.
class ContentRecordTest : public undotest::UndoFixture {
protected:
    // The spans and expected texts below depend on these exact strings. Field marks and format
    // changes take no character position: in paragraph 0 "bold" is 6 to 9 and " world" 10 to 15,
    // and in paragraph 1 "line" is 7 to 10 although a mark stands on either side of it.
    void Build() {
        field = NewField(fkField, 33);
        bookmark = NewField(fkBookmark);
        Add("Hello <2=1>bold<2=0> world{2}");
        Add("Second [" + H(field) + "line]" + H(field) + " end{2}");
        TParFormatRec indented = DefaultParFormat;
        indented.LeftIndent = 360;
        Add("[" + H(bookmark) + "Third<3=1>x<3=0>]" + H(bookmark) + "{2}", stMain, indented);
        Add("Last{2}", stMain, indented);
    }

    // Needs the document already built, since an open end is resolved from the current paragraph
    // count. "To the end of the document" on four paragraphs gives EndPar 4, one past the last
    // index, EndChar 0 and ParBreaks 4 - 2 = 2.
    TInsDelOperation* Removal(const TSpanCase& c) {
        auto* record = new TInsDelOperation(doc.get());
        record->Direction = idRemove;
        // The removed span may hold fields, shapes, rows or sections; with this set the record
        // answers for them while they are out of the document.
        record->OwnsObjects = 1;
        record->StartPar = c.startPar;
        record->StartChar = c.startChar;
        record->EndPar = c.endPar < 0 ? doc->GetParCount() : c.endPar;
        record->EndChar = c.endChar;
        record->ParBreaks = record->EndPar - record->StartPar;
        return record;
    }

    // Null until Build runs, and replaced by new objects each time it runs again.
    TField* field = nullptr;
    TField* bookmark = nullptr;
};

// Paragraph and character numbers refer to the text made by Build; a change there can move a span
// off the marks or format changes it is meant to cross.
const TSpanCase kSpans[] = {
    {"inside a paragraph", 0, 2, 0, 8},
    {"from character 0 over a format change", 0, 0, 0, 8},
    {"over a field's marks", 1, 5, 1, 13},
    {"across two paragraphs", 0, 3, 1, 4},
    {"across four paragraphs", 0, 7, 3, 2},
    {"from character 0 across paragraphs", 1, 0, 2, 3},
    {"to the end of the document", 2, 0, -1, 0},
};

TEST_F(ContentRecordTest, RemovalUndoneAndRedoneRestoresBothStates) {
    for (const TSpanCase& c : kSpans) {
        SCOPED_TRACE(c.name);
        // Build appends, so each span needs a fresh document or its paragraph numbers would point
        // into the previous round's text.
        SetUp();
        Build();
        const std::string before = Snapshot(*doc);
        Perform({Removal(c)});
        const std::string after = Snapshot(*doc);
        // Guards the comparisons below: a removal that did nothing would satisfy them all.
        EXPECT_NE(before, after);
        doc->Undo(false);
        EXPECT_EQ(before, Snapshot(*doc));
        doc->Redo();
        EXPECT_EQ(after, Snapshot(*doc));
        // A second undo shows that redo left the record able to restore the text again.
        doc->Undo(false);
        EXPECT_EQ(before, Snapshot(*doc));
    }
}

// Bold is switched off at character 10, inside the removed 8 to 15. That change has to survive at
// character 8, otherwise the remaining "d" would turn bold.
TEST_F(ContentRecordTest, RemovalInsideParagraphKeepsTheTextAfterItsFormat) {
    Build();
    Perform({Removal({"", 0, 8, 0, 15})});  // "ld worl" goes: the "d" after it stays not bold
    EXPECT_EQ("Hello <2=1>bo<2=0>d{2}", Text(0));
}

TEST_F(ContentRecordTest, RemovalAcrossParagraphsJoinsFirstAndLast) {
    Build();
    // "Hel" stays from paragraph 0 and "nd " onward from paragraph 1, whose first four characters
    // "Seco" go along with the first paragraph's end.
    Perform({Removal({"", 0, 3, 1, 4})});
    ASSERT_EQ(3, doc->GetParCount());
    EXPECT_EQ("Helnd [" + H(field) + "line]" + H(field) + " end{2}", Text(0));
    // The main story keeps its own paragraph count, which must fall together with the document's
    // total.
    EXPECT_EQ(3, doc->StoryParCounts[stMain]);
}

TEST_F(ContentRecordTest, RemovingAFieldTakesItOutOfTheFieldListAndUndoPutsItBack) {
    Build();
    // Takes the whole of paragraph 1 and so both marks of the field; nothing in the text refers to
    // it afterwards.
    Perform({Removal({"", 1, 0, 2, 0})});
    EXPECT_FALSE(doc->Fields.Contains(field));
    doc->Undo(false);
    EXPECT_TRUE(doc->Fields.Contains(field));
}

// A fragment: text, a paragraph end with a format block, a paragraph end without one, and a remainder.
TEST_F(ContentRecordTest, InsertionOfAFragmentAcrossParagraphsUndoesAndRedoes) {
    Build();
    const std::string before = Snapshot(*doc);
    auto* record = new TInsDelOperation(doc.get());
    record->StartPar = 1;
    record->StartChar = 3;
    // Must match the number of paragraph ends in Content: one closed by a format block, one by
    // kFragmentParEnd.
    record->ParBreaks = 2;
    record->Content.AppendString("new");
    // This record is the paragraph's end character, seen as {2} in the text; the format block or
    // end byte after it is what splits the fragment.
    AppendFormatRecord(record->Content, ckSpecialChar, 2);
    TParFormatRec centred = DefaultParFormat;
    centred.Alignment = 1;
    AppendParFormatBlock(record->Content, centred);
    record->Content.AppendString("mid");
    AppendFormatRecord(record->Content, ckSpecialChar, 2);
    record->Content.AppendByte(kFragmentParEnd);
    record->Content.AppendString("rest");
    Perform({record});
    ASSERT_EQ(6, doc->GetParCount());
    EXPECT_EQ("Secnew{2}", Text(1));
    EXPECT_EQ(1, doc->GetPar(1)->Format.Alignment);
    EXPECT_EQ("mid{2}", Text(2));
    EXPECT_EQ(1, doc->GetPar(2)->Format.Alignment);  // no block: the format of the paragraph before
    // The end is worked out while inserting: paragraph 1 plus 2 breaks is 3, and "rest" puts the
    // end at character 4, just before the old "ond".
    EXPECT_EQ(3, record->EndPar);
    EXPECT_EQ(4, record->EndChar);
    const std::string after = Snapshot(*doc);
    doc->Undo(false);
    EXPECT_EQ(before, Snapshot(*doc));
    doc->Redo();
    EXPECT_EQ(after, Snapshot(*doc));
}

// The marks standing at the insertion point stay before the inserted text, and taking it out leaves them.
TEST_F(ContentRecordTest, InsertionAtMarksKeepsThemBeforeTheText) {
    Build();
    const std::string before = Snapshot(*doc);
    auto* record = new TInsDelOperation(doc.get());
    record->StartPar = 2;
    record->StartChar = 0;
    record->Content.AppendString("ab");
    Perform({record});
    // The bookmark's end mark reads before the format change at the same position, though Build
    // wrote them the other way round.
    EXPECT_EQ("[" + H(bookmark) + "abThird<3=1>x]" + H(bookmark) + "<3=0>{2}", Text(2));
    doc->Undo(false);
    EXPECT_EQ(before, Snapshot(*doc));
}

// Lengths count the bytes before a paragraph's terminator, not the terminator itself. What follows
// the last one is the remainder, here a single 7-byte format record with no text.
TEST(ContentFragmentTest, SplitsParagraphsFormatsAndRemainder) {
    TMemory m;
    m.AppendString("ab");
    AppendParFormatBlock(m, DefaultParFormat);
    m.AppendString("c");
    m.AppendByte(kFragmentParEnd);
    AppendFormatRecord(m, cpBold, 1);
    TFragmentLayout layout;
    SplitFragment(m.Data(), m.Length(), layout);
    ASSERT_EQ(2u, layout.pars.size());
    EXPECT_EQ(2, layout.pars[0].length);
    EXPECT_TRUE(layout.pars[0].hasFormat);
    EXPECT_EQ(1, layout.pars[1].length);
    EXPECT_FALSE(layout.pars[1].hasFormat);
    EXPECT_EQ(7, layout.remainderLength);
}

}  // namespace

namespace {

TEST_F(ContentRecordTest, RemovingASectionBreakTakesTheSectionOutAndUndoPutsItBack) {
    auto* section = new TSection(doc.get());
    section->SetDefaults();
    // The document already has a section, which stays last; the new one goes in front because its
    // break comes first in the text.
    doc->Sections.Insert(0, section);
    Add("first{sect:" + std::to_string(section->Handle()) + "}");
    Add("second{2}");
    doc->SetStateFlag(29, true);
    doc->RebuildSectionIndex();
    const std::string before = Snapshot(*doc);
    // Removes "rst" and the section break, so "fi" joins "second" and the text falls to the
    // remaining section.
    Perform({Removal({"", 0, 2, 1, 0})});
    EXPECT_FALSE(doc->Sections.Contains(section));
    EXPECT_EQ(1, doc->Sections.Count());
    doc->Undo(true);
    EXPECT_TRUE(doc->Sections.Contains(section));
    EXPECT_EQ(before, Snapshot(*doc));
    EXPECT_EQ(section, doc->GetSectionOfPar(0));
}

// The section list stays in document order: a section break coming in (inserted, or its removal undone) puts its
// section before the section whose text it splits, not at the front.
TEST_F(ContentRecordTest, SectionsComingInTakeTheirPlaceInDocumentOrder) {
    struct Case {
        const char* name;
        int32_t par, chr;    // where the new break goes
        int newIndex;        // its place in the section list
    };
    // A section's break stands at its end, so paragraph 0 belongs to the first section and 1 to 3
    // to the last. Splitting the first puts the new section at index 0; splitting the last, at its
    // very start or further in, puts it at 1, between the two.
    const Case cases[] = {
        {"in the first section", 0, 2, 0},
        {"at the start of the last section", 1, 0, 1},
        {"in the last section", 3, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        auto* first = new TSection(doc.get());
        first->SetDefaults();
        doc->Sections.Insert(0, first);
        Add("one{sect:" + std::to_string(first->Handle()) + "}");
        Add("two{2}");
        Add("three{2}");
        Add("four{2}");
        doc->SetStateFlag(29, true);
        auto* added = new TSection(doc.get());
        added->SetDefaults();
        auto* record = new TInsDelOperation(doc.get());
        // The new section is not in the document's list yet; it reaches the document through its
        // handle in Content.
        record->OwnsObjects = 1;
        record->StartPar = c.par;
        record->StartChar = c.chr;
        record->ParBreaks = 1;
        record->Content.AppendString("new");
        AppendFormatRecord(record->Content, ckSectionBreak, static_cast<int32_t>(added->Handle()));
        record->Content.AppendByte(kFragmentParEnd);
        RunUndoable([&] { record->Execute(); });
        ASSERT_EQ(3, doc->Sections.Count());
        EXPECT_EQ(c.newIndex, doc->Sections.IndexOf(added));
        // The text after the new break keeps its old section, so the final paragraph still belongs
        // to the last one.
        EXPECT_EQ(doc->GetSectionOfPar(doc->GetParCount() - 1), doc->Sections.Last());
    }
}

// A record still holding deleted content owns its objects; one whose deletion was undone owns nothing.
TEST_F(ContentRecordTest, DestroyingARecordFreesOnlyTheObjectsItHolds) {
    for (bool undone : {false, true}) {
        SetUp();
        auto* row = new TTableRow;
        doc->TableRows.Add(row);
        TField* note = NewField(fkBookmark);
        auto* shape = new TShape(doc.get());
        doc->AddShape(shape);
        Add("a[" + H(note) + "b]" + H(note) + "{obj:" + std::to_string(shape->Handle()) + "}{row:" +
            std::to_string(row->Handle()) + "}");
        Add("end{2}");
        // Handles are kept because the pointers may dangle once the history is cleared; looking up
        // a handle tells whether the object still exists.
        const THandle rowHandle = row->Handle(), fieldHandle = note->Handle(), shapeHandle = shape->Handle();
        // Character 1 is where the field starts, so the field, shape and row all leave with the
        // span and "a" joins "end".
        Perform({Removal({"", 0, 1, 1, 0})});
        if (undone) doc->Undo(true);
        doc->ClearUndo();
        EXPECT_EQ(undone, ObjectOf<TTableRow>(rowHandle) != nullptr);
        EXPECT_EQ(undone, ObjectOf<TField>(fieldHandle) != nullptr);
        EXPECT_EQ(undone, ObjectOf<TShape>(shapeHandle) != nullptr);
    }
}

}  // namespace

namespace {

TEST_F(ContentRecordTest, TheOtherPaneOfASplitWindowKeepsItsCaretOnTheSameText) {
    Build();
    doc->View().SplitOn = 1;
    doc->View().OtherPane = new TSplitView_PaneData;
    SetDocPos(1, 5, doc->View().OtherPane->Caret);
    auto* record = new TInsDelOperation(doc.get());
    record->StartPar = 1;
    record->StartChar = 2;
    record->Content.AppendString("xyz");
    Perform({record});
    // Three characters go in at 2, before the caret at 5, so it moves to 8.
    EXPECT_EQ(8, doc->View().OtherPane->Caret.CharIndex);
    doc->Undo(true);
    EXPECT_EQ(5, doc->View().OtherPane->Caret.CharIndex);
    Perform({Removal({"", 0, 3, 1, 4})});  // the caret's paragraph joins the first
    EXPECT_EQ(0, doc->View().OtherPane->Caret.ParIndex);
    // The caret stood one character past the removed end (5 - 4), so it lands one past the join at
    // 3.
    EXPECT_EQ(4, doc->View().OtherPane->Caret.CharIndex);
}

}  // namespace
