// Field marks edited as recorded steps: the marks of a deleted range, whole fields removed, new marks placed
// among standing ones, and locked ranges; every change undone and redone to the exact states around it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UndoTestSupport.h"
#include "document/fields/FieldIndex.h"
#include "document/fields/RangeMarks.h"
#include "editing/EditOperationCodes.h"
#include "editing/FieldMarkEditing.h"
#include "editing/OperationArgs.h"
#include "editing/undo/ContentRecord.h"
#include "editing/undo/FieldRecords.h"
#include "editing/undo/ParRecords.h"
#include "editing/undo/UndoHistory.h"

namespace fieldmarkeditingtest {

using undotest::Snapshot;

namespace {

TDocPosRec P(int32_t par, int32_t chr) {
    TDocPosRec pos{};
    SetDocPos(par, chr, pos);
    return pos;
}

class FieldMarkEditingTest : public undotest::UndoFixture {
protected:
    // The delete primitive's shape: the bracket around the content record, marks put back at the start.
    void DeleteRange(const TDocPosRec& s, const TDocPosRec& e, bool insertion = false) {
        CollectRangeMarks(*doc, s, e, insertion);
        auto* record = new TInsDelOperation(doc.get());
        record->Direction = idRemove;
        record->OwnsObjects = 1;
        record->StartPar = s.ParIndex;
        record->StartChar = s.CharIndex;
        record->EndPar = e.ParIndex;
        record->EndChar = e.CharIndex;
        record->ParBreaks = e.ParIndex - s.ParIndex;
        record->Execute();
        RestoreRangeMarks(*doc, s, s);
    }
    // "{A}" in a notation becomes the handle of fields[0], "{B}" of fields[1] and so on.
    std::string Fill(std::string text) const {
        for (size_t i = 0; i < fields.size(); ++i) {
            const std::string key = std::string("{") + char('A' + i) + "}";
            for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), H(fields[i]));
        }
        return text;
    }
    void Build(const std::vector<std::string>& pars) {
        for (const std::string& p : pars) Add(Fill(p));
    }
    void Select(const TDocPosRec& s, const TDocPosRec& e) {
        doc->Selection->SetSingleRange(s.ParIndex, s.CharIndex, e.ParIndex, e.CharIndex);
    }

    std::vector<TField*> fields;
};

struct TDeleteCase {
    const char* name;
    std::vector<std::pair<uint8_t, uint8_t>> fields;  // kind, type of A, B, ...
    std::vector<std::string> before;
    TDocPosRec start, end;
    std::vector<std::string> after;
    std::vector<bool> present;  // per field: still in the document afterwards
};

const TDeleteCase kDeletes[] = {
    {"only a bookmark's start: it comes back at the deletion point",
     {{fkBookmark, 0}}, {"Hello [{A}world]{A} end{2}"}, P(0, 3), P(0, 8),
     {"Hel[{A}rld]{A} end{2}"}, {true}},
    {"only a bookmark's end: it comes back at the deletion point",
     {{fkBookmark, 0}}, {"Hello [{A}world]{A} end{2}"}, P(0, 8), P(0, 13),
     {"Hello [{A}wo]{A}nd{2}"}, {true}},
    {"a whole bookmark goes as a recorded removal",
     {{fkBookmark, 0}}, {"Hello [{A}world]{A} end{2}"}, P(0, 4), P(0, 12),
     {"Hellend{2}"}, {false}},
    {"an end and a later start stay in document order: the first field closes before the second opens",
     {{fkBookmark, 0}, {fkField, 33}}, {"x[{A}ab]{A}cd[{B}ef]{B}y{2}"}, P(0, 2), P(0, 6),
     {"x[{A}a]{A}[{B}f]{B}y{2}"}, {true, true}},
    {"an end put back at a paragraph's start closes at the end of the paragraph before",
     {{fkBookmark, 0}}, {"[{A}abc{2}", "de]{A}f ghi{2}"}, P(1, 0), P(1, 4),
     {"[{A}abc]{A}{2}", "ghi{2}"}, {true}},
    {"an index entry's end stays at the paragraph's start",
     {{fkField, kIndexEntryType}}, {"[{A}abc{2}", "de]{A}f ghi{2}"}, P(1, 0), P(1, 4),
     {"[{A}abc{2}", "]{A}ghi{2}"}, {true}},
    {"a field's start at the range end stays where it is",
     {{fkField, 33}}, {"abc[{A}def]{A}{2}"}, P(0, 1), P(0, 3),
     {"a[{A}def]{A}{2}"}, {true}},
    {"a start at the range end in the next paragraph comes back at the deletion point",
     {{fkBookmark, 0}}, {"ab{2}", "[{A}cd{2}", "]{A}ef{2}"}, P(0, 1), P(1, 0),
     {"a[{A}cd{2}", "]{A}ef{2}"}, {true}},
    {"an empty bookmark at the range start stays where it stood",
     {{fkBookmark, 0}}, {"ab[{A}]{A}cd{2}"}, P(0, 2), P(0, 3),
     {"ab[{A}]{A}d{2}"}, {true}},
    {"an empty bookmark at the range end stays where it stood",
     {{fkBookmark, 0}}, {"ab[{A}]{A}cd{2}"}, P(0, 1), P(0, 2),
     {"a[{A}]{A}cd{2}"}, {true}},
    {"marks of fields wholly outside stay untouched",
     {{fkBookmark, 0}}, {"[{A}ab]{A}cdef{2}"}, P(0, 3), P(0, 5),
     {"[{A}ab]{A}cf{2}"}, {true}},
};

