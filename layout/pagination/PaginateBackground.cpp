// Pagination while the user is idle: a few pages at a time, in slices short enough not to be felt.
#include <windows.h>

#include "document/Doc.h"
#include "document/services/DocServices.h"
#include "document/services/DocWatcher.h"
#include "layout/view/DocView.h"
#include "layout/pagination/Pagination.h"

bool PaginateInBackground(TDoc& doc, uint32_t idleMs) {
    TDocView& view = doc.View();
    if (view.FullyPaginated || view.BackgroundStop || view.PaginationStalled || idleMs < kBackgroundIdleMs)
        return false;
    const ULONGLONG start = GetTickCount64();
    bool paginated = false;
    while (!view.FullyPaginated) {
        const int32_t count = doc.GetPageCount();
        if (count >= kBackgroundPageLimit) {
            view.BackgroundStop = 1;
            Tell(&TDocWatcher::InterfaceStale, false);
            break;
        }
        doc.Paginate(count, count + kBackgroundStep);
        paginated = true;
        // A pagination that found text it cannot place stops itself; so does the slice.
        if (view.PaginationStalled || GetTickCount64() - start >= kBackgroundSliceMs) break;
    }
    return paginated;
}
