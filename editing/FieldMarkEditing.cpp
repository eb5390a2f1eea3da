// Field marks changed through TInsDelFieldOperation records, so every step here is undone with the command.
#include "editing/FieldMarkEditing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/paragraphs/Par.h"
#include "document/fields/RangeMarks.h"
#include "editing/EditOperationArgs.h"
#include "editing/EditPrimitives.h"
#include "editing/EditRoutines.h"
#include "editing/undo/FieldRecords.h"
#include "editing/undo/OperationScope.h"
#include "editing/undo/UndoServices.h"

namespace {

bool SamePos(const TDocPosRec& a, int32_t par, int32_t chr) {
    return a.ParIndex == par && a.CharIndex == chr;
}

TDocPosRec Pos(int32_t par, int32_t chr) {
    TDocPosRec pos{};
    SetDocPos(par, chr, pos);
    return pos;
}

void RecordFieldRemoval(TDoc& doc, TField* field, const TDocPosRec& start, const TDocPosRec& end) {
    auto* record = new TInsDelFieldOperation(&doc, field, 1);
    record->StartPar = start.ParIndex;
    record->StartChar = start.CharIndex;
    record->EndPar = end.ParIndex;
    record->EndChar = end.CharIndex;
    if (field->Kind == fkObjectAnchor) record->Options |= foHidesShape;
    record->Execute();
}

// A position past the document's last paragraph (a bracket closed at a story's or the document's end) means
// the end of the last paragraph: there is no paragraph there to take the mark.
TDocPosRec ClampToDocument(const TDoc& doc, TDocPosRec pos) {
    const int32_t last = doc.GetParCount() - 1;
    if (pos.ParIndex > last) return Pos(last, std::max(doc.GetPar(last)->GetCharCount() - 1, 0));
    pos.ParIndex = std::max(pos.ParIndex, 0);
    pos.CharIndex = std::clamp(pos.CharIndex, 0, std::max(doc.GetPar(pos.ParIndex)->GetCharCount() - 1, 0));
    return pos;
}

bool IsIndexEntry(const TField& field) {
    return field.Kind == fkField && field.Type == kIndexEntryType;
}

// An end mark restored at a paragraph's start would close its field after the paragraph mark before it; it
// goes back to that paragraph's end instead, except where the field starts in this paragraph anyway: there it
// would close before it opens, whatever the field's kind.
TDocPosRec PlaceEndMark(const TDoc& doc, const TField& field, TDocPosRec pos, int32_t startPar) {
    if (pos.CharIndex != 0 || IsIndexEntry(field)) return pos;
    if (pos.ParIndex <= doc.GetStoryFirstPar(doc.GetStoryOfPar(pos.ParIndex))) return pos;
    if (startPar == pos.ParIndex) return pos;
    const int32_t prev = pos.ParIndex - 1;
    return Pos(prev, std::max(doc.GetPar(prev)->GetCharCount() - 1, 0));
}

// The block's own marks only: from its first paragraph's start to its last paragraph's end, before that
// paragraph's mark. Marks at the start of the paragraph after the block stay with that paragraph, which does
// not move.
TDocPosRec BlockEnd(const TDoc& doc, int32_t fromPar, int32_t toPar) {
    const int32_t last = std::clamp(toPar - 1, fromPar, doc.GetParCount() - 1);
    return Pos(last, std::max(doc.GetPar(last)->GetCharCount() - 1, 0));
}

void LiftParMarks(TDoc& doc, int32_t fromPar, int32_t toPar) {
    // The paragraph-move record lifts and restores marks each time it is applied: those steps are that record's
    // own effect and must not become records of the operation around it.
    TOperationScope unrecorded(doc, nullptr);
    if (doc.GetParCount() == 0 || fromPar < 0 || fromPar >= doc.GetParCount()) {
        CollectRangeMarks(doc, Pos(0, 0), Pos(0, 0), false);  // an empty bracket, so the restore stays paired
        return;
    }
    CollectRangeMarks(doc, Pos(fromPar, 0), BlockEnd(doc, fromPar, toPar), false);
}

// The notes are not put in order here: that is a recorded step of the command that moved the paragraphs. Done
// inside the record it would be unrecorded, and a redo would order the notes twice.
void RestoreParMarks(TDoc& doc, int32_t fromPar, int32_t toPar) {
    TOperationScope unrecorded(doc, nullptr);  // as in LiftParMarks
    TStateFlagScope noNoteOrder(doc, sfNoNoteOrder, true);
    if (doc.GetParCount() == 0 || fromPar < 0 || fromPar >= doc.GetParCount()) {
        RestoreRangeMarks(doc, Pos(0, 0), Pos(0, 0));
        return;
    }
    RestoreRangeMarks(doc, Pos(fromPar, 0), BlockEnd(doc, fromPar, toPar));
}

}  // namespace

