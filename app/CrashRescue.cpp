// The process-wide filter of unhandled exceptions. It runs once, on the faulting thread, with the heap possibly
// damaged: it only asks for the safe copies and then lets the filter it replaced (or the system) end the process.
#include "app/CrashRescue.h"

#include <windows.h>

#include <atomic>

#include "app/DocumentsBridge.h"

namespace {

LPTOP_LEVEL_EXCEPTION_FILTER gFilterBefore = nullptr;
bool gRescueInstalled = false;
std::atomic<bool> gRescuing{false};

LONG WINAPI RescueOnCrash(EXCEPTION_POINTERS* info) {
    if (!gRescuing.exchange(true)) {
        try {
            RefreshSafeCopies();
        } catch (...) {
        }
    }
    return gFilterBefore ? gFilterBefore(info) : EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void InstallCrashRescue() {
    if (gRescueInstalled) return;
    gFilterBefore = SetUnhandledExceptionFilter(RescueOnCrash);
    gRescueInstalled = true;
}

void RemoveCrashRescue() {
    if (!gRescueInstalled) return;
    SetUnhandledExceptionFilter(gFilterBefore);
    gFilterBefore = nullptr;
    gRescueInstalled = false;
}
