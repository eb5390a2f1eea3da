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
//
// Blocks of about a megabyte and more the heap maps on their own and unmaps when they are freed, wherever its
// region is committed, and under Wine every page of a freshly mapped block faults in at 30 us or more: an
// inflated 11 MB part cost 80 ms before a byte of it was written. Such blocks are kept when freed (up to a
// bound) and given to the next request they fit, so a part read again, a buffer grown again or a save run
// again finds its pages in place.
//
// Blocks of up to 2 KB with their header come from 64 KB chunks of one size class each, never from the heap
// one by one. Wine's heap searches one free list for every request, and after a paste or a drop had freed
// millions of small blocks in another order than it made them, each request walked thousands of free blocks
// (27-41 % of a drop's time). A chunk keeps its freed blocks in a list of its own and hands them out first;
// a chunk whose blocks are all free goes to a small pool that serves every class, or back to the heap.
#include "foundation/runtime/Heap.h"
#include "foundation/runtime/HeapChunks.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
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
std::atomic<int64_t> gPeakBytes{0};

// Racing threads may leave the peak a little low; it is a figure for measurements, not a limit.
void Grew(int64_t by) {
    const int64_t now = gBytesInUse.fetch_add(by, std::memory_order_relaxed) + by;
    if (now > gPeakBytes.load(std::memory_order_relaxed)) gPeakBytes.store(now, std::memory_order_relaxed);
}

// Before each block: its size and, for a block of its own mapping, the room it has; for a block of a chunk, the
// chunk's address with the lowest bit set; 0 for the others.
struct THeader {
    size_t size;
    size_t capacity;
};
constexpr size_t kHeader = 16;
static_assert(sizeof(THeader) == kHeader, "the header keeps the heap's 16-byte alignment");

// Below Wine's own line (0xFF000 bytes with its headers), so that every block it maps is one of ours.
constexpr size_t kMappedBlock = 960u << 10;
// The bound is what the program may hold beyond what it uses: enough for the parts and buffers of a long
// document read again, small against the working set of one.
constexpr size_t kKeptBytesLimit = 32u << 20;
constexpr int kKeptBlocksLimit = 16;
constexpr size_t kLargestRequest = size_t{1} << 56;

// The lock of the kept blocks, the chunk classes and the chunk pool, each held for a few instructions. Wine's SRW
// lock calls RtlWakeAddressAll on every release, whether anyone waits or not, which made taking and giving back a
// small block cost more than the block's own work (about 5 % of opening a long DOCX); this one is a flag that a
// waiter spins on briefly and then yields for.
class THeapLock {
public:
    void Acquire() {
        if (!held_.exchange(true, std::memory_order_acquire)) return;
        for (unsigned tries = 1;; ++tries) {
            if (tries < 64)
                __builtin_ia32_pause();
            else if (tries < 128)
                SwitchToThread();
            else
                Sleep(1);  // the holder is not running: let it
            if (!held_.load(std::memory_order_relaxed) && !held_.exchange(true, std::memory_order_acquire)) return;
        }
    }
    void Release() { held_.store(false, std::memory_order_release); }

private:
    std::atomic<bool> held_{false};
};

class THeapLockScope {
public:
    explicit THeapLockScope(THeapLock& l) : l_(l) { l_.Acquire(); }
    ~THeapLockScope() { l_.Release(); }
    THeapLockScope(const THeapLockScope&) = delete;
    THeapLockScope& operator=(const THeapLockScope&) = delete;

private:
    THeapLock& l_;
};

// Freed mapped blocks, the oldest first. A request takes the smallest that fits it and is at most twice its
// size, so a small request never holds on to a large block.
class TKeptBlocks {
public:
    void* Take(size_t n, size_t& capacity) {
        THeapLockScope lock(lock_);
        int best = -1;
        for (int i = 0; i < count_; ++i)
            if (blocks_[i].capacity >= n && blocks_[i].capacity / 2 <= n &&
                (best < 0 || blocks_[i].capacity < blocks_[best].capacity))
                best = i;
        if (best < 0) return nullptr;
        void* raw = blocks_[best].raw;
        capacity = blocks_[best].capacity;
        Remove(best);
        return raw;
    }

    // A block larger than the whole bound goes back at once; otherwise the oldest make room for it.
    void Keep(void* raw, size_t capacity) {
        if (capacity > kKeptBytesLimit) {
            HeapFree(ProgramHeap(), 0, raw);
            return;
        }
        THeapLockScope lock(lock_);
        while (count_ == kKeptBlocksLimit || bytes_ + capacity > kKeptBytesLimit) {
            HeapFree(ProgramHeap(), 0, blocks_[0].raw);
            Remove(0);
        }
        blocks_[count_++] = {raw, capacity};
        bytes_ += capacity;
    }

