/*
 * Passes sound requests to the installed player and stays silent while none is installed.
 */
#include "foundation/interaction/SoundEvents.h"

void PlayEventSound(int32_t event) {
    if (const auto play = Answers<TSoundServices>().playEvent) play(event);
}

bool TypingSoundsOn() {
    const auto on = Answers<TSoundServices>().typingSoundsOn;
    return on && on();
}
