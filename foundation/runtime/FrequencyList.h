// Counts of uses of fixed-size records (the formats met while a document is exported, for instance), with the
// most used one.
#pragma once
#include <cstdint>

#include "foundation/runtime/Invariants.h"
#include "foundation/Object.h"

class TList;

class TFrequencyMemList : public TObject {
public:
    // A record size below 0 counts as 0.
    explicit TFrequencyMemList(int32_t recordSize);
    ~TFrequencyMemList() override;  // frees the copies, returns both lists to the pool

    // Adds n uses of the record: an equal record's count grows (held at the largest int32), a new record is copied
    // in with count n. The entry becomes the most used when its count exceeds the highest so far.
    void AddCount(const void* record, int32_t n);
    // The last entry whose bytes equal the record; -1 when none.
    int IndexOf(const void* record) const;

    int Count() const;
    const void* Record(int index) const;  // no bounds check
    int32_t CountOf(int index) const;     // no bounds check
    int32_t RecordSize() const { return recordSize_; }
    int32_t HighestCount() const { return highest_; }
    int MostUsedIndex() const { return mostUsed_; }  // -1 while empty

    const char* BrokenInvariant() const;  // Invariants.h

private:
    friend struct TInvariantProbe<TFrequencyMemList>;

    TList* records_;  // MemAlloc copies of recordSize_ bytes
    TList* counts_;   // invariant: counts_->Count() == records_->Count(), integer items
    int32_t recordSize_;
    int32_t highest_ = 0;
    int mostUsed_ = -1;
};
