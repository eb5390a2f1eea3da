// The program's heap keeps the pages of freed blocks committed, so reading a document again after releasing one
// does not fault every page in anew.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "foundation/runtime/Heap.h"
#include "foundation/runtime/HeapChunks.h"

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

// Rows: sizes at the edges of the chunk classes (a header of 16 bytes, classes 16 bytes apart up to 128, wider
// above, the last of 2 KB), zero, the first sizes past the chunks and a mapped size. Two blocks of each size
// side by side are aligned, writable to their last byte and do not overlap; the total moves by exactly the size.
TEST(HeapTest, BlocksAtTheClassEdgesAreWholeAlignedAndApart) {
    const size_t sizes[] = {0,   1,   15,   16,   17,   32,   33,   112,  113,  240,   241,
                            496, 497, 1008, 1009, 2031, 2032, 2033, 2048, 4096, 65536, size_t{3} << 20};
    for (size_t size : sizes) {
        SCOPED_TRACE(size);
        const int64_t before = HeapAllocatedBytes();
        auto* a = static_cast<uint8_t*>(MemAlloc(size));
        auto* b = static_cast<uint8_t*>(MemAlloc(size));
        EXPECT_EQ(before + 2 * static_cast<int64_t>(size), HeapAllocatedBytes());
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(a) % 16);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(b) % 16);
        EXPECT_TRUE(a + size <= b || b + size <= a || size == 0) << "the two blocks overlap";
        EXPECT_NE(a, b);
        Fill(a, size, 3);
        Fill(b, size, 4);
        EXPECT_TRUE(Holds(a, size, 3));
        EXPECT_TRUE(Holds(b, size, 4));
        MemFree(a);
        EXPECT_TRUE(Holds(b, size, 4)) << "freeing one block changed its neighbour";
        MemFree(b);
        EXPECT_EQ(before, HeapAllocatedBytes());
    }
}

// Rows: inside one class, to another class up and down, out of the chunks to an ordinary and a mapped block and
// back in. The bytes up to the smaller size survive and the total moves by exactly the difference.
TEST(HeapTest, ResizingAcrossTheChunkClassesKeepsTheBytesAndTheTotal) {
    struct TRow {
        size_t from, to;
    };
    const TRow rows[] = {{20, 24},     {20, 100},   {100, 20},       {1, 2032},      {2032, 2033},
                         {2000, 3000}, {3000, 100}, {100, 2u << 20}, {2u << 20, 50}, {0, 7}};
    for (const TRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.from << " -> " << row.to);
        // Neighbours made just before and after the block: of its class, they stand on either side of it.
        auto* below = static_cast<uint8_t*>(MemAlloc(row.from));
        Fill(below, row.from, 9);
        auto* p = static_cast<uint8_t*>(MemAlloc(row.from));
        Fill(p, row.from, 5);
        auto* above = static_cast<uint8_t*>(MemAlloc(row.from));
        Fill(above, row.from, 8);
        const int64_t before = HeapAllocatedBytes();
        p = static_cast<uint8_t*>(MemRealloc(p, row.to));
        EXPECT_EQ(before + static_cast<int64_t>(row.to) - static_cast<int64_t>(row.from), HeapAllocatedBytes());
        EXPECT_TRUE(Holds(p, std::min(row.from, row.to), 5));
        Fill(p, row.to, 6);
        EXPECT_TRUE(Holds(below, row.from, 9) && Holds(above, row.from, 8)) << "the resize wrote past its block";
        MemFree(p);
        MemFree(below);
        MemFree(above);
        EXPECT_EQ(before - 3 * static_cast<int64_t>(row.from), HeapAllocatedBytes());
    }
}

namespace {

struct THeapTestBlock {
    uint8_t* p;
    size_t size;
    int seed;
};

// Sizes over every class and a few past them, as a document's objects come.
size_t HeapTestSize(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    const uint32_t r = state >> 8;
    return r % 8 == 0 ? 2033 + r % 3000 : r % 2033;
}

}  // namespace