TEST_F(FieldMarkEditingTest, DeletionKeepsOrRemovesTheMarksOfTheRange) {
    for (const TDeleteCase& c : kDeletes) {
        SCOPED_TRACE(c.name);
        SetUp();
        fields.clear();
        for (const auto& [kind, type] : c.fields) fields.push_back(NewField(kind, type));
        Build(c.before);
        RunUndoable([&] { DeleteRange(c.start, c.end); });
        ASSERT_EQ(static_cast<int32_t>(c.after.size()), doc->GetParCount());
        for (size_t i = 0; i < c.after.size(); ++i) EXPECT_EQ(Fill(c.after[i]), Text(static_cast<int32_t>(i)));
        for (size_t i = 0; i < c.present.size(); ++i) EXPECT_EQ(c.present[i], doc->Fields.Contains(fields[i])) << i;
        EXPECT_TRUE(doc->FieldMarkBrackets.empty());
    }
}

struct TPairCase {
    const char* name;
    uint8_t kind;
    std::string text;
    int32_t from, to;
    std::vector<uint8_t> flags;
    bool removed;  // the field went as a recorded removal
    bool lifted = false;  // its marks wait in the bracket for the deletion point
};

const TPairCase kPairs[] = {
    {"a field wholly inside is removed", fkField, "ab[{A}cd]{A}ef{2}", 2, 4, {}, true},
    {"flag 86 spares a field spanning exactly the range", fkField, "ab[{A}cd]{A}ef{2}", 2, 4, {86}, false},
    {"flag 86 does not spare a field inside a wider range", fkField, "ab[{A}cd]{A}ef{2}", 1, 4, {86}, true},
    {"an empty field at the range start keeps its marks", fkBookmark, "ab[{A}]{A}cd{2}", 2, 3, {}, false, true},
    {"with flag 83 an empty field at the range start goes", fkBookmark, "ab[{A}]{A}cd{2}", 2, 3, {83}, true},
    {"a note reference is left to the note code", fkNoteReference, "ab[{A}cd]{A}ef{2}", 1, 5, {}, false},
};

// The first half of the bracket alone: what is removed and what is lifted from fields lying wholly inside.
TEST_F(FieldMarkEditingTest, FieldsWhollyInsideAreRemovedOrSpared) {
    for (const TPairCase& c : kPairs) {
        SCOPED_TRACE(c.name);
        SetUp();
        fields = {NewField(c.kind)};
        Build({c.text});
        for (uint8_t flag : c.flags) doc->SetStateFlag(flag, true);
        RunUndoable([&] {
            CollectRangeMarks(*doc, P(0, c.from), P(0, c.to), false);
            ASSERT_EQ(1u, doc->FieldMarkBrackets.size());
            EXPECT_EQ(c.lifted ? 2u : 0u, doc->FieldMarkBrackets.back().marks.size());
            RestoreRangeMarks(*doc, P(0, c.from), P(0, c.from));
        });
        EXPECT_EQ(!c.removed, doc->Fields.Contains(fields[0]));
        std::string unmarked = c.text;
        for (const std::string mark : {"[{A}", "]{A}"}) unmarked.erase(unmarked.find(mark), mark.size());
        EXPECT_EQ(c.removed ? unmarked : Fill(c.text), Text(0));
    }
}

