// The message loop's offer of a key message to the control it is addressed to, before the loop
// translates and dispatches it.
#pragma once
#include <cstdint>

#include "graphics/GdiHandles.h"

// For WM_KEYDOWN to WM_SYSDEADCHAR, and only while no window holds the mouse capture: sends the
// message to window as REFLECTED_BASE + message (framework controls answer it, other windows answer
// 0). True when the answer is non-zero: the loop then neither translates nor dispatches the message.
// The loop passes the main form's window in place of its MDI client window.
bool ReflectKeyMessage(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);
