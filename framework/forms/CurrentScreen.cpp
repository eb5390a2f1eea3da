// The current screen's size and origin.
#include "framework/forms/CurrentScreen.h"

#include <windows.h>

namespace {

struct TCurrentScreen {
    bool known = false;
    TPoint32 origin;
    int32_t width = 0;
    int32_t height = 0;
};
TCurrentScreen gScreen;

// Read on first use rather than at start-up, so that the values exist whoever asks first.
const TCurrentScreen& Screen() {
    if (!gScreen.known) {
        gScreen.origin = {0, 0};
        gScreen.width = GetSystemMetrics(SM_CXSCREEN);
        gScreen.height = GetSystemMetrics(SM_CYSCREEN);
        gScreen.known = true;
    }
    return gScreen;
}

}  // namespace

int32_t ScreenWidth() {
    return Screen().width;
}

int32_t ScreenHeight() {
    return Screen().height;
}

TPoint32 ScreenOrigin() {
    return Screen().origin;
}

void SetCurrentScreen(TPoint32 origin, int32_t width, int32_t height) {
    if (width < 1 || height < 1) {
        gScreen.known = false;
        return;
    }
    gScreen.origin = origin;
    gScreen.width = width;
    gScreen.height = height;
    gScreen.known = true;
}
