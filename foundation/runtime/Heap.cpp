// Counting allocator behind operator new and the raw-block functions.
//
// Every block carries a 16-byte header with its size, so the total in use is exact
// and cheap to keep; the header keeps the 16-byte alignment the heap gives.
//
// Blocks come from a heap of the program's own whose first 256 MB are committed when it is made. Wine's heap
// decommits the free pages at the end of its region as soon as they are free and commits them again at the
// next allocation there, so a document read, released and read again paid a page fault for every page each
// time: opening and paginating 1,000 pages took three to four times as long as with the pages kept, 5,000
// pages five times, and a process slowed down the longer it ran. A heap never decommits below what it was
// made with; committed pages nobody has touched take no memory.
#include "foundation/runtime/Heap.h"

#include <windows.h>

#include <atomic>
#include <new>

namespace {

constexpr size_t kCommittedHeap = 256u << 20;

HANDLE ProgramHeap() {
    static const HANDLE heap = [] {
        HANDLE h = HeapCreate(0, kCommittedHeap, 0);
        return h ? h : GetProcessHeap();
    }();
    return heap;
}

std::atomic<int64_t> gBytesInUse{0};
constexpr size_t kHeader = 16;

void* AllocCounted(size_t n) {
    void* raw = HeapAlloc(ProgramHeap(), 0, n + kHeader);
    if (!raw) return nullptr;
    *static_cast<size_t*>(raw) = n;
    gBytesInUse.fetch_add(static_cast<int64_t>(n), std::memory_order_relaxed);
    return static_cast<char*>(raw) + kHeader;
}

void FreeCounted(void* p) {
    if (!p) return;
    void* raw = static_cast<char*>(p) - kHeader;
    gBytesInUse.fetch_sub(static_cast<int64_t>(*static_cast<size_t*>(raw)), std::memory_order_relaxed);
    HeapFree(ProgramHeap(), 0, raw);
}

}  // namespace

int64_t HeapAllocatedBytes() {
    return gBytesInUse.load(std::memory_order_relaxed);
}

void* MemAlloc(size_t n) {
    void* p = AllocCounted(n);
    if (!p) throw std::bad_alloc();
    return p;
}

void* MemRealloc(void* p, size_t n) {
    if (!p) return MemAlloc(n);
    void* raw = static_cast<char*>(p) - kHeader;
    size_t old = *static_cast<size_t*>(raw);
    void* moved = HeapReAlloc(ProgramHeap(), 0, raw, n + kHeader);
    if (!moved) throw std::bad_alloc();
    *static_cast<size_t*>(moved) = n;
    gBytesInUse.fetch_add(static_cast<int64_t>(n) - static_cast<int64_t>(old), std::memory_order_relaxed);
    return static_cast<char*>(moved) + kHeader;
}

void MemFree(void* p) {
    FreeCounted(p);
}

// operator new and delete go through the same counter, so the total covers
// every object and container of the program.
void* operator new(size_t n) {
    if (void* p = AllocCounted(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) {
    return operator new(n);
}
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    return AllocCounted(n ? n : 1);
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
    return AllocCounted(n ? n : 1);
}
void operator delete(void* p) noexcept {
    FreeCounted(p);
}
void operator delete[](void* p) noexcept {
    FreeCounted(p);
}
void operator delete(void* p, size_t) noexcept {
    FreeCounted(p);
}
void operator delete[](void* p, size_t) noexcept {
    FreeCounted(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    FreeCounted(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    FreeCounted(p);
}
