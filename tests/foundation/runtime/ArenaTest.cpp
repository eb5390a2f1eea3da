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