    size_t Bytes() {
        THeapLockScope lock(lock_);
        return bytes_;
    }

private:
    struct TBlock {
        void* raw;
        size_t capacity;
    };
    void Remove(int i) {
        bytes_ -= blocks_[i].capacity;
        for (int k = i + 1; k < count_; ++k) blocks_[k - 1] = blocks_[k];
        --count_;
    }

    THeapLock lock_;
    TBlock blocks_[kKeptBlocksLimit] = {};
    int count_ = 0;
    size_t bytes_ = 0;
};

// Constant-initialised: operator new runs before any constructor of the program's statics.
constinit TKeptBlocks gKept;

// Block sizes, header included: 16 bytes apart up to 128, then four steps to each doubling up to 2 KB.
constexpr size_t kClassSizes[] = {32,  48,  64,  80,  96,  112, 128,  160,  192,  224,  256, 320,
                                  384, 448, 512, 640, 768, 896, 1024, 1280, 1536, 1792, 2048};
constexpr int kClassCount = static_cast<int>(sizeof kClassSizes / sizeof kClassSizes[0]);
constexpr size_t kLargestClassBlock = kClassSizes[kClassCount - 1];

struct TClassTable {
    uint8_t of[kLargestClassBlock / 16 + 1] = {};  // by total size in 16-byte steps, rounded up
};
constexpr TClassTable MakeClassTable() {
    TClassTable t;
    int c = 0;
    for (size_t step = 0; step <= kLargestClassBlock / 16; ++step) {
        while (kClassSizes[c] < step * 16) ++c;
        t.of[step] = static_cast<uint8_t>(c);
    }
    return t;
}
constexpr TClassTable kClassOf = MakeClassTable();

constexpr size_t kChunkBytes = 64u << 10;
// Empty chunks kept for any class before they go back to the heap: 4 MB.
constexpr int kPooledChunksLimit = 64;

// invariant: live + blocks on free + blocks not yet carved (end - fresh) / size == the chunk's block count;
// listed == the chunk is in its class's list, which holds every chunk of the class with a free block.
struct alignas(16) TChunk {
    TChunk* prev;
    TChunk* next;
    void* free;   // freed blocks, each holding the next in its first word
    char* fresh;  // the first block never handed out
    char* end;
    uint32_t live;
    int32_t cls;
    bool listed;
};
constexpr size_t kChunkHead = (sizeof(TChunk) + 15) & ~size_t{15};

struct TChunkClass {
    THeapLock lock;
    TChunk* first = nullptr;  // chunks with a free block, the one to take from first
};

class TChunkHeap {
public:
    void* Take(int cls, TChunk*& chunk) {
        TChunkClass& k = classes_[cls];
        const size_t size = kClassSizes[cls];
        THeapLockScope lock(k.lock);
        TChunk* c = k.first;
        if (!c) {
            c = NewChunk(cls);
            if (!c) return nullptr;
            Link(k, c);
        }
        void* p;
        if (c->free) {
            p = c->free;
            c->free = *static_cast<void**>(p);
        } else {
            p = c->fresh;
            c->fresh += size;
        }
        ++c->live;
        if (!c->free && c->fresh + size > c->end) Unlink(k, c);
        chunk = c;
        return p;
    }

    // A chunk that empties goes to the pool unless it is the only one its class has left with room, so a
    // block made and freed over and over does not make and free a chunk each time.
    void Give(void* p, TChunk* c) {
        TChunkClass& k = classes_[c->cls];
        THeapLockScope lock(k.lock);
        *static_cast<void**>(p) = c->free;
        c->free = p;
        --c->live;
        if (!c->listed) Link(k, c);
        if (c->live == 0 && (c->prev || c->next)) {
            Unlink(k, c);
            Pool(c);
        }
    }

    int64_t Bytes() const { return chunkBytes_.load(std::memory_order_relaxed); }

private:
    TChunk* NewChunk(int cls) {
        TChunk* c = nullptr;
        {
            THeapLockScope lock(poolLock_);
            if (pooled_) {
                c = pooled_;
                pooled_ = c->next;
                --pooledCount_;
            }
        }
        if (!c) {
            c = static_cast<TChunk*>(HeapAlloc(ProgramHeap(), 0, kChunkBytes));
            if (!c) return nullptr;
            chunkBytes_.fetch_add(kChunkBytes, std::memory_order_relaxed);
        }
        const size_t size = kClassSizes[cls];
        char* start = reinterpret_cast<char*>(c) + kChunkHead;
        *c = {nullptr, nullptr, nullptr, start, start + (kChunkBytes - kChunkHead) / size * size, 0, cls, false};
        return c;
    }

    void Pool(TChunk* c) {
        {
            THeapLockScope lock(poolLock_);
            if (pooledCount_ < kPooledChunksLimit) {
                c->next = pooled_;
                pooled_ = c;
                ++pooledCount_;
                return;
            }
        }
        chunkBytes_.fetch_sub(kChunkBytes, std::memory_order_relaxed);
        HeapFree(ProgramHeap(), 0, c);
    }