// A bracket inside a bracket: the outer one gets its marks back only when it closes itself.
TEST_F(FieldMarkEditingTest, BracketsNest) {
    fields = {NewField(fkBookmark), NewField(fkBookmark)};
    Build({"ab[{A}cd]{A}ef[{B}gh]{B}ij{2}"});
    RunUndoable([&] {
        CollectRangeMarks(*doc, P(0, 1), P(0, 3), false);
        DeleteRange(P(0, 5), P(0, 7));
        EXPECT_EQ(1u, doc->FieldMarkBrackets.size());
        RestoreRangeMarks(*doc, P(0, 1), P(0, 1));
    });
    EXPECT_EQ(Fill("a[{A}bcd]{A}e[{B}h]{B}ij{2}"), Text(0));
}

struct TKeepCase {
    const char* name;
    uint8_t kind, type;
    bool insertion;
    std::vector<uint8_t> flags;
    bool startKept, endKept;
    int32_t from = 1, to = 5;  // the range in "ab[cd]ef{2}"
};

const TKeepCase kKeeps[] = {
    {"switch off keeps everything", fkLockedRange, 0, false, {}, true, true},
    {"flag 89 keeps only note bodies and header/footer anchors", fkBookmark, 0, false, {89}, false, false},
    {"flag 89 with a note body", fkNoteBody, 0, false, {89}, true, true},
    {"insertion keeps a field's start, not its end", fkField, 33, true, {}, true, false},
    {"insertion drops bookmarks without flag 88", fkBookmark, 0, true, {87}, false, false},
    {"insertion keeps a bookmark with flag 88, its end after its start", fkBookmark, 0, true, {88}, true, true},
    {"insertion drops an index entry without flag 88", fkField, kIndexEntryType, true, {}, false, false},
    {"insertion drops locked ranges", fkLockedRange, 0, true, {}, false, false},
    {"insertion keeps a locked range's start with flag 87", fkLockedRange, 0, true, {87}, true, false},
    {"an object anchor in a paragraph that survives", fkObjectAnchor, 0, true, {}, true, true},
    {"no object anchor with flag 83", fkObjectAnchor, 0, false, {83}, false, false},
    {"no object anchor when its whole paragraph goes", fkObjectAnchor, 0, false, {}, false, false, 0, 7},
    {"an object anchor when the range ends before the paragraph's end", fkObjectAnchor, 0, false, {}, true, true, 0,
     5},
    {"no object anchor from an empty range", fkObjectAnchor, 0, false, {}, false, false, 2, 2},
    {"an object anchor's start at an empty range with flag 88", fkObjectAnchor, 0, false, {88}, true, false, 2, 2},
};

TEST_F(FieldMarkEditingTest, KeptMarksFollowTheKindAndTheSwitches) {
    for (const TKeepCase& c : kKeeps) {
        SCOPED_TRACE(c.name);
        SetUp();
        fields = {NewField(c.kind, c.type)};
        Build({"ab[{A}cd]{A}ef{2}"});
        for (uint8_t flag : c.flags) doc->SetStateFlag(flag, true);
        std::vector<TPendingFieldMark> marks;
        TDocRangeRec range{};
        SetDocRange(0, c.from, 0, c.to, range);
        FindKeptRangeMarks(*doc, range, c.insertion, marks);
        bool start = false, end = false;
        for (const TPendingFieldMark& m : marks) (m.isEnd ? end : start) = true;
        EXPECT_EQ(c.startKept, start);
        EXPECT_EQ(c.endKept, end);
    }
}

