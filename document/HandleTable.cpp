// The process-wide handle table. Main thread only, like the document engine.
#include "document/HandleTable.h"

#include <deque>
#include <new>
#include <vector>

namespace {

constexpr int kIndexBits = 22;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kMaxGeneration = (1u << (32 - kIndexBits)) - 1;

struct TSlot {
    TObject* obj = nullptr;
    uint32_t generation = 0;  // of the handle last issued from this slot
};

std::vector<TSlot> gSlots(1);  // slot 0 is never used
std::deque<uint32_t> gFree;    // freed slots, reused oldest first
int gLive = 0;

}  // namespace

THandle AcquireHandle(TObject* obj) {
    uint32_t index;
    if (!gFree.empty()) {
        index = gFree.front();
        gFree.pop_front();
    } else {
        if (gSlots.size() > kIndexMask) throw std::bad_alloc();  // four million live objects
        index = static_cast<uint32_t>(gSlots.size());
        gSlots.emplace_back();
    }
    TSlot& slot = gSlots[index];
    slot.obj = obj;
    ++slot.generation;
    ++gLive;
    return (slot.generation << kIndexBits) | index;
}

void ReleaseHandle(THandle h) {
    const uint32_t index = h & kIndexMask;
    if (h == kNoHandle || index >= gSlots.size()) return;
    TSlot& slot = gSlots[index];
    if (slot.obj == nullptr || slot.generation != h >> kIndexBits) return;
    slot.obj = nullptr;
    --gLive;
    if (slot.generation < kMaxGeneration) gFree.push_back(index);  // else retired
}

TObject* ObjectOfHandle(THandle h) {
    const uint32_t index = h & kIndexMask;
    if (h == kNoHandle || index >= gSlots.size()) return nullptr;
    const TSlot& slot = gSlots[index];
    return slot.generation == h >> kIndexBits ? slot.obj : nullptr;
}

int LiveHandleCount() {
    return gLive;
}
