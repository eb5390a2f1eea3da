// What every formatting dialog shares about undefined (mixed) properties: the three states of a check
// box, the value an edit shows, and the ready flag that keeps a dialog's own filling from reading back.
#pragma once
#include <cstdint>
#include <optional>

#include "foundation/FormatRec.h"

enum TTriState : uint8_t { tsUnchecked, tsChecked, tsGrayed };

// Grayed for an undefined property; checked when it equals the box's value and is not 0.
TTriState CheckStateOf(int32_t property, int32_t boxValue = 1);
// Unchecked 0, checked the box's value, grayed undefined.
int32_t PropertyOfCheck(TTriState state, int32_t boxValue = 1);

// An edit shows nothing for an undefined property.
inline std::optional<int32_t> Shown(int32_t property) {
    if (property == kUndefined) return std::nullopt;
    return property;
}

// Clears the flag while a dialog fills its own controls, so its change handler ignores what that causes;
// every exit path sets it again.
class TReadyGuard {
public:
    explicit TReadyGuard(bool& ready) : ready_(ready), was_(ready) { ready_ = false; }
    ~TReadyGuard() { ready_ = was_; }
    TReadyGuard(const TReadyGuard&) = delete;
    TReadyGuard& operator=(const TReadyGuard&) = delete;

private:
    bool& ready_;
    bool was_;
};
