// Start-up and shut-down of the foundation.
#include "foundation/Startup.h"

#include "foundation/List.h"

void InitFoundation() {
    InitListPool();
}

void DoneFoundation() {
    TrimListPool();
}
