// The page of a position for the statistics, found by locating it (which paginates as far as it needs).
#include "layout/StatisticsPages.h"

#include "document/Doc.h"
#include "document/DocStatistics.h"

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
    TStatisticsServices services = Answers<TStatisticsServices>();
    services.pageOfPos = PageOfPos;
    Install<TStatisticsServices>(services);
}
