// The silent abort.
#include "foundation/Errors.h"

void Abort() {
    throw EAbort();
}
