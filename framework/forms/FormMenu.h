// IFormMenu: what a form asks of its main menu. The main-menu class implements it; a form holds its
// menu as a component and reaches it through this interface.
#pragma once
#include <cstdint>

#include "graphics/GdiHandles.h"

class IFormMenu {
public:
    // The menu bar's handle, made when missing.
    virtual HMENU MenuHandle() = 0;
    // The window the menu bar belongs to; nil when the window forgets it.
    virtual void SetMenuWindow(HWND window) = 0;
    // WM_COMMAND of a menu item (wParam's low half); true when the menu took it.
    virtual bool DispatchMenuCommand(uint16_t id) = 0;
    // WM_INITMENUPOPUP: the pop-up about to open.
    virtual void PreparePopup(HMENU popup) = 0;

protected:
    ~IFormMenu() = default;
};
