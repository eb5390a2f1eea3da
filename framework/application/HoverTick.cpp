// The main window's hover tick: the callback its timer 12 calls, and whose it is.
#include "framework/application/HoverTick.h"

#include <utility>

namespace {

const void* gHoverOwner = nullptr;
std::function<void()> gHoverTick;

}  // namespace

void SetHoverTick(const void* owner, std::function<void()> tick) {
    gHoverOwner = owner;
    gHoverTick = std::move(tick);
}

void ClearHoverTick(const void* owner) {
    if (gHoverOwner != owner) return;
    gHoverOwner = nullptr;
    gHoverTick = nullptr;
}

void RunHoverTick() {
    // A copy: the callback may clear itself (the list closing under it).
    if (const std::function<void()> tick = gHoverTick) tick();
}
