// The tick clock.
#include "foundation/program/TickClock.h"

#include <windows.h>

uint32_t TickCount() {
    const auto source = Answers<TTickClockTestHooks>().tickCount;
    return source ? source() : GetTickCount();
}

int32_t PositiveTickCount() {
    return static_cast<int32_t>(TickCount() & 0x7FFFFFFF);
}
