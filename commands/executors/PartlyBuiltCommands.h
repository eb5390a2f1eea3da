// What the commands whose neighbours are only partly built share: the message for a path that waits for one,
// and the scope that keeps the minimise and restore animation off.
#pragma once
#include <cstdint>

// The information box "The "<name>" command is currently unavailable because it is not available yet.";
// the caller changes nothing.
void SayNotAvailableYet(int32_t id);

// The system's minimise/restore animation off for the scope. Nested scopes switch it back only at the outermost
// end, so an inner one cannot leave it off or turn it on early.
class TWindowAnimationOff {
public:
    TWindowAnimationOff();
    ~TWindowAnimationOff();
    TWindowAnimationOff(const TWindowAnimationOff&) = delete;
    TWindowAnimationOff& operator=(const TWindowAnimationOff&) = delete;
};
// How many scopes are open (tests).
int WindowAnimationOffDepth();
