// The page of a position for the statistics, found by locating it (which paginates as far as it needs).
#include "layout/pagination/StatisticsPages.h"

#include "document/Doc.h"
#include "document/services/ModelLayoutServices.h"

namespace {

int32_t PageOfPos(TDoc& doc, const TDocPosRec& pos) {
    if (doc.GetParCount() == 0) return -1;
    TDocPosRec located = pos;
    located.LineIndex = kLineToLookUp;
    doc.LocatePosition(located, kLineToLookUp);
    return located.PageIndex;
}

}  // namespace

void InstallStatisticsPages() {
    TModelLayoutServices pages = Answers<TModelLayoutServices>();
    pages.pageOfPos = PageOfPos;
    Install<TModelLayoutServices>(pages);
}