TEST_F(FieldMarkEditingTest, ScanRangeEndingAtAParagraphEndReachesTheNextParagraph) {
    Build({"ab{2}", "cd{2}"});
    TDocRangeRec range{};
    SetDocRange(0, 1, 0, 3, range);
    EXPECT_EQ(0, CompareDocPos(P(1, 0), AdjustMarkScanRange(*doc, range).EndPos));
    SetDocRange(1, 1, 1, 3, range);  // the last paragraph has no next one
    EXPECT_EQ(0, CompareDocPos(P(1, 3), AdjustMarkScanRange(*doc, range).EndPos));
    SetDocRange(0, 2, 0, 1, range);  // given backwards
    EXPECT_EQ(0, CompareDocPos(P(0, 1), AdjustMarkScanRange(*doc, range).StartPos));
    Add("note{2}", stFootnotes);  // the next paragraph is another story's: the end stays
    SetDocRange(1, 1, 1, 3, range);
    EXPECT_EQ(0, CompareDocPos(P(1, 3), AdjustMarkScanRange(*doc, range).EndPos));
}

TEST_F(FieldMarkEditingTest, NewMarksTakeTheirOrderAmongStandingMarks) {
    fields = {NewField(fkField, 33)};
    Build({"ab[{A}cde]{A}f{2}"});
    TField* bookmark = nullptr;
    RunUndoable([&] {
        bookmark = doc->CreateField(fkBookmark, 0, L"");
        EXPECT_TRUE(InsertFieldMarks(*doc, bookmark, P(0, 2), P(0, 5)));
    });
    fields.push_back(bookmark);
    EXPECT_EQ(Fill("ab[{B}[{A}cde]{A}]{B}f{2}"), Text(0));

    TField* inner = doc->CreateField(fkField, 33, L"PAGE");
    fields.push_back(inner);
    RunUndoable([&] {
        InsDelFieldMark(*doc, inner, 0, 2, kMarkOrderLast, false, false);
        InsDelFieldMark(*doc, inner, 0, 5, kMarkOrderFirst, false, true);
    });
    EXPECT_EQ(Fill("ab[{B}[{A}[{C}cde]{C}]{A}]{B}f{2}"), Text(0));
}

TEST_F(FieldMarkEditingTest, RemovingFieldsAndBookmarksIsUndoable) {
    fields = {NewField(fkField, 33), NewField(fkBookmark)};
    Build({"ab[{A}cd]{A}e{2}", "[{B}fg]{B}{2}"});
    fields[1]->Instruction = L"Mark";
    RunUndoable([&] { EXPECT_TRUE(DeleteBookmark(*doc, "Mark")); });
    EXPECT_EQ(Fill("fg{2}"), Text(1));
    EXPECT_FALSE(doc->Fields.Contains(fields[1]));
    EXPECT_EQ(0, doc->GetBookmarkList().Count());
    const std::string unchanged = Snapshot(*doc);
    EXPECT_FALSE(DeleteBookmark(*doc, "no such bookmark"));
    EXPECT_EQ(unchanged, Snapshot(*doc));

    TList list;
    list.Add(fields[0]);
    RunUndoable([&] { RemoveFields(*doc, list); });
    EXPECT_EQ("abcde{2}", Text(0));
}

// A removed mark is put back by its place among the marks of its run; when the run was reordered meanwhile (as
// normalisation does once a field between has gone: an index entry's end then passes a bookmark's marks), undo
// puts the whole run back as it stood.
TEST_F(FieldMarkEditingTest, UndoingARemovalPutsBackARunReorderedMeanwhile) {
    fields = {NewField(fkField, 4), NewField(fkBookmark), NewField(fkField, 33)};
    fields[1]->Instruction = L"Mark";
    Build({"v[{A}[{B}]{B}[{C}]{A}xy]{C}mm{2}"});
    doc->SetStateFlag(sfHeadless, false);
    doc->MarkFieldsDirty();
    const std::string start = Snapshot(*doc);
    TList list;
    list.Add(fields[2]);
    void* fieldArgs[] = {&list};
    doc->ExecuteOperation(eoRemoveFields, MakeOperationArgs(fieldArgs));
    doc->ReindexFields();
    ASSERT_EQ(Fill("v[{A}]{A}[{B}]{B}xymm{2}"), Text(0));  // normalised
    const std::string removed = Snapshot(*doc);
    doc->Undo(false);
    EXPECT_EQ(Fill("v[{A}[{B}]{B}[{C}]{A}xy]{C}mm{2}"), Text(0));
    EXPECT_EQ(start, Snapshot(*doc));
    doc->Redo();
    doc->ReindexFields();
    EXPECT_EQ(removed, Snapshot(*doc));
    doc->Undo(false);
    EXPECT_EQ(start, Snapshot(*doc));
}

