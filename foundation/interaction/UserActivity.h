// The user-activity clock: when the user last typed, clicked or ran a command, from which idle work paces itself.
#pragma once
#include <cstdint>

// The tick count of the last key, mouse or command (0 until the first).
uint32_t LastUserActivity();
// The user did something now.
void MarkUserActivity();
// True when at least that many milliseconds have passed since the last activity.
bool UserIdleFor(uint32_t milliseconds);
// Milliseconds since the last activity.
uint32_t UserIdleTime();
