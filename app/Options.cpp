// The global options record.
#include "app/Options.h"

namespace {
TOptions gOptions;
}

TOptions& Options() {
    return gOptions;
}
