// The user-activity clock.
#include "foundation/UserActivity.h"

#include <windows.h>

#include <atomic>

namespace {

// Written by the interface thread, read by workers that pace themselves too.
std::atomic<uint32_t> gLastActivity{0};
uint32_t (*gTickSource)() = nullptr;

uint32_t Now() {
    return gTickSource ? gTickSource() : GetTickCount();
}

}  // namespace

uint32_t LastUserActivity() {
    return gLastActivity.load(std::memory_order_relaxed);
}

void MarkUserActivity() {
    gLastActivity.store(Now(), std::memory_order_relaxed);
}

// Tick differences wrap with the counter, so the unsigned subtraction stays right after 49 days.
uint32_t UserIdleTime() {
    return Now() - LastUserActivity();
}

bool UserIdleFor(uint32_t milliseconds) {
    return UserIdleTime() >= milliseconds;
}

void SetUserActivityTickSource(uint32_t (*tickCount)()) {
    gTickSource = tickCount;
}
