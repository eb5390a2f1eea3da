#include "docwindow/DocWindowServices.h"

#include "foundation/interaction/SoundEvents.h"

namespace {

int32_t gLastSound = 0;

}  // namespace

void RunDocWindowCommand(int32_t id) {
    if (Answers<TDocWindowServices>().executeCommand) Answers<TDocWindowServices>().executeCommand(id);
}

void PlayDocWindowSound(int32_t eventId) {
    gLastSound = eventId;
    PlayEventSound(eventId);
}

int32_t LastDocWindowSound() {
    return gLastSound;
}

void ClearLastDocWindowSound() {
    gLastSound = 0;
}

bool DocWindowCommandEnabled(int32_t id) {
    return Answers<TDocWindowServices>().commandEnabled && Answers<TDocWindowServices>().commandEnabled(id);
}

bool DocWindowFullScreen() {
    return Answers<TDocWindowServices>().fullScreen && Answers<TDocWindowServices>().fullScreen();
}

void ShowDocWindowStatus(const std::string& text) {
    if (const auto show = Answers<TDocWindowServices>().showStatusMessage) show(text);
}
