// The silent abort.
#include "foundation/runtime/Errors.h"

void Abort() {
    throw EAbort();
}
