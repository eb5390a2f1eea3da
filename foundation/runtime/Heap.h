// The program's heap: allocation with a running total of the bytes in use.
#pragma once
#include <cstddef>
#include <cstdint>

// Above this many bytes in use, pools destroy what they would otherwise keep.
constexpr int64_t kHeapCeiling = 0x40000000;

int64_t HeapAllocatedBytes();
// The most bytes in use at once since the last ResetHeapPeak (or the start).
int64_t HeapPeakBytes();
void ResetHeapPeak();
inline bool HeapAboveCeiling() { return HeapAllocatedBytes() > kHeapCeiling; }

// Raw blocks (buffers, list slot arrays). They count towards the total; a failed
// allocation throws std::bad_alloc.
void* MemAlloc(size_t n);
void* MemRealloc(void* p, size_t n);  // p may be null
void MemFree(void* p);                // p may be null
// Bytes of freed blocks of a megabyte or more the heap keeps for the next request they fit.
int64_t HeapKeptBytes();
