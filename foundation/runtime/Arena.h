// TArena: memory handed out from a few large chunks and given back all at once, for data of one lifetime
// (the elements of one XML part) that would otherwise cost the heap a block each.
#pragma once
#include <cstddef>

class TArena {
public:
    // The first chunk holds about firstChunk bytes; each further one twice the last, up to a limit.
    explicit TArena(size_t firstChunk);
    ~TArena();
    TArena(const TArena&) = delete;
    TArena& operator=(const TArena&) = delete;

    // n bytes aligned to align (a power of two, at most 16); throws std::bad_alloc like MemAlloc.
    void* Allocate(size_t n, size_t align);
    template <class T>
    T* AllocateArray(size_t n) {
        return static_cast<T*>(Allocate(sizeof(T) * n, alignof(T)));
    }
    // Bytes taken from the heap for chunks.
    size_t ReservedBytes() const { return reserved_; }

    // A place to come back to: Rewind gives back everything allocated since Mark, keeping the chunks taken
    // since for the next allocations, so that data read and dropped piece by piece reuses the same memory.
    struct TMark {
        char* at;
        char* end;
        size_t serial;
    };
    TMark Mark() const { return {at_, end_, serial_}; }
    void Rewind(const TMark& mark);

private:
    struct TChunk;
    void* AllocateSlow(size_t n, size_t align);
    TChunk* NewChunk(size_t size);

    TChunk* chunks_ = nullptr;  // the newest first
    TChunk* spare_ = nullptr;   // chunks given back by Rewind
    size_t serial_ = 0;         // chunks made or reused so far
    char* at_ = nullptr;        // the free part of the newest chunk
    char* end_ = nullptr;
    size_t nextChunk_;
    size_t reserved_ = 0;
};
