// The field commands' seam and its fallbacks.
#include "editing/fields/FieldCommandServices.h"

#include <windows.h>

namespace {

TFieldCommandServices gServices;
DWORD gLastCommandTick = 0;

}  // namespace

TFieldCommandServices SetFieldCommandServices(const TFieldCommandServices& services) {
    const TFieldCommandServices previous = gServices;
    gServices = services;
    return previous;
}

const TFieldCommandServices& FieldCommandServices() {
    return gServices;
}

void NoteEditCommand() {
    gLastCommandTick = GetTickCount();
}

// Tick differences wrap with the counter, so the unsigned subtraction stays right after 49 days.
bool UserIdleFor(uint32_t milliseconds) {
    if (gServices.userIdleTime) return gServices.userIdleTime() >= milliseconds;
    return GetTickCount() - gLastCommandTick >= milliseconds;
}
