// The sound events: every part that makes a sound asks the one player. The Sounds options and their player
// install the answers; until then everything is silent and typed keys make no sound.
#pragma once
#include <cstdint>

#include "foundation/Seam.h"

struct TSoundServices {
    // Plays the sound of an event (its number).
    void (*playEvent)(int32_t event) = nullptr;
    // Sounds of typed keys are on.
    bool (*typingSoundsOn)() = nullptr;
};

// Plays the event's sound when a player is installed.
void PlayEventSound(int32_t event);
bool TypingSoundsOn();