// Through the dispatcher: one undo step each, undone exactly.
TEST_F(FieldMarkEditingTest, TheDispatcherRunsTheFieldMarkCommands) {
    fields = {NewField(fkField, 33), NewField(fkBookmark)};
    Build({"ab[{A}cd]{A}e{2}", "[{B}fg]{B}{2}"});
    fields[1]->Instruction = L"Mark";
    doc->SetStateFlag(sfHeadless, false);  // a scratch document keeps no undo
    const std::string start = Snapshot(*doc);
    std::string name = "Mark";
    void* bookmarkArgs[] = {&name};
    doc->ExecuteOperation(eoDeleteBookmark, MakeOperationArgs(bookmarkArgs));
    EXPECT_EQ(Fill("fg{2}"), Text(1));
    TList list;
    list.Add(fields[0]);
    void* fieldArgs[] = {&list};
    doc->ExecuteOperation(eoRemoveFields, MakeOperationArgs(fieldArgs));
    EXPECT_EQ("abcde{2}", Text(0));
    EXPECT_EQ(doc->UndoHistory().Index(), 1);
    doc->Undo(false);
    doc->Undo(false);
    EXPECT_EQ(start, Snapshot(*doc));
}

TEST_F(FieldMarkEditingTest, RemovingAnObjectAnchorTakesItsShapeAlong) {
    fields = {NewField(fkObjectAnchor)};
    Build({"ab[{A}c]{A}d{2}"});
    auto* shape = new TShape(doc.get());
    doc->AddShape(shape);
    LinkAnchorField(fields[0], shape);
    RunUndoable([&] { RemoveFieldRecorded(*doc, fields[0]); });
    EXPECT_EQ("abcd{2}", Text(0));
    EXPECT_TRUE(shape->Flags & shfRemoved);
    doc->Undo(false);
    EXPECT_FALSE(shape->Flags & shfRemoved);
    LinkAnchorField(fields[0], nullptr);
}

TEST_F(FieldMarkEditingTest, LockingMakesALockedRangeOnceAndUnlockingRemovesIt) {
    Build({"abcdefgh{2}", "ijkl{2}"});
    doc->CaretPos = P(1, 3);
    Select(P(0, 2), P(0, 6));
    RunUndoable([&] {
        LockSelection(*doc, nullptr);
        // The caret lay outside the selection: it goes to the selection's start; the selection is cleared.
        EXPECT_EQ(0, CompareDocPos(P(0, 2), doc->GetPostActions().CaretPos));
        EXPECT_EQ(1, doc->GetPostActions().Selection->GetCount());
        EXPECT_EQ(0, CompareDocPos(P(0, 0), doc->GetPostActions().Selection->GetRange(0)->EndPos));
    });
    ASSERT_EQ(1, doc->GetLockedFields().Count());
    auto* locked = static_cast<TField*>(doc->GetLockedFields()[0]);
    fields = {locked};
    EXPECT_EQ(Fill("ab[{A}cdef]{A}gh{2}"), Text(0));
    ASSERT_EQ(1, doc->LockedRanges->GetCount());
    EXPECT_EQ(0, CompareDocPos(P(0, 2), doc->LockedRanges->GetRange(0)->StartPos));
    EXPECT_EQ(0, CompareDocPos(P(0, 6), doc->LockedRanges->GetRange(0)->EndPos));

    Select(P(0, 6), P(0, 2));  // the same range, given backwards: no second field
    const std::string locked1 = Snapshot(*doc);
    LockSelection(*doc, nullptr);
    EXPECT_EQ(locked1, Snapshot(*doc));
    EXPECT_EQ(1, doc->GetLockedFields().Count());

    TList list;
    list.Add(locked);
    RunUndoable([&] { LockSelection(*doc, &list); });
    EXPECT_EQ(0, doc->GetLockedFields().Count());
    EXPECT_EQ("abcdefgh{2}", Text(0));
    doc->Undo(false);
    EXPECT_EQ(1, doc->GetLockedFields().Count());
    EXPECT_EQ(1, doc->LockedRanges->GetCount());
}

