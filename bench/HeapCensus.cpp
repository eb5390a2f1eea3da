/*
 * Adds up the blocks of all the process's heaps into one record and prints it as a table row. The
 * walk adds every heap it can lock to the same totals, sorting busy blocks into size classes. The
 * program's own counters and the working set are read after the walk, so the figures are not from
 * one instant. The header and row formats must keep the same column widths and class order.
 */
#include "HeapCensus.h"

#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <vector>

#include "BenchHelpers.h"
#include "foundation/runtime/Heap.h"
#include "foundation/runtime/HeapChunks.h"

namespace {

// Limits are inclusive: 32 bytes give class 0, 33 give class 1, and 65,537 passes all seven limits
// and lands in class 7, which has no upper bound.
int SizeClass(size_t n) {
    static constexpr size_t kLimits[THeapCensus::kClasses - 1] = {32, 64, 128, 256, 1024, 4096, 65536};
    int c = 0;
    while (c < THeapCensus::kClasses - 1 && n > kLimits[c]) ++c;
    return c;
}

void WalkHeap(HANDLE heap, THeapCensus& census) {
    // The lock keeps other threads from changing the heap during the walk; a heap that cannot be
    // locked adds nothing.
    if (!HeapLock(heap)) return;
    // HeapWalk starts at the first entry only when the structure's data pointer is null.
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heap, &entry)) {
        if (entry.wFlags & PROCESS_HEAP_REGION) {
            census.committed += entry.Region.dwCommittedSize;
        } else if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) {
            ++census.blocks;
            census.inUse += entry.cbData;
            const int c = SizeClass(entry.cbData);
            ++census.classBlocks[c];
            census.classBytes[c] += entry.cbData;
        } else if (!(entry.wFlags & PROCESS_HEAP_UNCOMMITTED_RANGE)) {
            // Uncommitted ranges have no memory behind them, so they are not counted as free
            // bytes.
            ++census.freeBlocks;
            census.freeBytes += entry.cbData;
        }
    }
    HeapUnlock(heap);
}

}  // namespace

// Every heap of the process is walked: the C runtime's malloc (behind operator new) keeps a heap of its own.
THeapCensus TakeHeapCensus() {
    THeapCensus census;
    // The 16 spare slots leave room for heaps created between the two calls; the resize then trims
    // to the number returned.
    std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
    heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
    census.heaps = static_cast<int>(heaps.size());
    for (HANDLE h : heaps) WalkHeap(h, census);
    census.counted = HeapAllocatedBytes();
    census.kept = HeapKeptBytes();
    census.chunks = HeapChunkBytes();
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    K32GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters);
    census.workingSet = static_cast<int64_t>(counters.WorkingSetSize);
    return census;
}

void PrintHeapCensusHeader() {
    std::printf("%-22s %9s %9s %9s %9s %9s %9s %10s %9s %8s | blocks by size: <=32 <=64 <=128 <=256 <=1K <=4K <=64K "
                "more\n",
                "heap after", "commit MB", "in use MB", "free MB", "ours MB", "kept MB", "chunk MB", "blocks", "free blk",
                "ws MB");
}

void PrintHeapCensus(const char* label, const THeapCensus& c) {
    std::printf("%-22s %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %10lld %9lld %8.1f |", label, Megabytes(c.committed),
                Megabytes(c.inUse), Megabytes(c.freeBytes), Megabytes(c.counted), Megabytes(c.kept), Megabytes(c.chunks),
                static_cast<long long>(c.blocks),
                static_cast<long long>(c.freeBlocks), Megabytes(c.workingSet));
    for (int i = 0; i < THeapCensus::kClasses; ++i) std::printf(" %lld", static_cast<long long>(c.classBlocks[i]));
    std::printf("\n");
    std::fflush(stdout);
}
