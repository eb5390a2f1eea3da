// The chunks are heap blocks linked through a header at their start.
#include "foundation/runtime/Arena.h"

#include <algorithm>
#include <cstdint>

#include "foundation/runtime/Heap.h"

struct TArena::TChunk {
    TChunk* next;
    size_t size;    // with the header
    size_t serial;  // the order it was put in use
};

namespace {
constexpr size_t kSmallestChunk = 4096;
constexpr size_t kLargestChunk = 256u << 10;  // below the size the heap maps on its own and unmaps on free

char* AlignUp(char* p, size_t align) {
    const auto v = reinterpret_cast<uintptr_t>(p);
    return reinterpret_cast<char*>((v + align - 1) & ~static_cast<uintptr_t>(align - 1));
}
}  // namespace

TArena::TArena(size_t firstChunk) : nextChunk_(std::clamp(firstChunk, kSmallestChunk, kLargestChunk)) {}

TArena::~TArena() {
    for (TChunk* list : {chunks_, spare_}) {
        for (TChunk* c = list; c;) {
            TChunk* next = c->next;
            MemFree(c);
            c = next;
        }
    }
}

// A chunk put in use after the mark may sit behind the one being filled, not only in front: the serial, not
// the place in the list, says which go.
void TArena::Rewind(const TMark& mark) {
    for (TChunk** link = &chunks_; *link;) {
        TChunk* c = *link;
        if (c->serial < mark.serial) {
            link = &c->next;
            continue;
        }
        *link = c->next;
        c->next = spare_;
        spare_ = c;
    }
    at_ = mark.at;
    end_ = mark.end;
}

// A spare chunk large enough is taken before the heap is asked.
TArena::TChunk* TArena::NewChunk(size_t size) {
    for (TChunk** link = &spare_; *link; link = &(*link)->next) {
        TChunk* c = *link;
        if (c->size < size) continue;
        *link = c->next;
        c->serial = serial_++;
        return c;
    }
    auto* c = static_cast<TChunk*>(MemAlloc(size));
    c->size = size;
    c->serial = serial_++;
    reserved_ += size;
    return c;
}

void* TArena::Allocate(size_t n, size_t align) {
    char* p = AlignUp(at_, align);
    if (at_ && p + n <= end_) {
        at_ = p + n;
        return p;
    }
    return AllocateSlow(n, align);
}

// A request larger than the next chunk gets a chunk of its own size; the chunk being filled stays the newest
// unless the new one has more room left.
void* TArena::AllocateSlow(size_t n, size_t align) {
    const size_t header = (sizeof(TChunk) + 15) & ~size_t{15};
    TChunk* c = NewChunk(std::max(nextChunk_, header + n + align));
    const size_t size = c->size;
    char* begin = reinterpret_cast<char*>(c) + header;
    char* p = AlignUp(begin, align);
    char* end = reinterpret_cast<char*>(c) + size;
    if (size > nextChunk_ && chunks_ && end - (p + n) < end_ - at_) {
        c->next = chunks_->next;  // kept behind the chunk being filled
        chunks_->next = c;
        return p;
    }
    c->next = chunks_;
    chunks_ = c;
    at_ = p + n;
    end_ = end;
    nextChunk_ = std::min(nextChunk_ * 2, kLargestChunk);
    return p;
}
