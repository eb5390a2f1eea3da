// The content record's application in both directions, the objects that travel with the content, and the
// freeing of what a record still holds when it goes.
#include "editing/undo/ContentRecord.h"

#include <algorithm>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/tables/TableRow.h"
#include "document/shapes/Shape.h"
#include "editing/undo/ContentFragment.h"
#include "editing/undo/UndoFlags.h"
#include "editing/undo/UndoServices.h"
#include "layout/view/DocView.h"
#include "layout/view/SplitView.h"

namespace {

// Visits the object records of a fragment (paragraph-format blocks skipped).
template <class F>
void ForEachObjectRecord(const TMemory& content, F&& visit) {
    const uint8_t* p = content.Data();
    const int32_t n = content.Length();
    for (int32_t off = 0; off < n;) {
        const uint8_t b = p[off];
        if (b == 0) {
            if (off + kRecordSize > n) return;
            visit(p[off + 1], static_cast<THandle>(RecordValue(p + off)));
            off += kRecordSize;
        } else if (b == kFragmentParEnd && off + 1 < n && p[off + 1] == kFragmentParFormat) {
            off += 1 + kParFormatBlockSize;
        } else {
            ++off;
        }
    }
}

void SetShapeRemoved(TShape* shape, bool removed) {
    if (!shape) return;
    if (removed) {
        shape->Flags |= shfRemoved;
    } else {
        shape->Flags &= static_cast<uint8_t>(~shfRemoved);
    }
}

// The section whose text holds the paragraph: the one its own break or the next one ends, else the last.
TSection* SectionHolding(TDoc& doc, int32_t parIndex) {
    for (int32_t i = std::max(parIndex, 0); i < doc.StoryParCounts[stMain]; ++i)
        if (TSection* section = doc.GetPar(i)->GetEndingSection()) return section;
    return doc.Sections.Count() > 0 ? static_cast<TSection*>(doc.Sections.Last()) : nullptr;
}

}  // namespace

// Only the record's own fragment is walked: objects standing in the document are not the record's. The section
// list is kept in document order: sections coming in, in fragment order, go before the section whose text the
// insertion splits (found before the paragraphs change).
void TInsDelOperation::MoveObjects(bool in) {
    if (!OwnsObjects) return;
    TSection* following = nullptr;
    bool followingKnown = false;
    ForEachObjectRecord(Content, [&](uint8_t kind, THandle handle) {
        switch (kind) {
        case ckSectionBreak:
            if (auto* section = ObjectOf<TSection>(handle)) {
                if (in) {
                    if (!followingKnown) {
                        following = SectionHolding(*Doc, StartPar);
                        followingKnown = true;
                    }
                    const int at = following ? Doc->Sections.IndexOf(following) : -1;
                    if (!Doc->Sections.Contains(section)) Doc->Sections.Insert(at >= 0 ? at : 0, section);
                } else {
                    Doc->Sections.Remove(section);
                    Doc->SectionIndex.Remove(section);
                }
                Doc->SetStateFlag(ufSectionIndexStale, true);
                Doc->SetStateFlag(ufSectionMetricsStale, true);
            }
            break;
        case ckRowEnd:
            if (auto* row = ObjectOf<TTableRow>(handle)) {
                if (in) {
                    if (!Doc->TableRows.Contains(row)) Doc->TableRows.Add(row);
                } else {
                    Doc->TableRows.Remove(row);
                }
            }
            break;
        case ckAnchoredObject:
            SetShapeRemoved(ObjectOf<TShape>(handle), !in);
            break;
        case ckFieldStart:
            if (auto* field = ObjectOf<TField>(handle)) {
                if (in) {
                    if (!Doc->Fields.Contains(field)) Doc->Fields.Add(field);
                } else {
                    Doc->Fields.Remove(field);
                    Doc->FieldIndex.Remove(field);
                }
                if (field->Kind == fkObjectAnchor) SetShapeRemoved(ShapeOfAnchorField(field), !in);
                if (in && (field->Kind == fkObjectAnchor || field->Kind == fkDropCap) && StartPar < Doc->GetParCount())
                    Doc->GetPar(StartPar)->Flags |= pfBesideShape;
            }
            break;
        default:
            break;
        }
    });
}

bool TInsDelOperation::IsKept(int32_t handle) const {
    return KeptMarks && KeptMarks->Contains(TList::FromInt(handle));
}

void TInsDelOperation::CollectKeptMarks(const TPar& par, int32_t offset) {
    if (!KeptMarks) KeptMarks = std::make_unique<TList>();
    const uint8_t* p = par.Content.Data();
    const int32_t n = par.Content.Length();
    while (offset + kRecordSize <= n && p[offset] == 0 && IsFieldMarkKind(p[offset + 1])) {
        KeptMarks->AddInt(RecordValue(p + offset));
        offset += kRecordSize;
    }
}

