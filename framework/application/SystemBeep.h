// The system beep of a message type that follows the user's sound scheme.
#pragma once
#include <cstdint>

#include "foundation/Seam.h"

// The message-beep types.
constexpr uint32_t kBeepHand = 0x10, kBeepQuestion = 0x20, kBeepExclamation = 0x30, kBeepAsterisk = 0x40;

// For the four types the scheme's sound decides: a type with a sound beeps; a question without one is
// tried as an exclamation; the others stay silent. Any other type beeps directly.
void PlaySystemBeep(uint32_t type);

// What the beep asks of the system; tests answer without a sound card. A null entry takes the system's.
struct TSystemBeepTestHooks {
    // The scheme names a sound for the event ("Exclamation", "Hand", "Asterisk", "Question").
    bool (*schemeHasSound)(const char* eventName) = nullptr;
    void (*messageBeep)(uint32_t type) = nullptr;
};
