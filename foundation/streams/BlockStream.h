// A read-only stream over a block of memory that it does not own (no copy is made).
#pragma once
#include <cstdint>

#include "foundation/streams/Stream.h"

class TBlockStream : public TCustomMemoryStream {
public:
    TBlockStream(const void* data, int64_t size) { SetPointer(const_cast<void*>(data), size); }
    ~TBlockStream() override { SetPointer(nullptr, 0); }
    int32_t Write(const void*, int32_t) override { return 0; }
};