int32_t TInsDelOperation::DeleteUnkeptMarks(TPar& par, int32_t offset) {
    int32_t removed = 0;
    while (offset + kRecordSize <= par.Content.Length()) {
        const uint8_t* p = par.Content.Data();
        if (p[offset] != 0 || !IsFieldMarkKind(p[offset + 1])) break;
        if (IsKept(RecordValue(p + offset))) {
            offset += kRecordSize;
        } else {
            par.Content.Delete(offset, kRecordSize);
            removed += kRecordSize;
        }
    }
    return removed;
}

void TInsDelOperation::RecordStreamPart(const TPar& par, int32_t from, int32_t to) {
    const uint8_t* p = par.Content.Data();
    while (from + kRecordSize <= to && p[from] == 0 && IsFieldMarkKind(p[from + 1]) && IsKept(RecordValue(p + from)))
        from += kRecordSize;
    if (to > from) Content.AppendBuffer(p + from, to - from);
}

// The properties that differ between the span's first character and the character after the span.
void TInsDelOperation::AppendEdgeFormats(TMemory& out, bool startEdge) const {
    for (int i = 0; i < kCharPropCount; ++i) {
        if (Doc->RangeStartFormat[i] == Doc->RangeEndFormat[i]) continue;
        AppendFormatRecord(out, static_cast<uint8_t>(i), startEdge ? Doc->RangeStartFormat[i] : Doc->RangeEndFormat[i]);
    }
}

// The other pane of a split window keeps its caret on the same text.
void TInsDelOperation::FollowInOtherPane(bool removal) {
    if (!Doc->ViewState) return;
    TSplitView_PaneData* pane = Doc->View().OtherPane;
    if (!Doc->View().SplitOn || !pane) return;
    TDocRangeRec span{}, empty{};
    SetDocRange(StartPar, StartChar, EndPar, EndChar, span);
    SetCollapsedDocRange(StartPar, StartChar, empty);
    TPooledFragment caret;
    caret->SetSingleRange(pane->Caret.ParIndex, pane->Caret.CharIndex, pane->Caret.ParIndex, pane->Caret.CharIndex);
    caret->AdjustForEdit(removal ? span : empty, removal ? empty : span);
    pane->Caret.ParIndex = caret->GetRange(0)->StartPos.ParIndex;
    pane->Caret.CharIndex = caret->GetRange(0)->StartPos.CharIndex;
}

void TInsDelOperation::Undo() {
    const int fieldCount = Doc->Fields.Count();
    const bool removal = Direction == idRemove;
    if (Direction == idRemove) {
        TDocRangeRec span{};
        SetDocRange(StartPar, StartChar, EndPar, EndChar, span);
        if (EndPar >= Doc->GetParCount()) {
            const int32_t last = Doc->GetParCount() - 1;
            SetDocPos(last, Doc->GetPar(last)->GetCharCount(), span.EndPos);
        }
        Doc->UpdateRangeEdgeFormats(span);
        if (ParBreaks > 0) {
            RemoveAcrossPars();
        } else {
            RemoveInPar();
        }
    } else if (ParBreaks > 0) {
        InsertAcrossPars();
    } else {
        InsertInPar();
    }
    FollowInOtherPane(removal);
    Direction ^= 1;
    // Marks only moved within the paragraph when the edit stays inside it and no field came or went; with
    // paragraph breaks those after the edit moved by whole paragraphs.
    if (Doc->Fields.Count() != fieldCount) {
        Doc->MarkFieldsDirty();
    } else if (ParBreaks == 0) {
        Doc->MarkFieldsDirty(StartPar, StartPar);
    } else {
        Doc->ShiftFieldMarks(StartPar, removal ? -ParBreaks : ParBreaks);
    }
    RestartSpellCheck(*Doc);
    Doc->ClearTableCache();
}

// Only content the record still holds after a removal is its own; a shape-anchor field takes its shape along.
TInsDelOperation::~TInsDelOperation() {
    if (!OwnsObjects || Direction != idInsert || Content.Length() == 0) return;
    ForEachObjectRecord(Content, [&](uint8_t kind, THandle handle) {
        switch (kind) {
        case ckAnchoredObject:
            if (auto* shape = ObjectOf<TShape>(handle)) Doc->DeleteShape(shape);
            break;
        case ckFieldStart:
            if (auto* field = ObjectOf<TField>(handle)) {
                if (field->Kind == fkObjectAnchor)
                    if (TShape* shape = ShapeOfAnchorField(field)) Doc->DeleteShape(shape);
                if (!InHyperlinkHistory(*Doc, field)) delete field;
            }
            break;
        case ckSectionBreak:
            delete ObjectOf<TSection>(handle);
            break;
        case ckRowEnd:
            delete ObjectOf<TTableRow>(handle);
            break;
        default:
            break;
        }
    });
}
