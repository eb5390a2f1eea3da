// Key and mouse-button state.
#include "foundation/interaction/KeyState.h"

#include <windows.h>

bool IsKeyDown(int vk) {
    return GetKeyState(vk) < 0;
}

// Read from the hardware, since the caller (wheel routing) may be handling a message that carries no
// key state. The mouse buttons are the physical ones: GetAsyncKeyState ignores swapped buttons.
uint32_t GetMouseKeyFlags() {
    uint32_t flags = 0;
    if (GetAsyncKeyState(VK_SHIFT) < 0) flags |= kShiftKeyFlag;
    if (GetAsyncKeyState(VK_CONTROL) < 0) flags |= kCtrlKeyFlag;
    if (GetAsyncKeyState(VK_LBUTTON) < 0) flags |= kLeftButtonFlag;
    if (GetAsyncKeyState(VK_RBUTTON) < 0) flags |= kRightButtonFlag;
    return flags;
}
