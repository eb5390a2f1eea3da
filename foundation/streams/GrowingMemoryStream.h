// A memory stream that grows geometrically and without the 8 KB rounding, for data assembled from
// many pieces (image data of several chunks, compressed output) and for many small streams.
#pragma once
#include <algorithm>
#include <cstdint>

#include "foundation/runtime/Heap.h"
#include "foundation/streams/Stream.h"

class TGrowingMemoryStream : public TMemoryStream {
public:
    // Growing at least doubles the block, so appending n bytes piece by piece copies each byte a
    // bounded number of times; shrinking and releasing are exact.
    void* Realloc(int64_t& capacity) override {
        if (capacity > Capacity()) capacity = std::max<int64_t>({capacity, Capacity() * 2, 64});
        if (capacity == Capacity()) return memory_;
        if (capacity == 0) {
            MemFree(memory_);
            return nullptr;
        }
        return MemRealloc(memory_, static_cast<size_t>(capacity));
    }
};