TEST_F(FieldMarkEditingTest, LockingSeveralRangesMakesOneFieldEach) {
    Build({"abcdefgh{2}", "ijkl{2}"});
    doc->Selection->SetSingleRange(0, 1, 0, 3);
    TDocRangeRec second{};
    SetDocRange(1, 0, 1, 2, second);
    doc->Selection->Add(second);
    doc->CaretPos = P(1, 1);
    RunUndoable([&] {
        LockSelection(*doc, nullptr);
        EXPECT_EQ(0, CompareDocPos(P(1, 1), doc->GetPostActions().CaretPos));  // inside a range: kept
    });
    EXPECT_EQ(2, doc->GetLockedFields().Count());
    EXPECT_EQ(2, doc->LockedRanges->GetCount());
}

// Paragraphs moved with their marks (the note-order fix-up): whole note bodies travel with their paragraphs,
// the marks of the paragraph after the block stay with it, and moving back restores every byte.
TEST_F(FieldMarkEditingTest, ParagraphMoveKeepsStoryMarksWithTheirParagraphs) {
    fields = {NewField(fkNoteBody), NewField(fkNoteBody), NewField(fkNoteBody)};
    Build({"[{A}one]{A}{2}", "[{B}two]{B}{2}", "[{C}three]{C}{2}"});
    auto* move = new TMoveParsOperation(doc.get());
    move->From = 1;
    move->Count = 1;
    move->To = 0;
    move->MoveMarks = 1;
    RunUndoable([&] { move->Execute(); });
    EXPECT_EQ(Fill("[{B}two]{B}{2}"), Text(0));
    EXPECT_EQ(Fill("[{A}one]{A}{2}"), Text(1));
    EXPECT_EQ(Fill("[{C}three]{C}{2}"), Text(2));
    EXPECT_TRUE(doc->FieldMarkBrackets.empty());
}

// Marks naming no field, a field with only an end mark, a lone start: nothing crashes, undo stays exact.
TEST_F(FieldMarkEditingTest, DamagedMarksDoNotCrash) {
    fields = {NewField(fkBookmark), NewField(fkField, 33)};
    Build({"ab[99999cd]{A}e]99998f[{B}g{2}", "hi{2}"});
    RunUndoable([&] {
        DeleteRange(P(0, 1), P(0, 6));
        RemoveFieldRecorded(*doc, fields[0]);
        RemoveFieldRecorded(*doc, fields[1]);  // no end mark: its start goes alone
        RemoveFieldRecorded(*doc, nullptr);
        EXPECT_FALSE(InsDelFieldMark(*doc, fields[1], 7, 0, kMarkOrderLast, false, true));
        EXPECT_FALSE(InsertFieldMarks(*doc, fields[1], P(0, 4), P(0, 1)));
        RestoreRangeMarks(*doc, P(0, 0), P(0, 0));  // no bracket open
        CollectRangeMarks(*doc, P(5, 0), P(-3, 2), false);
        RestoreRangeMarks(*doc, P(9, 9), P(9, 9));
    });
    EXPECT_TRUE(doc->FieldMarkBrackets.empty());
    EXPECT_EQ(Fill("a]{A}g{2}"), Text(0));  // the unknown marks went with the text
}

