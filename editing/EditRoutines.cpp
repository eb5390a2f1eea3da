// The routine table, filled by the command modules.
#include "editing/EditRoutines.h"

#include "editing/EditOperationCodes.h"

namespace {
// Static storage starts every slot null, so a code nobody registered reads back as nullptr.
TEditRoutine gRoutines[kEditOperationCount] = {};
}

TEditRoutine RegisterEditRoutine(uint8_t code, TEditRoutine routine) {
    // Null here looks the same as the answer for an empty slot.
    if (code >= kEditOperationCount) return nullptr;
    const TEditRoutine previous = gRoutines[code];
    gRoutines[code] = routine;
    return previous;
}

TEditRoutine EditRoutine(uint8_t code) {
    return code < kEditOperationCount ? gRoutines[code] : nullptr;
}
