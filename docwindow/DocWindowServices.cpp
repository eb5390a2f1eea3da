#include "docwindow/DocWindowServices.h"

namespace {

TDocWindowServices gServices;
int32_t gLastSound = 0;

}  // namespace

TDocWindowServices SetDocWindowServices(const TDocWindowServices& services) {
    const TDocWindowServices old = gServices;
    gServices = services;
    return old;
}

const TDocWindowServices& DocWindowServices() {
    return gServices;
}

void RunDocWindowCommand(int32_t id) {
    if (gServices.executeCommand) gServices.executeCommand(id);
}

void PlayDocWindowSound(int32_t eventId) {
    gLastSound = eventId;
    if (gServices.playSound) gServices.playSound(eventId);
}

int32_t LastDocWindowSound() {
    return gLastSound;
}

void ClearLastDocWindowSound() {
    gLastSound = 0;
}

bool DocWindowCommandEnabled(int32_t id) {
    return gServices.commandEnabled && gServices.commandEnabled(id);
}

bool DocWindowFullScreen() {
    return gServices.fullScreen && gServices.fullScreen();
}
