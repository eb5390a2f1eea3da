// Leaving the pointer confined or hidden would trap the user's mouse in a small rectangle of the screen, so
// the guard undoes each step whatever ended the drag.
#include "dialogs/insert/CursorTrap.h"

#include <windows.h>

TCursorTrap::TCursorTrap(HWND window) : window_(window) {
    SetCapture(window);
    ShowCursor(FALSE);
    RECT client;
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    client.top -= 2;
    client.bottom += 2;
    ClipCursor(&client);
}

TCursorTrap::~TCursorTrap() {
    ClipCursor(nullptr);
    ShowCursor(TRUE);
    if (GetCapture() == window_) ReleaseCapture();
}
