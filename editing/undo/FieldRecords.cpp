// Field marks put in and taken out at their place among the other marks of their position, and field
// properties exchanged.
#include "editing/undo/FieldRecords.h"

#include <utility>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Par.h"
#include "document/shapes/Shape.h"
#include "editing/undo/ContentFragment.h"
#include "editing/undo/UndoFlags.h"
#include "editing/undo/UndoServices.h"

using undo_internal::ClearParCaches;

// The marks counted before it become its order, so putting it back finds the same place among them.
int32_t TInsDelFieldOperation::RemoveMark(uint8_t kind, int32_t parIndex, int32_t charIndex) {
    TPar* par = Doc->GetPar(parIndex);
    const uint8_t* p = par->Content.Data();
    const int32_t n = par->Content.Length();
    int32_t passed = 0;
    for (int32_t off = InsertionPoint(*par, charIndex); off + kRecordSize <= n && p[off] == 0; off += kRecordSize) {
        const uint8_t k = p[off + 1];
        if (!IsZeroWidthKind(k)) break;
        if (!IsFieldMarkKind(k)) continue;
        if (k == kind && static_cast<THandle>(RecordValue(p + off)) == Field->Handle()) {
            par->Content.Delete(off, kRecordSize);
            ClearParCaches(*par);
            return passed;
        }
        ++passed;
    }
    return kMarkOrderLast;
}

void TInsDelFieldOperation::InsertMark(uint8_t kind, int32_t parIndex, int32_t charIndex, int32_t order) {
    TPar* par = Doc->GetPar(parIndex);
    const uint8_t* p = par->Content.Data();
    const int32_t n = par->Content.Length();
    // The marks are counted as the removal counted them: format records among them are passed over, since the
    // stream is not normalised between the steps of an operation.
    int32_t off = InsertionPoint(*par, charIndex);
    for (int32_t passed = 0; passed < order && off + kRecordSize <= n && p[off] == 0 && IsZeroWidthKind(p[off + 1]);
         off += kRecordSize)
        if (IsFieldMarkKind(p[off + 1])) ++passed;
    InsertFormatRecord(par->Content, off, kind, static_cast<int32_t>(Field->Handle()));
    ClearParCaches(*par);
}

void TInsDelFieldOperation::Undo() {
    Doc->MarkParDirty((Marks & fmStart) ? StartPar : EndPar);
    const bool both = (Marks & (fmStart | fmEnd)) == (fmStart | fmEnd);
    TShape* shape = (Options & foHidesShape) ? ShapeOfAnchorField(Field) : nullptr;
    if (Present) {
        if (Marks & fmEnd) EndOrder = RemoveMark(ckFieldEnd, EndPar, EndChar);
        if (Marks & fmStart) StartOrder = RemoveMark(ckFieldStart, StartPar, StartChar);
        if (both) {
            Doc->Fields.Remove(Field);
            Doc->FieldIndex.Remove(Field);
        }
        if (shape) shape->Flags |= shfRemoved;
        Present = 0;
    } else {
        if (Marks & fmStart) InsertMark(ckFieldStart, StartPar, StartChar, StartOrder);
        if (Marks & fmEnd) InsertMark(ckFieldEnd, EndPar, EndChar, EndOrder);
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
