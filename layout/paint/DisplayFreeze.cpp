#include "layout/paint/DisplayFreeze.h"

#include <windows.h>

namespace {

HBITMAP gSnapshot = nullptr;

}  // namespace

void BeginDisplayFreeze(HBITMAP snapshot) {
    if (gSnapshot && gSnapshot != snapshot) DeleteObject(gSnapshot);
    gSnapshot = snapshot;
}

void EndDisplayFreeze() {
    if (gSnapshot) DeleteObject(gSnapshot);
    gSnapshot = nullptr;
}

bool DisplayFrozen() {
    return gSnapshot != nullptr;
}

HBITMAP DisplaySnapshot() {
    return gSnapshot;
}
