// The one place where an exception raised inside a Win32 callback waits for the message loop.
//
// No C++ exception may unwind through a window procedure, hook, enumeration callback, timer
// procedure or COM method: the system's frames between us and the caller are not ours. Each such
// entry therefore runs its body inside GuardCallback (or its own try/catch ending in
// StorePendingException) and returns a neutral answer; the message loop calls
// RethrowPendingException after each dispatched message, so the exception surfaces there, in one
// place, where the application's handler reports it (the silent abort is swallowed there too).
#pragma once
#include <utility>

// Keeps the exception being handled; call only inside a catch block. When one is already waiting,
// the first is kept and this one is dropped (the first usually caused the rest).
void StorePendingException() noexcept;
bool HasPendingException() noexcept;
// Rethrows the waiting exception, forgetting it first; nothing when none waits.
void RethrowPendingException();
// Forgets a waiting exception without raising it.
void ClearPendingException() noexcept;
// How many exceptions were dropped because one was already waiting (since the last rethrow or clear).
int DroppedPendingExceptions() noexcept;

// Runs body; an exception is stored and fallback answered instead.
template <class R, class F>
R GuardCallback(R fallback, F&& body) noexcept {
    try {
        return std::forward<F>(body)();
    } catch (...) {
        StorePendingException();
        return fallback;
    }
}

template <class F>
void GuardCallback(F&& body) noexcept {
    try {
        std::forward<F>(body)();
    } catch (...) {
        StorePendingException();
    }
}