bool InsDelFieldMark(TDoc& doc, TField* field, int32_t parIndex, int32_t charIndex, TFieldMarkOrder order,
                     bool remove, bool isEnd) {
    if (!field || parIndex < 0 || parIndex >= doc.GetParCount()) return false;
    auto* record = new TInsDelFieldOperation(&doc, field, remove ? 1 : 0);
    record->Marks = isEnd ? fmEnd : fmStart;
    record->StartPar = record->EndPar = parIndex;
    record->StartChar = record->EndChar = std::max(charIndex, 0);
    record->StartOrder = record->EndOrder = order;
    record->Execute();
    return true;
}

bool InsertFieldMarks(TDoc& doc, TField* field, const TDocPosRec& start, const TDocPosRec& end) {
    const int32_t count = doc.GetParCount();
    if (!field || start.ParIndex < 0 || end.ParIndex >= count || CompareDocPos(start, end) > 0) return false;
    auto* record = new TInsDelFieldOperation(&doc, field, 0);
    record->StartPar = start.ParIndex;
    record->StartChar = std::max(start.CharIndex, 0);
    record->StartOrder = kMarkOrderFirst;
    record->EndPar = end.ParIndex;
    record->EndChar = std::max(end.CharIndex, 0);
    record->EndOrder = kMarkOrderLast;
    record->Execute();
    return true;
}

// A field without its end mark (a damaged document) loses its start mark alone: a removal of both would put
// back on undo an end mark that never stood there.
void RemoveFieldRecorded(TDoc& doc, TField* field) {
    TDocRangeRec range{};
    if (!field || !doc.Fields.Contains(field) || !doc.GetFieldRange(field, range)) return;
    if (HasFieldMarkAt(doc, field, true, range.EndPos)) {
        RecordFieldRemoval(doc, field, range.StartPos, range.EndPos);
    } else {
        InsDelFieldMark(doc, field, range.StartPos.ParIndex, range.StartPos.CharIndex, kMarkOrderLast, true, false);
    }
    TPostActions& post = doc.GetPostActions();
    SetDocPos(doc.CaretPos.ParIndex, doc.CaretPos.CharIndex, post.CaretPos);
    post.CaretPos.LineIndex = 0;
    if (doc.Selection) post.Selection->Assign(*doc.Selection);
}

void RemoveFields(TDoc& doc, const TList& fields) {
    for (int i = fields.Count() - 1; i >= 0; --i) RemoveFieldRecorded(doc, static_cast<TField*>(fields[i]));
}

bool DeleteBookmark(TDoc& doc, const std::string& name) {
    const TStringList& bookmarks = doc.GetBookmarkList();
    const int index = bookmarks.IndexOf(name);
    if (index < 0) return false;
    RemoveFieldRecorded(doc, static_cast<TField*>(bookmarks.GetObject(index)));
    return true;
}

