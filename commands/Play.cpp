#include "commands/Play.h"

#include "foundation/interaction/SoundEvents.h"

void Play(int32_t event) {
    PlayEventSound(event);
}
