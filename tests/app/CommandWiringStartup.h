// What the program starts before its command wiring, in the same order, for the suites that run commands
// through the real wiring.
#pragma once
#include "app/CommandWiring.h"
#include "app/Startup.h"

namespace apptest {

inline void StartCommandWiring() {
    InitSharedEngines();
    InstallCommandWiring();
}

}  // namespace apptest
