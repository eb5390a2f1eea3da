// The pointer moved for real, through the system's input queue, as a person's mouse moves it.
#pragma once
#include <windows.h>

// To the window's client point, with a button change or not (MOUSEEVENTF_LEFTDOWN, …).
inline void RealMouseTo(HWND window, POINT client, DWORD buttons = 0) {
    POINT screen = client;
    ClientToScreen(window, &screen);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = static_cast<LONG>(screen.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1));
    in.mi.dy = static_cast<LONG>(screen.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1));
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
    SendInput(1, &in, sizeof in);
}
