// Deleting one range or every range of a list, last first, then the repairs the whole deletion needs.
#include <algorithm>

#include "document/Doc.h"
#include "document/Field.h"
#include "editing/EditPrimitives.h"

void TDoc::DeleteText(const TCompoundFragment* ranges, const TDocPosRec& start, const TDocPosRec& end,
                      int32_t flags) {
    const auto& services = EditPrimitiveServices();
    if ((flags & dfSelectedShapes) && SelectedShapes.Count() > 0 && services.deleteSelectedShapes)
        services.deleteSelectedShapes(*this, !(flags & dfObjectsNotOwned));

    TPooledFragment tables;
    tables->Clear();
    TCompoundFragment* outerTables = DeletedTableRanges;
    DeletedTableRanges = tables.get();
    const int32_t deletionsBefore = DeletionCount;
    PushStateFlagOn(sfDeleting);
    if (ranges) {
        TPooledFragment sorted;
        sorted->Assign(*ranges);
        sorted->SortAndMerge();
        bool first = true;
        for (int i = sorted->GetCount() - 1; i >= 0; --i) {
            TDocRangeRec r = *sorted->GetRange(i);
            if (!first) {
                // The deletion after this range left the caret at its start; nothing here lies beyond it.
                const TDocPosRec& caret = GetPostActions().CaretPos;
                if (CompareDocPos(r.StartPos, caret) > 0) r.StartPos = caret;
                if (CompareDocPos(r.EndPos, caret) > 0) r.EndPos = caret;
            }
            if (IsDocRangeEmpty(r)) continue;
            int32_t rangeFlags = flags;
            if (flags & dfSmartSpacingByWord)
                rangeFlags = IsWholeWordRange(r) ? (flags | dfSmartSpacing) : (flags & ~dfSmartSpacing);
            DeleteRange(r, rangeFlags);
            first = false;
        }
    } else {
        TDocRangeRec r;
        DocRangeFromPositions(start, end, r);
        DeleteRange(r, flags);
    }
    PopStateFlag();
    DeletedTableRanges = outerTables;
    if (services.repairTableAfterDelete) {
        for (int i = 0; i < tables->GetCount(); ++i) {
            const TDocRangeRec& table = *tables->GetRange(i);
            const int32_t par = table.StartPos.ParIndex;
            if (IsDocRangeEmpty(table) || par >= GetParCount()) continue;
            services.repairTableAfterDelete(*this, table);
        }
    }

    const bool deleted = DeletionCount != deletionsBefore;
    if ((deleted || GetStateFlag(sfWholeStoryDeleted)) && !GetStateFlag(sfNoDeletionCleanup)) {
        if (GetStateFlag(sfWholeStoryDeleted) && services.resetWholeStory)
            services.resetWholeStory(*this, GetPostActions().CaretPos.ParIndex);
        GetPostActions().Selection->Clear();
    }
}