// Moving a paragraph past the one that holds its field's other mark would close the field before it opens:
// the mark that travelled goes to the edge of the other mark's paragraph instead, and undo and redo are exact.
TEST_F(FieldMarkEditingTest, MovingAParagraphPastItsFieldsOtherMarkKeepsTheMarksInOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> before;
        int32_t caretPar;
        int32_t direction;
        std::vector<std::string> after;
    };
    const std::vector<Case> cases = {
        {"the end's paragraph moves up past the start",
         {"one{2}", "ab[{A}cd{2}", "ef]{A}gh{2}", "end{2}"}, 2, -1,
         {"one{2}", "efgh{2}", "ab[{A}cd]{A}{2}", "end{2}"}},
        {"the start's paragraph moves down past the end",
         {"one{2}", "ab[{A}cd{2}", "ef]{A}gh{2}", "end{2}"}, 1, 1,
         {"one{2}", "[{A}ef]{A}gh{2}", "abcd{2}", "end{2}"}},
        {"a field wholly inside travels with its paragraph",
         {"one{2}", "ab[{A}cd]{A}{2}", "efgh{2}", "end{2}"}, 1, 1,
         {"one{2}", "efgh{2}", "ab[{A}cd]{A}{2}", "end{2}"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        fields = {NewField(fkBookmark)};
        fields[0]->Instruction = L"mark";
        Build(c.before);
        doc->SetStateFlag(sfHeadless, false);
        SetDocPos(c.caretPar, 1, doc->CaretPos);
        const std::string before = Snapshot(*doc);
        int32_t direction = c.direction;
        void* const items[] = {&direction};
        doc->ExecuteOperation(eoMoveParagraphs, MakeOperationArgs(items));
        ASSERT_EQ(c.after.size(), static_cast<size_t>(doc->GetParCount()));
        for (size_t i = 0; i < c.after.size(); ++i) EXPECT_EQ(Fill(c.after[i]), Text(static_cast<int32_t>(i)));
        const std::string after = Snapshot(*doc);
        doc->Undo(true);
        EXPECT_EQ(before, Snapshot(*doc));
        doc->Redo();
        EXPECT_EQ(after, Snapshot(*doc));
    }
}

// Sorting likewise: a field that began in a paragraph sorted after the one holding its end keeps its marks in
// order, its end at the end of the start's paragraph.
TEST_F(FieldMarkEditingTest, SortingParagraphsKeepsTheirFieldsMarksInOrder) {
    fields = {NewField(fkBookmark)};
    fields[0]->Instruction = L"mark";
    Build({"b[{A}x{2}", "a]{A}y{2}", "end{2}"});
    doc->SetStateFlag(sfHeadless, false);
    const std::string before = Snapshot(*doc);
    int32_t first = 0, last = 1;
    uint8_t descending = 0;
    void* const items[] = {&first, &last, &descending};
    doc->ExecuteOperation(eoSortParagraphs, MakeOperationArgs(items));
    EXPECT_EQ("ay{2}", Text(0));
    EXPECT_EQ(Fill("b[{A}x]{A}{2}"), Text(1));
    const std::string after = Snapshot(*doc);
    doc->Undo(true);
    EXPECT_EQ(before, Snapshot(*doc));
    doc->Redo();
    EXPECT_EQ(after, Snapshot(*doc));
}

// A replacement lifts the marks of its range around the deletion and the insertion both: a mark at the range's
// start goes back before the new text and one at its end after it, so the new text stays inside the field.
TEST_F(FieldMarkEditingTest, ReplacedTextStaysInsideTheFieldsAroundIt) {
    struct Case {
        const char* name;
        int32_t from, to;
        bool fragment;  // through a content fragment over the selection, else text over a range
        std::string after;
    };
    const std::vector<Case> cases = {
        {"the range ends at the field's end", 3, 4, false, "ab[{A}cxy]{A}ef{2}"},
        {"the range starts at the field's start", 2, 3, false, "ab[{A}xyd]{A}ef{2}"},
        {"a fragment ending at the field's end", 3, 4, true, "ab[{A}cxy]{A}ef{2}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        fields = {NewField(fkBookmark)};
        fields[0]->Instruction = L"mark";
        Build({"ab[{A}cd]{A}ef{2}"});
        doc->SetStateFlag(sfHeadless, false);
        const std::string before = Snapshot(*doc);
        TMemory text;
        text.AppendString("xy");
        int32_t flags = 0, breaks = 0;
        TDocPosRec start = P(0, c.from), end = P(0, c.to);
        if (c.fragment) {
            Select(start, end);
            SetDocPos(0, c.to, doc->CaretPos);
            doc->SelectionChanged();
            void* const items[] = {&text, &breaks, &flags};
            doc->ExecuteOperation(eoInsertText, MakeOperationArgs(items));
        } else {
            void* const items[] = {&start, &end, &text, &flags};
            doc->ExecuteOperation(eoReplaceRange, MakeOperationArgs(items));
        }
        EXPECT_EQ(Fill(c.after), Text(0));
        EXPECT_EQ(2 + c.from, doc->CaretPos.CharIndex) << "the caret after the new text";
        doc->Undo(true);
        EXPECT_EQ(before, Snapshot(*doc));
    }
}

// Marks a deletion lifts at its start come back in the order they stood, whatever the order of the field list,
// and undo puts back the marks the deletion took among them exactly, format records between them or not.
TEST_F(FieldMarkEditingTest, MarksLiftedByADeletionComeBackInTheirOrder) {
    fields = {NewField(fkBookmark), NewField(fkLockedRange), NewField(fkBookmark)};  // F, L, E in the list
    fields[0]->Instruction = L"f";
    fields[2]->Instruction = L"e";
    Build({"[{B}[{C}[{A}]{C}o<19=20>lx{2}", "<19=20>a]{A}]{B}j{2}", "end{2}"});
    doc->SetStateFlag(sfHeadless, false);
    const std::string before = Snapshot(*doc);
    TDocPosRec start = P(0, 0), end = P(0, 3);
    int32_t flags = 0;
    void* const items[] = {nullptr, &start, &end, &flags};
    doc->ExecuteOperation(eoDeleteText, MakeOperationArgs(items));
    EXPECT_EQ(Fill("[{B}[{C}[{A}]{C}<19=20>{2}"), Text(0)) << "the locked range still holds the bookmarks";
    doc->Undo(true);
    EXPECT_EQ(before, Snapshot(*doc));
}

// An empty field at a paragraph's start, where a replacement puts in text: both its marks come back before the
// text, the end after the start, whatever the field's kind.
TEST_F(FieldMarkEditingTest, AnEmptyFieldAtAParagraphStartStaysWholeWhenTextGoesInThere) {
    for (uint8_t kind : {fkBookmark, fkLockedRange, fkField}) {
        SCOPED_TRACE(int(kind));
        SetUp();
        fields = {NewField(kind)};
        Build({"abc{2}", "[{A}]{A}{2}", "end{2}"});
        doc->SetStateFlag(sfHeadless, false);
        const std::string before = Snapshot(*doc);
        TDocPosRec at = P(1, 0);
        TMemory text;
        text.AppendString("b\ryz");
        int32_t flags = 0;
        void* const items[] = {&at, &at, &text, &flags};
        doc->ExecuteOperation(eoReplaceRange, MakeOperationArgs(items));
        EXPECT_EQ("abc{2}", Text(0));
        EXPECT_EQ(Fill("[{A}]{A}b{2}"), Text(1));
        doc->Undo(true);
        EXPECT_EQ(before, Snapshot(*doc));
    }
}

int gNoteOrderFixes = 0;

TEST_F(FieldMarkEditingTest, NoteOrderIsFixedWhenTheOutermostBracketCloses) {
    TFieldMarkServices services;
    services.fixNoteOrder = [](TDoc&) { ++gNoteOrderFixes; };
    const TFieldMarkServices previous = Install<TFieldMarkServices>(services);
    gNoteOrderFixes = 0;
    Build({"abcdef{2}"});
    CollectRangeMarks(*doc, P(0, 1), P(0, 2), false);
    CollectRangeMarks(*doc, P(0, 3), P(0, 4), false);
    RestoreRangeMarks(*doc, P(0, 3), P(0, 3));
    EXPECT_EQ(0, gNoteOrderFixes);
    RestoreRangeMarks(*doc, P(0, 1), P(0, 1));
    EXPECT_EQ(1, gNoteOrderFixes);
    Install<TFieldMarkServices>(previous);
}

}  // namespace

}  // namespace fieldmarkeditingtest
