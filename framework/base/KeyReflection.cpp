// The reflection of key messages for the message loop.
#include "framework/base/KeyReflection.h"

#include <windows.h>

#include "framework/FrameworkMessages.h"
#include "framework/base/WinControl.h"
#include "framework/base/WndProcObject.h"
#include "framework/interaction/EdgeSizing.h"

bool ReflectKeyMessage(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message < WM_KEYDOWN || message > WM_SYSDEADCHAR || !window) return false;
    if (HWND held = GetCapture()) {
        // Esc while an edge is being dragged ends the drag without applying it, wherever the keyboard is.
        if (message != WM_KEYDOWN || wParam != VK_ESCAPE) return false;
        TWinControl* control = FindControl(held);
        const TEdgeSizing* sizing = control ? control->EdgeSizingRecord() : nullptr;
        if (!sizing || !sizing->tracking) return false;
        SendMessageA(held, WM_CANCELMODE, 0, 0);
        return true;
    }
    return SendMessageA(window, REFLECTED_BASE + message, wParam, lParam) != 0;
}
