// Deleting one range or every range of a list, last first, then the repairs the whole deletion needs.
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/paragraphs/Par.h"
#include "editing/EditPrimitives.h"

namespace {

// Later ranges first, so the earlier ones keep their positions. Only a range that was deleted leaves the caret
// at its start; after a refused one the caret is whatever it was, and limiting to it would cut the next range.
void DeleteRanges(TDoc& doc, const TCompoundFragment& ranges, int32_t flags) {
    TPooledFragment sorted;
    sorted->Assign(ranges);
    sorted->SortAndMerge();
    bool first = true;
    for (int i = sorted->GetCount() - 1; i >= 0; --i) {
        TDocRangeRec r = *sorted->GetRange(i);
        if (!first) {
            // The deletion after this range left the caret at its start; nothing here lies beyond it.
            const TDocPosRec& caret = doc.GetPostActions().CaretPos;
            if (CompareDocPos(r.StartPos, caret) > 0) r.StartPos = caret;
            if (CompareDocPos(r.EndPos, caret) > 0) r.EndPos = caret;
        }
        if (IsDocRangeEmpty(r)) continue;
        int32_t rangeFlags = flags;
        if (flags & dfSmartSpacingByWord)
            rangeFlags = doc.IsWholeWordRange(r) ? (flags | dfSmartSpacing) : (flags & ~dfSmartSpacing);
        if (doc.DeleteRange(r, rangeFlags)) first = false;
    }
}

// The document's list of touched tables for the length of one DeleteText, also when a record fails.
class TTableRangesScope {
public:
    TTableRangesScope(TDoc& doc, TCompoundFragment* list) : doc_(doc), outer_(doc.DeletedTableRanges) {
        doc.DeletedTableRanges = list;
    }
    ~TTableRangesScope() { doc_.DeletedTableRanges = outer_; }
    TTableRangesScope(const TTableRangesScope&) = delete;
    TTableRangesScope& operator=(const TTableRangesScope&) = delete;

private:
    TDoc& doc_;
    TCompoundFragment* outer_;
};

// What is left of a wholly deleted story takes its style's paragraph format; in the main text a paragraph of
// another style becomes Normal, so the emptied document does not go on typing as a heading.
void ResetWholeStory(TDoc& doc, int32_t parIndex) {
    if (parIndex < 0 || parIndex >= doc.GetParCount()) return;
    TDocRangeRec par{};
    SetDocRange(parIndex, 0, parIndex, 0, par);
    if (doc.GetStoryOfPar(parIndex) != stMain || doc.GetPar(parIndex)->Format.StyleIndex == 0)
        doc.ResetToStyle(nullptr, &par, 0);
    else
        doc.ApplyStyle(nullptr, &par, 0, true, nullptr, nullptr);
}

}  // namespace

void TDoc::DeleteText(const TCompoundFragment* ranges, const TDocPosRec& start, const TDocPosRec& end,
                      int32_t flags) {
    const auto& services = Answers<TEditPrimitiveServices>();
    if ((flags & dfSelectedShapes) && SelectedShapes.Count() > 0 && services.deleteSelectedShapes)
        services.deleteSelectedShapes(*this, !(flags & dfObjectsNotOwned));

    TPooledFragment tables;
    tables->Clear();
    const int32_t deletionsBefore = DeletionCount;
    {
        TTableRangesScope tableScope(*this, tables.get());
        TStateFlagScope deleting(*this, sfDeleting, true);
        if (ranges) {
            DeleteRanges(*this, *ranges, flags);
        } else {
            TDocRangeRec r;
            DocRangeFromPositions(start, end, r);
            DeleteRange(r, flags);
        }
    }
    if (services.normalizeTable) {
        for (int i = 0; i < tables->GetCount(); ++i) {
            const TDocRangeRec& table = *tables->GetRange(i);
            const int32_t par = table.StartPos.ParIndex;
            if (IsDocRangeEmpty(table) || par >= GetParCount() || GetPar(par)->Format.InTable == 0) continue;
            services.normalizeTable(*this, table);
        }
    }

    const bool deleted = DeletionCount != deletionsBefore;
    if ((deleted || GetStateFlag(sfWholeStoryDeleted)) && !GetStateFlag(sfNoDeletionCleanup)) {
        if (GetStateFlag(sfWholeStoryDeleted)) ResetWholeStory(*this, GetPostActions().CaretPos.ParIndex);
        GetPostActions().Selection->Clear();
    }
}
