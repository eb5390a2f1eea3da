/*
 * Keeps the freeze state in one borrowed bitmap handle: non-null means frozen.
 */
#include "layout/paint/DisplayFreeze.h"

#include <windows.h>

namespace {

HBITMAP gSnapshot = nullptr;

}  // namespace

void BeginDisplayFreeze(HBITMAP snapshot) {
    gSnapshot = snapshot;
}

void EndDisplayFreeze() {
    // Begins are not counted, so one end undoes them all.
    gSnapshot = nullptr;
}

bool DisplayFrozen() {
    return gSnapshot != nullptr;
}

HBITMAP DisplaySnapshot() {
    return gSnapshot;
}