// Pairing runs before anything is lifted, so a field lying wholly in the range goes as one recorded removal
// and only the marks of fields reaching out of the range are taken out one by one.
void CollectRangeMarks(TDoc& doc, const TDocPosRec& start, const TDocPosRec& end, bool insertion) {
    doc.FieldMarkBrackets.emplace_back();
    if (doc.Fields.Count() == 0 || doc.GetParCount() == 0) return;
    TDocRangeRec given{};
    DocRangeFromPositions(start, end, given);
    given = OrderedDocRange(given);
    const TDocRangeRec range = AdjustMarkScanRange(doc, given);
    std::vector<TPendingFieldMark> found;
    FindKeptRangeMarks(doc, given, insertion, found);

    std::vector<bool> dropped(found.size(), false);
    for (size_t i = 0; i < found.size(); ++i) {
        const TPendingFieldMark& m = found[i];
        if (dropped[i] || m.isEnd || m.field->Kind == fkObjectAnchor) continue;
        if (SamePos(range.EndPos, m.parIndex, m.charIndex)) continue;
        size_t j = i + 1;
        while (j < found.size() && !(found[j].field == m.field && found[j].isEnd)) ++j;
        if (j == found.size()) continue;
        const TPendingFieldMark& e = found[j];
        // A paragraph move (flag 89) deletes nothing: a field wholly inside travels with its paragraphs.
        const bool travels = m.field->Kind == fkNoteReference || doc.GetStateFlag(sfLiftStoryMarksOnly);
        // An empty field at the range start holds none of the deleted text: its marks are lifted like those of
        // fields reaching out of the range and come back at the deletion point, else the deletion took them.
        if (!travels && SamePos(range.StartPos, e.parIndex, e.charIndex) &&
            !doc.GetStateFlag(sfKeepEmptyFieldsAtStart))
            continue;
        dropped[i] = dropped[j] = true;
        if (travels) continue;
        if (doc.GetStateFlag(sfKeepExactFieldSpan) && SamePos(given.StartPos, m.parIndex, m.charIndex) &&
            SamePos(given.EndPos, e.parIndex, e.charIndex))
            continue;
        RecordFieldRemoval(doc, m.field, Pos(m.parIndex, m.charIndex), Pos(e.parIndex, e.charIndex));
    }

    std::vector<TPendingFieldMark> pending;
    for (size_t i = 0; i < found.size(); ++i) {
        if (dropped[i]) continue;
        const TPendingFieldMark& m = found[i];
        InsDelFieldMark(doc, m.field, m.parIndex, m.charIndex, kMarkOrderLast, true, m.isEnd);
        pending.push_back(m);
    }
    TFieldMarkBracket& bracket = doc.FieldMarkBrackets.back();
    bracket.marks = std::move(pending);
    bracket.start = range.StartPos;
}

void RestoreRangeMarks(TDoc& doc, const TDocPosRec& position, const TDocPosRec& second) {
    if (doc.FieldMarkBrackets.empty()) return;
    const TFieldMarkBracket bracket = std::move(doc.FieldMarkBrackets.back());
    doc.FieldMarkBrackets.pop_back();
    std::vector<std::pair<TField*, int32_t>> startPars;  // where this bracket put start marks back
    for (const TPendingFieldMark& m : bracket.marks) {
        if (!doc.Fields.Contains(m.field) || doc.GetParCount() == 0) continue;
        TDocPosRec target = SamePos(bracket.start, m.parIndex, m.charIndex) ? position : second;
        target = ClampToDocument(doc, target);
        if (m.isEnd) {
            int32_t startPar = -1;
            for (const auto& [field, par] : startPars)
                if (field == m.field) startPar = par;
            TDocRangeRec range{};
            if (startPar < 0 && doc.GetFieldRange(m.field, range)) startPar = range.StartPos.ParIndex;
            target = PlaceEndMark(doc, *m.field, target, startPar);
        } else {
            startPars.emplace_back(m.field, target.ParIndex);
        }
        InsDelFieldMark(doc, m.field, target.ParIndex, target.CharIndex, kMarkOrderLast, false, m.isEnd);
    }
    TPostActions& post = doc.GetPostActions();
    SetDocPos(doc.CaretPos.ParIndex, doc.CaretPos.CharIndex, post.CaretPos);
    post.CaretPos.LineIndex = 0;
    // Deletions may nest: the note stories follow their reference marks once the outermost bracket closes.
    if (doc.FieldMarkBrackets.empty() && Answers<TFieldMarkServices>().fixNoteOrder)
        Answers<TFieldMarkServices>().fixNoteOrder(doc);
}

