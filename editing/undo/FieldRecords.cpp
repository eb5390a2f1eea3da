// Field marks put in and taken out at their place among the other marks of their position, and field
// properties exchanged.
#include "editing/undo/FieldRecords.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "document/shapes/Shape.h"
#include "editing/undo/ContentFragment.h"
#include "editing/undo/UndoFlags.h"
#include "editing/undo/UndoServices.h"

using undo_internal::ClearParCaches;

namespace {

uint64_t MarkKey(const uint8_t* rec) {
    return static_cast<uint64_t>(rec[1]) << 32 | static_cast<uint32_t>(RecordValue(rec));
}

// The offsets of the field-mark records in the run of zero-width records from offset on.
std::vector<int32_t> RunMarkSlots(const TPar& par, int32_t offset) {
    const uint8_t* p = par.Content.Data();
    const int32_t n = par.Content.Length();
    std::vector<int32_t> slots;
    for (int32_t off = offset; off + kRecordSize <= n && p[off] == 0 && IsZeroWidthKind(p[off + 1]);
         off += kRecordSize)
        if (IsFieldMarkKind(p[off + 1])) slots.push_back(off);
    return slots;
}

}  // namespace

// The marks counted before it become its order, so putting it back finds the same place among them.
int32_t TInsDelFieldOperation::RemoveMark(uint8_t kind, int32_t parIndex, int32_t charIndex,
                                          std::vector<uint64_t>& run) {
    TPar* par = Doc->GetPar(parIndex);
    const uint8_t* p = par->Content.Data();
    const std::vector<int32_t> slots = RunMarkSlots(*par, InsertionPoint(*par, charIndex));
    run.clear();
    for (size_t i = 0; i < slots.size(); ++i) {
        const int32_t off = slots[i];
        if (p[off + 1] != kind || static_cast<THandle>(RecordValue(p + off)) != Field->Handle()) continue;
        for (const int32_t slot : slots) run.push_back(MarkKey(p + slot));
        par->Content.Delete(off, kRecordSize);
        ClearParCaches(*par);
        return static_cast<int32_t>(i);
    }
    return kMarkOrderLast;
}

void TInsDelFieldOperation::InsertMark(uint8_t kind, int32_t parIndex, int32_t charIndex, int32_t order,
                                       const std::vector<uint64_t>& run) {
    TPar* par = Doc->GetPar(parIndex);
    const uint8_t* p = par->Content.Data();
    const int32_t n = par->Content.Length();
    // The marks are counted as the removal counted them: format records among them are passed over, since the
    // stream is not normalised between the steps of an operation.
    const int32_t start = InsertionPoint(*par, charIndex);
    int32_t off = start;
    for (int32_t passed = 0; passed < order && off + kRecordSize <= n && p[off] == 0 && IsZeroWidthKind(p[off + 1]);
         off += kRecordSize)
        if (IsFieldMarkKind(p[off + 1])) ++passed;
    InsertFormatRecord(par->Content, off, kind, static_cast<int32_t>(Field->Handle()));
    // The same marks in another order: the run is put back as it stood.
    const std::vector<int32_t> slots = RunMarkSlots(*par, start);
    if (!run.empty() && slots.size() == run.size()) {
        uint8_t* q = par->Content.Data();
        std::vector<uint64_t> now;
        for (const int32_t slot : slots) now.push_back(MarkKey(q + slot));
        std::vector<uint64_t> sortedNow = now, sortedRun = run;
        std::sort(sortedNow.begin(), sortedNow.end());
        std::sort(sortedRun.begin(), sortedRun.end());
        if (sortedNow == sortedRun && now != run) {
            for (size_t i = 0; i < slots.size(); ++i) {
                q[slots[i] + 1] = static_cast<uint8_t>(run[i] >> 32);
                SetRecordValue(q + slots[i], static_cast<int32_t>(static_cast<uint32_t>(run[i])));
            }
        }
    }
    ClearParCaches(*par);
}

void TInsDelFieldOperation::Undo() {
    Doc->MarkParDirty((Marks & fmStart) ? StartPar : EndPar);
    const bool both = (Marks & (fmStart | fmEnd)) == (fmStart | fmEnd);
    TShape* shape = (Options & foHidesShape) ? ShapeOfAnchorField(Field) : nullptr;
    if (Present) {
        if (Marks & fmEnd) EndOrder = RemoveMark(ckFieldEnd, EndPar, EndChar, EndRun);
        if (Marks & fmStart) StartOrder = RemoveMark(ckFieldStart, StartPar, StartChar, StartRun);
        if (both) {
            Doc->Fields.Remove(Field);
            Doc->FieldIndex.Remove(Field);
        }
        if (shape) shape->Flags |= shfRemoved;
        Present = 0;
    } else {
        if (Marks & fmStart) InsertMark(ckFieldStart, StartPar, StartChar, StartOrder, StartRun);
        if (Marks & fmEnd) InsertMark(ckFieldEnd, EndPar, EndChar, EndOrder, EndRun);
        if (both && !Doc->Fields.Contains(Field)) Doc->Fields.Add(Field);
        if (shape) shape->Flags &= static_cast<uint8_t>(~shfRemoved);
        Present = 1;
    }
    const int32_t first = (Marks & fmStart) ? StartPar : EndPar;
    const int32_t last = (Marks & fmEnd) ? EndPar : StartPar;
    for (int32_t i = first; i <= last && i < Doc->GetParCount(); ++i) ClearParCaches(*Doc->GetPar(i));
    RestartSpellCheck(*Doc);
    Doc->MarkFieldsDirty();
}

TInsDelFieldOperation::~TInsDelFieldOperation() {
    const bool both = (Marks & (fmStart | fmEnd)) == (fmStart | fmEnd);
    if (!Present && both && !(Options & foNeverFree) && !InHyperlinkHistory(*Doc, Field)) delete Field;
}

void TEditFieldOperation::Undo() {
    std::swap(Field->Instruction, Instruction);
    Doc->MarkFieldsDirty();
}

// What a field shows can depend on its type (a page number is laid out per page): its paragraphs are laid out
// again.
void TChangeFieldPropsOperation::Undo() {
    std::swap(Field->Type, Type);
    std::swap(Field->Instruction, Instruction);
    TDocRangeRec range;
    if (Doc->GetFieldRange(Field, range)) {
        Doc->MarkParDirty(range.StartPos.ParIndex);
        for (int32_t p = range.StartPos.ParIndex; p <= range.EndPos.ParIndex; ++p)
            undo_internal::ResetParLayout(*Doc, p);
    }
    Doc->MarkFieldsDirty();
}
