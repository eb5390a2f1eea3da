// The frequency list of records.
#include "foundation/runtime/FrequencyList.h"

#include <algorithm>
#include <cstring>

#include "foundation/runtime/Heap.h"
#include "foundation/List.h"

TFrequencyMemList::TFrequencyMemList(int32_t recordSize)
    : records_(NewList()), counts_(NewList()), recordSize_(recordSize > 0 ? recordSize : 0) {}

TFrequencyMemList::~TFrequencyMemList() {
    for (int i = 0; i < records_->Count(); ++i) MemFree((*records_)[i]);
    records_->Clear();
    ReleaseList(records_);
    ReleaseList(counts_);
}

int TFrequencyMemList::Count() const {
    return records_->Count();
}

const void* TFrequencyMemList::Record(int index) const {
    return (*records_)[index];
}

int32_t TFrequencyMemList::CountOf(int index) const {
    return counts_->IntAt(index);
}

int TFrequencyMemList::IndexOf(const void* record) const {
    for (int i = records_->Count() - 1; i >= 0; --i)
        if (std::memcmp((*records_)[i], record, static_cast<size_t>(recordSize_)) == 0) return i;
    return -1;
}

const char* TFrequencyMemList::BrokenInvariant() const {
    if (records_->BrokenInvariant() || counts_->BrokenInvariant()) return "TFrequencyMemList: its lists are sound";
    if (counts_->Count() != records_->Count()) return "TFrequencyMemList: counts_->Count() == records_->Count()";
    if (mostUsed_ < -1 || mostUsed_ >= Count() || (Count() == 0 && mostUsed_ != -1))
        return "TFrequencyMemList: mostUsed_ indexes an entry, -1 while empty";
    return nullptr;
}

void TFrequencyMemList::AddCount(const void* record, int32_t n) {
    int i = IndexOf(record);
    if (i >= 0) {
        const int64_t sum = std::clamp<int64_t>(int64_t{counts_->IntAt(i)} + n, INT32_MIN, INT32_MAX);
        counts_->At(i) = TList::FromInt(static_cast<int32_t>(sum));
    } else {
        void* copy = MemAlloc(recordSize_ > 0 ? static_cast<size_t>(recordSize_) : 1);
        if (recordSize_ > 0) std::memcpy(copy, record, static_cast<size_t>(recordSize_));
        records_->Add(copy);
        counts_->AddInt(n);
        i = records_->Count() - 1;
    }
    if (counts_->IntAt(i) > highest_) {
        highest_ = counts_->IntAt(i);
        mostUsed_ = i;
    }
}
