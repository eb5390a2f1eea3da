// The character grid's drag: the mouse captured, the pointer hidden and confined to the grid. One guard
// holds all three, so every way the drag ends (release, focus loss, WM_CANCELMODE, a lost capture, an
// exception) frees the pointer.
#pragma once

struct HWND__;
typedef HWND__* HWND;

class TCursorTrap {
public:
    // Captures the mouse for the window, hides the pointer and confines it to the window's client area
    // widened by 2 pixels at top and bottom (so a drag can reach past the edge rows and scroll).
    explicit TCursorTrap(HWND window);
    // Frees the pointer, shows it again and releases the capture when the window still holds it.
    ~TCursorTrap();
    TCursorTrap(const TCursorTrap&) = delete;
    TCursorTrap& operator=(const TCursorTrap&) = delete;

private:
    HWND window_;
};
