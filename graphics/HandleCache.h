// TResourceMan: the process-wide cache in which fonts, pens or brushes of equal description share
// one entry and one GDI handle, counted by reference and made only when something draws with it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "graphics/GdiHandles.h"

class TGraphicsObject;

// One description with its handle. The description's bytes follow the record in the same block;
// every description begins with its handle slot (uintptr_t, 0 in an ordinary key).
struct TResourceEntry {
    TResourceEntry* next;
    int32_t refCount;  // invariant: 0 only while the entry waits in the idle pool
    uint16_t hash;
    HGDIOBJ handle;    // 0 until made; owned by the entry
    uint64_t lastUse;  // orders the idle pool, least recently used first
    const void* Description() const { return this + 1; }
    void* Description() { return this + 1; }
};

class TResourceMan {
public:
    // colorOffset: where a TColorValue lies in the description (for DropSystemColorHandles), or -1.
    TResourceMan(uint16_t descriptionSize, int colorOffset);
    ~TResourceMan();
    TResourceMan(const TResourceMan&) = delete;
    TResourceMan& operator=(const TResourceMan&) = delete;

    // The entry for a description, added when absent, with one more reference.
    TResourceEntry* Acquire(const void* description);
    // One reference less; nil is ignored. An unused entry waits in the idle pool, holding its
    // handle for a later equal description, until the pool is full and it is the least recently
    // used; an entry made from an adopted handle goes at once.
    void Release(TResourceEntry* entry);
    // Moves the object to the entry of a new description; Changed runs when the entry differs.
    void ChangeDescription(TGraphicsObject& object, const void* description);
    // Moves the object to an existing entry (Assign).
    void ShareEntry(TGraphicsObject& object, TResourceEntry* entry);
    // Deletes the handle of every entry whose colour is a system colour.
    void DropSystemColorHandles();
    // Records a use of the entry's handle (its place in the idle pool's order).
    void Touch(TResourceEntry* entry);
    // Frees every idle entry.
    void TrimIdle();

    // At most this many unused entries are kept (default kDefaultIdleLimit); a lower limit trims at once.
    void SetIdleLimit(int limit);
    int IdleLimit() const { return idleLimit_; }
    int EntryCount() const { return entryCount_; }
    int IdleCount() const { return idleCount_; }
    int HandleCount() const;
    uint16_t DescriptionSize() const { return descriptionSize_; }

    // 16 bits: for each byte, rotate left by 5, then XOR the low byte with it.
    static uint16_t Hash(const void* data, size_t size);

    static constexpr int kDefaultIdleLimit = 32;

private:
    void Unlink(TResourceEntry* entry);
    void FreeEntry(TResourceEntry* entry);
    void TrimTo(int limit);

    TResourceEntry* entries_ = nullptr;  // newest first
    uint16_t descriptionSize_;
    int colorOffset_;
    int entryCount_ = 0;
    int idleCount_ = 0;
    int idleLimit_ = kDefaultIdleLimit;
    uint64_t clock_ = 0;
};