void LockSelection(TDoc& doc, const TList* fields) {
    if (fields) {
        RemoveFields(doc, *fields);
    } else if (doc.Selection) {
        for (int i = doc.Selection->GetCount() - 1; i >= 0; --i) {
            const TDocRangeRec* r = doc.Selection->GetRange(i);
            TDocRangeRec range{};
            if (CompareDocPos(r->StartPos, r->EndPos) > 0) {
                DocRangeFromPositions(r->EndPos, r->StartPos, range);
            } else {
                DocRangeFromPositions(r->StartPos, r->EndPos, range);
            }
            // An empty range locks nothing; an existing locked range is not locked twice.
            if (CompareDocPos(range.StartPos, range.EndPos) == 0 || FindLockedRangeField(doc, range)) continue;
            TField* field = doc.CreateField(fkLockedRange, 0, L"");
            if (!InsertFieldMarks(doc, field, range.StartPos, range.EndPos)) doc.RemoveField(field);
        }
    }
    TPostActions& post = doc.GetPostActions();
    TDocPosRec caret = Pos(doc.CaretPos.ParIndex, doc.CaretPos.CharIndex);
    if (doc.Selection && doc.Selection->GetCount() > 0) {
        bool inside = false;
        for (int i = 0; i < doc.Selection->GetCount() && !inside; ++i) {
            const TDocRangeRec* r = doc.Selection->GetRange(i);
            const TDocPosRec& lo = CompareDocPos(r->StartPos, r->EndPos) > 0 ? r->EndPos : r->StartPos;
            const TDocPosRec& hi = CompareDocPos(r->StartPos, r->EndPos) > 0 ? r->StartPos : r->EndPos;
            inside = CompareDocPos(lo, caret) <= 0 && CompareDocPos(caret, hi) <= 0;
        }
        if (!inside) {
            const TDocRangeRec* first = doc.Selection->GetRange(0);
            caret = CompareDocPos(first->StartPos, first->EndPos) > 0 ? first->EndPos : first->StartPos;
        }
    }
    SetDocPos(caret.ParIndex, caret.CharIndex, post.CaretPos);
    post.CaretPos.LineIndex = 0;
    post.Selection->Clear();
}

void InstallFieldMarkServices() {
    TUndoServices services = Answers<TUndoServices>();
    services.liftSpanMarks = LiftParMarks;
    services.restoreSpanMarks = RestoreParMarks;
    Install<TUndoServices>(services);
}

namespace {

intptr_t DeleteBookmarkRoutine(TDoc& doc, const TDeleteBookmarkArgs& args) {
    if (args.name) DeleteBookmark(doc, *args.name);
    return 0;
}

intptr_t RemoveFieldsRoutine(TDoc& doc, const TRemoveFieldsArgs& args) {
    if (args.fields) RemoveFields(doc, *args.fields);
    return 0;
}

intptr_t LockSelectionRoutine(TDoc& doc, const TLockSelectionArgs& args) {
    LockSelection(doc, args.fields);
    return 0;
}

}  // namespace

void RegisterFieldMarkRoutines() {
    RegisterEditRoutine<TDeleteBookmarkArgs, DeleteBookmarkRoutine>();
    RegisterEditRoutine<TRemoveFieldsArgs, RemoveFieldsRoutine>();
    RegisterEditRoutine<TLockSelectionArgs, LockSelectionRoutine>();
}
