// What the menus ask of the command system and the toolbar look above them. Each entry is null until
// installed; the fallback is named beside it.
#pragma once
#include <cstdint>

#include "graphics/GdiHandles.h"

class TComponent;
class TControl;
class TMenu;

// The colours of owner-drawn menus (COLORREF values).
struct TMenuLook {
    uint32_t menuBack;
    uint32_t menuText;
    uint32_t disabledText;
    uint32_t selectionBack;
    uint32_t selectionText;
};

struct TMenuServices {
    // The toolbar look's menu colours; without it the system's menu colours.
    TMenuLook (*menuLook)() = nullptr;
    // Binds a built menu's items to their commands (click handler, hot-key text, states); without it
    // nothing.
    void (*bindMenu)(TMenu*) = nullptr;
    // Refreshes captions and states of a menu about to show; without it nothing.
    void (*updateMenuCommands)(TMenu*) = nullptr;
    // The owner of items built from resources (the main window); without it the menu they join.
    TComponent* (*itemOwner)() = nullptr;
    // A context menu dropped down from a command-bar button closed: the bar forgets the button whose
    // menu is open; without it nothing.
    void (*popupControlReleased)(TControl* control) = nullptr;
    // The toolbar image strip's square size and its drawing; without them items show no images.
    int (*toolbarImageSize)() = nullptr;
    void (*drawToolbarImage)(HDC dc, int index, int x, int y) = nullptr;
};

TMenuServices SetMenuServices(const TMenuServices& services);  // returns the previous ones
const TMenuServices& MenuServices();
// The installed look, or the system's colours.
TMenuLook CurrentMenuLook();

// The command system's binding and refresh of a menu's items, or nothing while it is not installed.
void BindMenu(TMenu& menu);
void UpdateMenuCommands(TMenu& menu);
