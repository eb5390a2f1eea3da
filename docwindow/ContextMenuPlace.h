// Where the document window's context menus open: the exclusion rectangle that keeps a line of text free of
// the menu, in screen coordinates.
#pragma once
#include <windows.h>

#include <cstdint>

#include "graphics/GraphicsTypes.h"

// From the left to the right edge of the monitor that holds the main window, and from the client y top to the
// client y bottom of the window.
TRect ContextMenuExclusion(HWND window, int32_t clientTop, int32_t clientBottom);
// The screen y a context menu opens at: the point's, or, when the keyboard opened it, just below the line kept
// free (the system is not relied on to move the menu off that line itself).
int32_t ContextMenuTop(int32_t y, const TPMPARAMS* params);
