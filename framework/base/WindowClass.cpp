// Window classes of the program's own module, registered when first needed.
#include "framework/base/WindowClass.h"

#include <windows.h>

// A class of the same name left under another procedure would hand our windows to the wrong code,
// so it gives way.
bool EnsureWindowClass(const WNDCLASSA& cls) {
    WNDCLASSA existing = {};
    if (GetClassInfoA(cls.hInstance, cls.lpszClassName, &existing)) {
        if (existing.lpfnWndProc == cls.lpfnWndProc) return true;
        UnregisterClassA(cls.lpszClassName, cls.hInstance);
    }
    return RegisterClassA(&cls) != 0;
}
