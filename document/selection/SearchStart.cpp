// The start marker of a search: where a search began, so that it knows when it has come round.
#include "document/Doc.h"

void TDoc::ClearSearchStart() {
    if (!SearchStart) SearchStart.reset(AcquireFragment());
    SearchStart->GetRange(0)->StartPos.ParIndex = kUndefined;
}

// A marker already set stays: the search that set it is still going.
void TDoc::SetSearchStart() {
    if (SearchStart && SearchStart->GetRange(0)->StartPos.ParIndex != kUndefined) return;
    if (!SearchStart) SearchStart.reset(AcquireFragment());
    TDocRangeRec& range = *SearchStart->GetRange(0);
    range.StartPos = range.EndPos = CaretPos;
}
