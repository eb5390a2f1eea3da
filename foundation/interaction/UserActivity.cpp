// The user-activity clock.
#include "foundation/interaction/UserActivity.h"

#include <atomic>

#include "foundation/program/TickClock.h"

namespace {

// Written by the interface thread, read by workers that pace themselves too.
std::atomic<uint32_t> gLastActivity{0};

}  // namespace

uint32_t LastUserActivity() {
    return gLastActivity.load(std::memory_order_relaxed);
}

void MarkUserActivity() {
    gLastActivity.store(TickCount(), std::memory_order_relaxed);
}

// Tick differences wrap with the counter, so the unsigned subtraction stays right after 49 days.
uint32_t UserIdleTime() {
    return TickCount() - LastUserActivity();
}

bool UserIdleFor(uint32_t milliseconds) {
    return UserIdleTime() >= milliseconds;
}
