// The reflection of key messages for the message loop.
#include "framework/base/KeyReflection.h"

#include <windows.h>

#include "framework/FrameworkMessages.h"

bool ReflectKeyMessage(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message < WM_KEYDOWN || message > WM_SYSDEADCHAR || !window) return false;
    if (GetCapture()) return false;
    return SendMessageA(window, REFLECTED_BASE + message, wParam, lParam) != 0;
}
