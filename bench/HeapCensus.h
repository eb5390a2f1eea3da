// A census of the process's heaps: what is committed, what is in use, how many blocks and of which sizes.
#pragma once
#include <cstdint>

struct THeapCensus {
    static constexpr int kClasses = 8;  // blocks up to 32, 64, 128, 256 bytes, 1 KB, 4 KB, 64 KB, and larger
    int heaps = 0;
    int64_t committed = 0;
    int64_t inUse = 0;
    int64_t freeBytes = 0;
    int64_t blocks = 0;
    int64_t freeBlocks = 0;
    int64_t counted = 0;  // the program's own running total (foundation/runtime/Heap.h)
    int64_t kept = 0;     // freed large blocks the heap keeps for reuse: in use to the heap, free to the program
    int64_t chunks = 0;   // the chunks small blocks are carved from: in use to the heap, partly free to the program
    int64_t workingSet = 0;
    int64_t classBlocks[kClasses] = {};
    int64_t classBytes[kClasses] = {};
};

THeapCensus TakeHeapCensus();
void PrintHeapCensusHeader();
void PrintHeapCensus(const char* label, const THeapCensus& census);
