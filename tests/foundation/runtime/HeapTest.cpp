// The program's heap keeps the pages of freed blocks committed, so reading a document again after releasing one
// does not fault every page in anew.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

#include "foundation/runtime/Heap.h"

// Rows: block sizes from a few pages to just under where a heap hands blocks to the system on their own, and
// above it, where the heap would map a block alone and unmap it when freed.
TEST(HeapTest, FreedBlocksStayCommitted) {
    for (size_t size : {size_t{16384}, size_t{65536}, size_t{300000}, size_t{1} << 20, size_t{12} << 20}) {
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

namespace {

// A byte pattern that tells blocks and positions apart.
uint8_t Pattern(size_t at, int seed) {
    return static_cast<uint8_t>(at * 31 + static_cast<size_t>(seed) * 7 + (at >> 12));
}

void Fill(uint8_t* p, size_t n, int seed) {
    for (size_t at = 0; at < n; ++at) p[at] = Pattern(at, seed);
}

bool Holds(const uint8_t* p, size_t n, int seed) {
    for (size_t at = 0; at < n; ++at)
        if (p[at] != Pattern(at, seed)) return false;
    return true;
}

}  // namespace

// Rows: a resize inside a kept block's room, beyond it, down to an ordinary block and up from one. The bytes
// up to the smaller size survive and the running total moves by exactly the difference.
TEST(HeapTest, ResizingAcrossTheMappedSizeKeepsTheBytesAndTheTotal) {
    struct TRow {
        size_t from, to;
    };
    const TRow rows[] = {{2u << 20, (2u << 20) + 100000}, {2u << 20, 9u << 20}, {3u << 20, 4096},
                         {200000, 5u << 20},              {5u << 20, 3u << 20}};
    for (const TRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.from << " -> " << row.to);
        auto* p = static_cast<uint8_t*>(MemAlloc(row.from));
        Fill(p, row.from, 1);
        const int64_t before = HeapAllocatedBytes();
        p = static_cast<uint8_t*>(MemRealloc(p, row.to));
        EXPECT_EQ(before + static_cast<int64_t>(row.to) - static_cast<int64_t>(row.from), HeapAllocatedBytes());
        EXPECT_TRUE(Holds(p, std::min(row.from, row.to), 1));
        Fill(p, row.to, 2);  // the whole new size is writable
        MemFree(p);
        EXPECT_EQ(before - static_cast<int64_t>(row.from), HeapAllocatedBytes());
    }
}

// Kept blocks are shared by every thread: blocks freed on one thread are taken on another, and no block is
// ever handed to two owners at once.
TEST(HeapTest, ThreadsTakingAndGivingBackLargeBlocksNeverShareOne) {
    std::vector<int> faults(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &faults] {
            for (int round = 0; round < 40; ++round) {
                const size_t n = (size_t{1} << 20) + static_cast<size_t>((round % 3) * 300000 + t * 4096);
                auto* p = static_cast<uint8_t*>(MemAlloc(n));
                const int seed = t * 1000 + round;
                Fill(p, n, seed);
                std::this_thread::yield();
                if (!Holds(p, n, seed)) ++faults[static_cast<size_t>(t)];
                MemFree(p);
            }
        });
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(std::vector<int>(4, 0), faults);
    EXPECT_LE(HeapKeptBytes(), int64_t{32} << 20);
}

// The peak holds the most in use since it was reset, also after the blocks are given back.
TEST(HeapTest, PeakHoldsTheMostInUseSinceItsReset) {
    ResetHeapPeak();
    const int64_t start = HeapAllocatedBytes();
    EXPECT_EQ(start, HeapPeakBytes());
    void* small = MemAlloc(4000);
    void* large = MemAlloc(3u << 20);  // a mapped block
    large = MemRealloc(large, 5u << 20);
    MemFree(small);
    MemFree(large);
    EXPECT_GE(HeapPeakBytes(), start + (5 << 20));
    ResetHeapPeak();
    EXPECT_LT(HeapPeakBytes(), start + (1 << 20));
}
