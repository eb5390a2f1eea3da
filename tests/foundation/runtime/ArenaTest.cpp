// The block allocator: alignment, requests larger than a chunk, and every chunk back when it goes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/runtime/Arena.h"
#include "foundation/runtime/Heap.h"

TEST(Arena, BlocksAreAlignedApartAndAllGoBackTogether) {
    const int64_t before = HeapAllocatedBytes();
    {
        TArena arena(100);
        struct TBlock {
            unsigned char* p;
            size_t n;
        };
        std::vector<TBlock> blocks;
        // Sizes across the first chunk's end, one larger than any chunk, and small ones after it.
        const size_t sizes[] = {1, 3, 4096, 17, 5000, 5u << 20, 2, 64, 100000, 1, 7};
        const size_t aligns[] = {1, 2, 4, 8, 16};
        int k = 0;
        for (int round = 0; round < 8; ++round) {
            for (size_t n : sizes) {
                const size_t align = aligns[k++ % 5];
                auto* p = static_cast<unsigned char*>(arena.Allocate(n, align));
                EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % align, 0u) << n;
                std::memset(p, static_cast<int>(blocks.size() & 0xFF), n);
                blocks.push_back({p, n});
            }
            if (round == 0) EXPECT_LT(arena.ReservedBytes(), (5u << 20) + (256u << 10));  // the large one in a chunk of its own size
        }
        for (size_t i = 0; i < blocks.size(); ++i) {  // nothing written later overlapped an earlier block
            const TBlock& b = blocks[i];
            EXPECT_EQ(b.p[0], i & 0xFF);
            EXPECT_EQ(b.p[b.n - 1], i & 0xFF);
        }
        EXPECT_GT(HeapAllocatedBytes() - before, 8 * (5 << 20));
    }
    EXPECT_EQ(HeapAllocatedBytes(), before);
}

// What was allocated before the mark stays; what came after is given back and its chunks are used again, so that
// rounds of the same allocations take no more memory than one.
TEST(Arena, RewindReusesTheMemoryAfterTheMark) {
    TArena arena(100);
    auto* kept = static_cast<unsigned char*>(arena.Allocate(1000, 8));
    std::memset(kept, 0x5A, 1000);
    const TArena::TMark mark = arena.Mark();
    size_t reserved = 0;
    for (int round = 0; round < 20; ++round) {
        for (size_t n : {3000u, 9000u, 70000u, 300000u, 5u}) {
            auto* p = static_cast<unsigned char*>(arena.Allocate(n, 16));
            std::memset(p, round, n);
        }
        if (round == 0) reserved = arena.ReservedBytes();
        arena.Rewind(mark);
    }
    EXPECT_EQ(reserved, arena.ReservedBytes());
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(0x5A, kept[i]) << i;
    EXPECT_EQ(kept + 1000, static_cast<unsigned char*>(arena.Allocate(8, 8)));
}
