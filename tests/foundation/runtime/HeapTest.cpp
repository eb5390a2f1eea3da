// The program's heap keeps the pages of freed blocks committed, so reading a document again after releasing one
// does not fault every page in anew.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/runtime/Heap.h"

// Rows: block sizes from a few pages to just under where a heap hands blocks to the system on their own.
TEST(HeapTest, FreedBlocksStayCommitted) {
    for (size_t size : {size_t{16384}, size_t{65536}, size_t{300000}}) {
        SCOPED_TRACE(size);
        auto* block = static_cast<uint8_t*>(MemAlloc(size));
        std::memset(block, 0x5A, size);
        const int64_t inUse = HeapAllocatedBytes();
        MemFree(block);
        EXPECT_EQ(inUse - static_cast<int64_t>(size), HeapAllocatedBytes());
        for (size_t at = 0; at < size; at += 4096) {
            MEMORY_BASIC_INFORMATION info{};
            ASSERT_EQ(sizeof info, VirtualQuery(block + at, &info, sizeof info));
            ASSERT_EQ(static_cast<DWORD>(MEM_COMMIT), info.State) << "page at " << at;
        }
    }
}
