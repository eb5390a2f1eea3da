// The millisecond tick the program's timers and pacing read: the system's, or a clock a test moves.
#pragma once
#include <cstdint>

#include "foundation/Seam.h"

// Tests only: a non-null source replaces GetTickCount everywhere the program reads the tick.
struct TTickClockTestHooks {
    uint32_t (*tickCount)() = nullptr;
};

uint32_t TickCount();
// The tick without its top bit, as the help requests count it (GetPositiveTickCount).
int32_t PositiveTickCount();
