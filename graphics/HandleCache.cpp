// TResourceMan: equal descriptions share one entry and one GDI handle.
#include "graphics/HandleCache.h"

#include <windows.h>

#include <cstring>

#include "foundation/runtime/Heap.h"
#include "graphics/GraphicsObject.h"

namespace {

// Keeps descriptions in one linked list and counts the objects that use each. Acquire finds or
// adds an entry; Release gives it back, and an entry without users normally waits as idle, with
// its handle, until TrimTo removes the least recently used. ChangeDescription and ShareEntry move
// an object between entries. idleCount_ must match the number of entries whose refCount is 0,
// because TrimTo relies on it. The first pointer-sized bytes of a description are a handle slot: a
// nonzero value becomes the entry's handle.
uintptr_t HandleSlotOf(const void* description) {
    uintptr_t slot;
    std::memcpy(&slot, description, sizeof slot);
    return slot;
}

}  // namespace

TResourceMan::TResourceMan(uint16_t descriptionSize, int colorOffset)
    : descriptionSize_(descriptionSize), colorOffset_(colorOffset) {}

TResourceMan::~TResourceMan() {
    // Frees entries whatever their refCount, so no object may still refer to this cache.
    while (entries_) {
        TResourceEntry* e = entries_;
        entries_ = e->next;
        if (e->handle) DeleteObject(e->handle);
        MemFree(e);
    }
}

uint16_t TResourceMan::Hash(const void* data, size_t size) {
    auto p = static_cast<const uint8_t*>(data);
    uint16_t h = 0;
    for (size_t i = 0; i < size; ++i) {
        // Rotating by five bits makes byte order count: bytes 1, 2 give 0x22, while 2, 1 give
        // 0x41.
        h = static_cast<uint16_t>((h << 5) | (h >> 11));
        h ^= p[i];
    }
    return h;
}

// The list is searched linearly, filtered by the hash before the byte comparison.
TResourceEntry* TResourceMan::Acquire(const void* description) {
    // Hash and comparison cover every byte, padding included, so equal descriptions must also have
    // equal padding to share an entry.
    const uint16_t hash = Hash(description, descriptionSize_);
    TResourceEntry* e = entries_;
    while (e && !(e->hash == hash && std::memcmp(e->Description(), description, descriptionSize_) == 0)) e = e->next;
    if (!e) {
        e = static_cast<TResourceEntry*>(MemAlloc(sizeof(TResourceEntry) + descriptionSize_));
        e->next = entries_;
        e->refCount = 0;
        e->hash = hash;
        e->handle = reinterpret_cast<HGDIOBJ>(HandleSlotOf(description));
        e->lastUse = 0;
        std::memcpy(e->Description(), description, descriptionSize_);
        entries_ = e;
        ++entryCount_;
    } else if (e->refCount == 0) {
        // An idle entry found again gains a user and leaves the idle count.
        --idleCount_;
    }
    ++e->refCount;
    e->lastUse = ++clock_;
    return e;
}

// Keeping unused entries with their handles spares a canvas that switches between a few fonts
// from making and deleting a handle each time; the bound keeps the handles few.
void TResourceMan::Release(TResourceEntry* entry) {
    if (!entry) return;
    if (--entry->refCount > 0) return;
    // An entry that began with a handle from its description is freed at once, handle included,
    // and never becomes idle.
    if (HandleSlotOf(entry->Description()) != 0 || idleLimit_ == 0) {
        Unlink(entry);
        FreeEntry(entry);
        return;
    }
    ++idleCount_;
    TrimTo(idleLimit_);
}

void TResourceMan::ChangeDescription(TGraphicsObject& object, const void* description) {
    TResourceEntry* old = object.entry_;
    // Acquiring before releasing keeps an unchanged description's entry alive: its count goes from
    // 1 to 2 and back to 1.
    TResourceEntry* fresh = Acquire(description);
    object.entry_ = fresh;
    // Changed runs before the old entry goes, so canvases let go of its handle first.
    if (fresh != old) object.Changed();
    Release(old);
}

void TResourceMan::ShareEntry(TGraphicsObject& object, TResourceEntry* entry) {
    TResourceEntry* old = object.entry_;
    if (old == entry) return;
    if (entry->refCount == 0) --idleCount_;
    ++entry->refCount;
    entry->lastUse = ++clock_;
    object.entry_ = entry;
    object.Changed();
    Release(old);
}

void TResourceMan::DropSystemColorHandles() {
    if (colorOffset_ < 0) return;
    for (TResourceEntry* e = entries_; e; e = e->next) {
        int32_t color;
        std::memcpy(&color, static_cast<const char*>(e->Description()) + colorOffset_, sizeof color);
        // Only the handle goes; the entry stays, so objects keep valid pointers to it.
        if (color < 0 && e->handle) {
            DeleteObject(e->handle);
            e->handle = nullptr;
        }
    }
}

void TResourceMan::Touch(TResourceEntry* entry) {
    entry->lastUse = ++clock_;
}

void TResourceMan::TrimIdle() {
    // Leaves idleLimit_ alone, so later releases keep idle entries again.
    TrimTo(0);
}

void TResourceMan::SetIdleLimit(int limit) {
    idleLimit_ = limit < 0 ? 0 : limit;
    TrimTo(idleLimit_);
}

int TResourceMan::HandleCount() const {
    int n = 0;
    for (TResourceEntry* e = entries_; e; e = e->next) n += e->handle != nullptr;
    return n;
}

void TResourceMan::Unlink(TResourceEntry* entry) {
    // Walking the links themselves lets the head be removed like any other entry. The entry must
    // be in the list.
    TResourceEntry** link = &entries_;
    while (*link != entry) link = &(*link)->next;
    *link = entry->next;
    --entryCount_;
}

void TResourceMan::FreeEntry(TResourceEntry* entry) {
    if (entry->handle) DeleteObject(entry->handle);
    MemFree(entry);
}

// Frees least recently used idle entries until at most limit remain.
void TResourceMan::TrimTo(int limit) {
    while (idleCount_ > limit) {
        TResourceEntry* oldest = nullptr;
        for (TResourceEntry* e = entries_; e; e = e->next) {
            // With idle entries last used at 3, 7 and 9 and a limit of 1, those at 3 and 7 are
            // freed.
            if (e->refCount == 0 && (!oldest || e->lastUse < oldest->lastUse)) oldest = e;
        }
        Unlink(oldest);
        FreeEntry(oldest);
        --idleCount_;
    }
}
