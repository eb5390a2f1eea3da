// Which marks of a range outlive its deletion: those of fields reaching out of the range, picked by the kind of
// field and the switches of the primitive that deletes.
#include "document/fields/RangeMarks.h"

#include <algorithm>

#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/fields/FieldIndex.h"
#include "document/paragraphs/Par.h"
#include "document/paragraphs/ParInternal.h"

namespace {

bool IsBookmarkLike(const TField& field) {
    return field.Kind == fkBookmark || (field.Kind == fkField && field.Type == kIndexEntryType);
}

bool KeepWithoutInsertion(const TDoc& doc, const TField& field) {
    if (!doc.GetStateFlag(sfLiftStoryMarksOnly)) return true;
    return field.Kind == fkNoteBody || field.Kind == fkHeaderFooter;
}

// The insert-content primitive keeps fewer marks: what it inserts brings its own.
bool KeepWithInsertion(const TDoc& doc, const TField& field, bool isEnd, bool startPending) {
    const bool bookmarks = doc.GetStateFlag(sfKeepBookmarkMarks);
    if (isEnd) return IsBookmarkLike(field) && bookmarks && startPending;
    if (IsBookmarkLike(field) && !bookmarks) return false;
    if (doc.GetStateFlag(sfKeepAllStartMarks)) return true;
    switch (field.Kind) {
        case fkField:
        case fkNoteReference:
        case fkNoteNumber:
            return true;
        case fkBookmark:
        case fkDropCap:
            return bookmarks;
        default:
            return false;
    }
}

}  // namespace

// An end after a paragraph's mark stands at the next paragraph's start, unless that paragraph is another
// story's: the marks opening a note or a header after the main text's end are not the range's.
TDocRangeRec AdjustMarkScanRange(const TDoc& doc, const TDocRangeRec& range) {
    TDocRangeRec r = OrderedDocRange(range);
    const int32_t last = doc.GetParCount() - 1;
    for (TDocPosRec* pos : {&r.StartPos, &r.EndPos}) {
        pos->ParIndex = std::clamp(pos->ParIndex, 0, last);
        pos->CharIndex = std::clamp(pos->CharIndex, 0, doc.GetPar(pos->ParIndex)->GetCharCount());
    }
    const int32_t end = r.EndPos.ParIndex;
    if (end < last && r.EndPos.CharIndex >= doc.GetPar(end)->GetCharCount() &&
        doc.GetStoryOfPar(end) == doc.GetStoryOfPar(end + 1))
        SetDocPos(end + 1, 0, r.EndPos);
    return r;
}

void FindKeptRangeMarks(const TDoc& doc, const TDocRangeRec& range, bool insertion,
                        std::vector<TPendingFieldMark>& marks) {
    if (doc.Fields.Count() == 0 || doc.GetParCount() == 0) return;
    const TDocRangeRec r = AdjustMarkScanRange(doc, range);
    const bool nonEmpty = CompareDocPos(r.StartPos, r.EndPos) != 0;
    const bool anchorsKept = !doc.GetStateFlag(sfKeepEmptyFieldsAtStart) &&
                             (nonEmpty || doc.GetStateFlag(sfKeepAllStartMarks) ||
                              doc.GetStateFlag(sfKeepBookmarkMarks));
    for (int32_t p = r.StartPos.ParIndex; p <= r.EndPos.ParIndex; ++p) {
        const TPar* par = doc.GetPar(p);
        const int32_t from = p == r.StartPos.ParIndex ? r.StartPos.CharIndex : 0;
        const int32_t to = p == r.EndPos.ParIndex ? r.EndPos.CharIndex : INT32_MAX;
        const bool parSurvives = (p == r.StartPos.ParIndex && r.StartPos.CharIndex > 0) ||
                                 (p == r.EndPos.ParIndex && r.EndPos.CharIndex < par->GetCharCount());
        const auto visit = [&](const par_internal::TFieldMark& m) {
            if (m.charPos > to) return false;
            if (m.charPos < from) return true;
            TField* field = ObjectOf<TField>(static_cast<THandle>(m.handle));
            if (!field || !doc.Fields.Contains(field)) return true;
            bool keep;
            if (field->Kind == fkObjectAnchor) {
                // A paragraph move deletes nothing: the anchor travels with its character, not to the block's end.
                keep = anchorsKept && parSurvives && !doc.GetStateFlag(sfLiftStoryMarksOnly);
            } else if (insertion && m.start && HasFieldMarkAt(doc, field, true, TDocPosRec{p, m.charPos, 0, 0})) {
                keep = false;  // an empty field where the content goes stays whole, before it
            } else if (insertion) {
                const bool startPending = std::any_of(marks.begin(), marks.end(), [&](const TPendingFieldMark& k) {
                    return k.field == field && !k.isEnd;
                });
                keep = KeepWithInsertion(doc, *field, !m.start, startPending);
            } else {
                keep = KeepWithoutInsertion(doc, *field);
            }
            if (keep) marks.push_back(TPendingFieldMark{field, !m.start, p, m.charPos});
            return true;
        };
        par_internal::ForEachFieldMark(par->Content.Data(), par->Content.Length(), visit);
    }
}

TField* FindLockedRangeField(const TDoc& doc, const TDocRangeRec& range) {
    TDocRangeRec r = OrderedDocRange(range);
    const TList& locked = doc.GetLockedFields();
    for (int i = 0; i < locked.Count(); ++i) {
        auto* field = static_cast<TField*>(locked[i]);
        TDocRangeRec fr{};
        if (doc.GetFieldRange(field, fr) && CompareDocPos(fr.StartPos, r.StartPos) == 0 &&
            CompareDocPos(fr.EndPos, r.EndPos) == 0)
            return field;
    }
    return nullptr;
}

bool HasFieldMarkAt(const TDoc& doc, const TField* field, bool isEnd, const TDocPosRec& pos) {
    if (!field || pos.ParIndex < 0 || pos.ParIndex >= doc.GetParCount()) return false;
    const TPar* par = doc.GetPar(pos.ParIndex);
    bool found = false;
    par_internal::ForEachFieldMark(par->Content.Data(), par->Content.Length(), [&](const par_internal::TFieldMark& m) {
        if (m.charPos > pos.CharIndex) return false;
        found = m.charPos == pos.CharIndex && m.start == !isEnd && static_cast<THandle>(m.handle) == field->Handle();
        return !found;
    });
    return found;
}
