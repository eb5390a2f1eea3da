// Where the document window's context menus open: the exclusion rectangle that keeps a line of text free of
// the menu, in screen coordinates.
#pragma once
#include <windows.h>

#include <cstdint>

#include "graphics/GraphicsTypes.h"

// From the left to the right edge of the monitor that holds the main window, and from the client y top to the
// client y bottom of the window.
TRect ContextMenuExclusion(HWND window, int32_t clientTop, int32_t clientBottom);
