// What the menus ask of the command system above them (their colours and images come from the toolbar
// look, framework/themes/ToolbarLook.h). Each entry is null until installed; the fallback is named beside it.
#pragma once
#include <cstdint>

#include "foundation/Seam.h"
#include "graphics/GdiHandles.h"

class TComponent;
class TControl;
class TMenu;

struct TMenuServices {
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
};

// The command system's binding and refresh of a menu's items, or nothing while it is not installed.
void BindMenu(TMenu& menu);
void UpdateMenuCommands(TMenu& menu);
