// The editing time of a document and its writing record.
#include <cmath>

#include "document/Doc.h"
#include "document/statistics/WritingRecords.h"
#include "foundation/numbers/DateTime.h"
#include "foundation/program/WinAdditions.h"

namespace {

// A longer pause between two edits is not editing: it counts as one second.
constexpr int32_t kMaxEditGap = 30000;
constexpr int32_t kIdleEditCredit = 1000;

}  // namespace

void TDoc::AccumulateEditTime() {
    AccumulateEditTimeAt(GetPositiveTickCount());
}

// The tick count is positive, so 0 can mean "no edit yet"; a tick that went backwards counts as a long gap.
void TDoc::AccumulateEditTimeAt(int32_t tick) {
    const int64_t gap = static_cast<int64_t>(tick) - LastEditTick;
    if (LastEditTick != 0 && gap >= 0 && gap <= kMaxEditGap)
        EditTime += static_cast<double>(gap);
    else
        EditTime += kIdleEditCredit;
    LastEditTick = tick;
}

void TDoc::StoreWritingData() {
    TWritingRecord* record = WritingRecordOf(FileName, true);
    if (!record) return;
    record->Seconds = static_cast<int32_t>(std::lround(EditTime / 1000.0));
    record->Counter = WritingCounter;
    record->DayKey = DateToDayKey(Now());
}
