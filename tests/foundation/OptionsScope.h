// The options record kept for one scope: whatever a test changes in it is put back on every way out, also when
// a failed assertion ends the test early.
#pragma once
#include "foundation/settings/Options.h"

class TOptionsScope {
public:
    TOptionsScope() : saved_(Options()) {}
    ~TOptionsScope() { Options() = saved_; }
    TOptionsScope(const TOptionsScope&) = delete;
    TOptionsScope& operator=(const TOptionsScope&) = delete;

private:
    TOptions saved_;
};