// Rows: blocks freed in the order they were made, in the reverse order, every other one first, and shuffled,
// with new blocks made between the frees. Every block keeps its bytes until it is freed (no block is handed out
// twice), the total comes back, and the emptied chunks are pooled or given back: the chunks held afterwards
// are at most the pool's 4 MB and one chunk per class more than before.
TEST(HeapTest, BlocksFreedInAnyOrderKeepTheirNeighboursAndGiveBackTheirChunks) {
    enum TOrder { oForward, oReverse, oEveryOther, oShuffled };
    for (TOrder order : {oForward, oReverse, oEveryOther, oShuffled}) {
        SCOPED_TRACE(static_cast<int>(order));
        const int64_t before = HeapAllocatedBytes();
        const int64_t chunksBefore = HeapChunkBytes();
        uint32_t state = 12345u + static_cast<uint32_t>(order);
        int faults = 0;
        {
            std::vector<THeapTestBlock> blocks;
            for (int i = 0; i < 60000; ++i) {
                const size_t size = HeapTestSize(state);
                auto* p = static_cast<uint8_t*>(MemAlloc(size));
                Fill(p, size, i);
                blocks.push_back({p, size, i});
            }
            std::vector<size_t> freeOrder(blocks.size());
            for (size_t i = 0; i < freeOrder.size(); ++i) freeOrder[i] = i;
            if (order == oReverse) std::reverse(freeOrder.begin(), freeOrder.end());
            if (order == oEveryOther)
                std::stable_partition(freeOrder.begin(), freeOrder.end(), [](size_t i) { return i % 2 == 1; });
            if (order == oShuffled)
                for (size_t i = freeOrder.size() - 1; i > 0; --i)
                    std::swap(freeOrder[i], freeOrder[HeapTestSize(state) % (i + 1)]);
            // The first half freed, then as many new blocks made, then everything checked and freed.
            const size_t half = freeOrder.size() / 2;
            for (size_t k = 0; k < half; ++k) {
                THeapTestBlock& b = blocks[freeOrder[k]];
                if (!Holds(b.p, b.size, b.seed)) ++faults;
                MemFree(b.p);
                b.p = nullptr;
            }
            for (size_t k = 0; k < half; ++k) {
                const size_t size = HeapTestSize(state);
                auto* p = static_cast<uint8_t*>(MemAlloc(size));
                Fill(p, size, 100000 + static_cast<int>(k));
                blocks.push_back({p, size, 100000 + static_cast<int>(k)});
            }
            for (THeapTestBlock& b : blocks) {
                if (!b.p) continue;
                if (!Holds(b.p, b.size, b.seed)) ++faults;
                MemFree(b.p);
            }
        }
        EXPECT_EQ(0, faults);
        EXPECT_EQ(before, HeapAllocatedBytes());
        EXPECT_LE(HeapChunkBytes(), chunksBefore + (int64_t{4} << 20) + 23 * (int64_t{64} << 10));
    }
}

// An emptied chunk serves another class: small blocks of one size freed, then as many bytes of blocks of
// another size made, take no new chunk from the heap.
TEST(HeapTest, ChunksEmptiedByOneClassServeAnother) {
    std::vector<void*> small;
    for (int i = 0; i < 40000; ++i) small.push_back(MemAlloc(40));  // 2.5 MB of 64-byte blocks
    for (void* p : small) MemFree(p);
    const int64_t chunks = HeapChunkBytes();
    std::vector<void*> large;
    large.reserve(2500);
    for (int i = 0; i < 2500; ++i) large.push_back(MemAlloc(700));  // 1.9 MB of 768-byte blocks
    EXPECT_LE(HeapChunkBytes(), chunks);
    for (void* p : large) MemFree(p);
}

// Blocks made on one thread and freed on another, of every class, while both threads make and free their own:
// no block is handed to two owners and the total comes back.
TEST(HeapTest, BlocksFreedOnAnotherThreadAreNeverSharedAndTheTotalComesBack) {
    constexpr int kThreads = 4;
    std::vector<std::vector<THeapTestBlock>> made(kThreads);
    for (auto& m : made) m.reserve(7000);
    std::vector<int> faults(kThreads, 0);
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    const int64_t before = HeapAllocatedBytes();
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &made, &faults] {
            uint32_t state = 777u * static_cast<uint32_t>(t + 1);
            for (int i = 0; i < 20000; ++i) {
                const size_t size = HeapTestSize(state);
                auto* p = static_cast<uint8_t*>(MemAlloc(size));
                const int seed = t * 100000 + i;
                Fill(p, size, seed);
                if (i % 3 == 0) {
                    made[static_cast<size_t>(t)].push_back({p, size, seed});
                } else {
                    if (!Holds(p, size, seed)) ++faults[static_cast<size_t>(t)];
                    MemFree(p);
                }
            }
        });
    for (std::thread& th : threads) th.join();
    threads.clear();
    // Each thread frees the blocks the next one kept.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &made, &faults] {
            for (THeapTestBlock& b : made[static_cast<size_t>((t + 1) % kThreads)]) {
                if (!Holds(b.p, b.size, b.seed)) ++faults[static_cast<size_t>(t)];
                MemFree(b.p);
                auto* p = static_cast<uint8_t*>(MemAlloc(b.size));
                Fill(p, b.size, b.seed + 1);
                if (!Holds(p, b.size, b.seed + 1)) ++faults[static_cast<size_t>(t)];
                MemFree(p);
            }
        });
    for (std::thread& th : threads) th.join();
    threads.clear();
    EXPECT_EQ(before, HeapAllocatedBytes());
    EXPECT_EQ(std::vector<int>(kThreads, 0), faults);
}

// Rows: requests no heap can give, among them sizes whose mapped room, an eighth more, would wrap around to a
// few kilobytes. Each fails as std::bad_alloc (or null without throwing), the total stays, and a block asked to
// grow to one stays as it was.
TEST(HeapTest, ImpossibleRequestsFailAndLeaveTheTotal) {
    const size_t sizes[] = {SIZE_MAX, SIZE_MAX - 8, size_t{0xE38E38E38E38E38E}, size_t{0xE38E38E38E38F000},
                            size_t{1} << 62};
    auto* kept = static_cast<uint8_t*>(MemAlloc(100));
    Fill(kept, 100, 7);
    for (size_t size : sizes) {
        SCOPED_TRACE(size);
        const int64_t before = HeapAllocatedBytes();
        EXPECT_THROW(MemAlloc(size), std::bad_alloc);
        EXPECT_EQ(nullptr, operator new(size, std::nothrow));
        EXPECT_THROW(kept = static_cast<uint8_t*>(MemRealloc(kept, size)), std::bad_alloc);
        EXPECT_EQ(before, HeapAllocatedBytes());
        EXPECT_TRUE(Holds(kept, 100, 7));
    }
    MemFree(kept);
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
