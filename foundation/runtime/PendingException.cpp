// The exception that a Win32 callback caught, kept for the message loop.
#include "foundation/runtime/PendingException.h"

#include <exception>

namespace {

// Callbacks run on the thread that pumps the messages; each thread keeps its own.
thread_local std::exception_ptr tPending;
thread_local int tDropped = 0;

}  // namespace

void StorePendingException() noexcept {
    if (tPending) {
        ++tDropped;
        return;
    }
    tPending = std::current_exception();
}

bool HasPendingException() noexcept {
    return static_cast<bool>(tPending);
}

void RethrowPendingException() {
    if (!tPending) return;
    std::exception_ptr pending = tPending;
    tPending = nullptr;
    tDropped = 0;
    std::rethrow_exception(pending);
}

void ClearPendingException() noexcept {
    tPending = nullptr;
    tDropped = 0;
}

int DroppedPendingExceptions() noexcept {
    return tDropped;
}