    static void Link(TChunkClass& k, TChunk* c) {
        c->prev = nullptr;
        c->next = k.first;
        if (k.first) k.first->prev = c;
        k.first = c;
        c->listed = true;
    }
    static void Unlink(TChunkClass& k, TChunk* c) {
        if (c->prev)
            c->prev->next = c->next;
        else
            k.first = c->next;
        if (c->next) c->next->prev = c->prev;
        c->prev = c->next = nullptr;
        c->listed = false;
    }

    TChunkClass classes_[kClassCount];
    THeapLock poolLock_;
    TChunk* pooled_ = nullptr;
    int pooledCount_ = 0;
    std::atomic<int64_t> chunkBytes_{0};
};

constinit TChunkHeap gChunks;

constexpr size_t kChunkTag = 1;
bool InChunk(const THeader* h) {
    return (h->capacity & kChunkTag) != 0;
}
TChunk* ChunkOf(const THeader* h) {
    return reinterpret_cast<TChunk*>(h->capacity & ~kChunkTag);
}

THeader* HeaderOf(void* p) {
    return reinterpret_cast<THeader*>(static_cast<char*>(p) - kHeader);
}

// A new mapped block gets an eighth more room, rounded to 64 KB, so a part that grew a little since it was
// last read still fits the block it had.
void* AllocCounted(size_t n) {
    // Beyond any heap, and the room computed for a mapped block would wrap around to a few kilobytes.
    if (n > kLargestRequest) return nullptr;
    size_t capacity = 0;
    void* raw = nullptr;
    if (n <= kLargestClassBlock - kHeader) {
        TChunk* chunk = nullptr;
        raw = gChunks.Take(kClassOf.of[(n + kHeader + 15) / 16], chunk);
        capacity = reinterpret_cast<size_t>(chunk) | kChunkTag;
    } else if (n >= kMappedBlock) {
        raw = gKept.Take(n, capacity);
        if (!raw) {
            capacity = (n + n / 8 + 0xFFFF) & ~size_t{0xFFFF};
            raw = HeapAlloc(ProgramHeap(), 0, capacity + kHeader);
        }
    } else {
        raw = HeapAlloc(ProgramHeap(), 0, n + kHeader);
    }
    if (!raw) return nullptr;
    *static_cast<THeader*>(raw) = {n, capacity};
    Grew(static_cast<int64_t>(n));
    return static_cast<char*>(raw) + kHeader;
}

void FreeCounted(void* p) {
    if (!p) return;
    THeader* h = HeaderOf(p);
    gBytesInUse.fetch_sub(static_cast<int64_t>(h->size), std::memory_order_relaxed);
    if (InChunk(h))
        gChunks.Give(h, ChunkOf(h));
    else if (h->capacity)
        gKept.Keep(h, h->capacity);
    else
        HeapFree(ProgramHeap(), 0, h);
}

}  // namespace

int64_t HeapAllocatedBytes() {
    return gBytesInUse.load(std::memory_order_relaxed);
}

int64_t HeapPeakBytes() {
    return gPeakBytes.load(std::memory_order_relaxed);
}

void ResetHeapPeak() {
    gPeakBytes.store(gBytesInUse.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

void* MemAlloc(size_t n) {
    void* p = AllocCounted(n);
    if (!p) throw std::bad_alloc();
    return p;
}

// A mapped block stays where it is while the new size fills more than half its room; a block that becomes
// mapped, or stops being so, moves, so that every mapped block is one the cache knows. A block of a chunk stays
// while the new size is of its class; a block moves into or out of the chunks the same way.
void* MemRealloc(void* p, size_t n) {
    if (!p) return MemAlloc(n);
    THeader* h = HeaderOf(p);
    const size_t old = h->size;
    if (InChunk(h)) {
        if (n <= kLargestClassBlock - kHeader && kClassOf.of[(n + kHeader + 15) / 16] == ChunkOf(h)->cls) {
            h->size = n;
            Grew(static_cast<int64_t>(n) - static_cast<int64_t>(old));
            return p;
        }
    } else if (h->capacity && n <= h->capacity && n > h->capacity / 2) {
        h->size = n;
        Grew(static_cast<int64_t>(n) - static_cast<int64_t>(old));
        return p;
    }
    if (!h->capacity && n > kLargestClassBlock - kHeader && n < kMappedBlock) {
        auto* moved = static_cast<THeader*>(HeapReAlloc(ProgramHeap(), 0, h, n + kHeader));
        if (!moved) throw std::bad_alloc();
        moved->size = n;
        Grew(static_cast<int64_t>(n) - static_cast<int64_t>(old));
        return reinterpret_cast<char*>(moved) + kHeader;
    }
    void* fresh = MemAlloc(n);
    std::memcpy(fresh, p, std::min(old, n));
    FreeCounted(p);
    return fresh;
}

int64_t HeapChunkBytes() {
    return gChunks.Bytes();
}

int64_t HeapKeptBytes() {
    return static_cast<int64_t>(gKept.Bytes());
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
