// The current screen: the size and origin of the monitor that holds the main window, within which
// hints, message boxes and pop-ups stay and on which forms centre.
#pragma once
#include <cstdint>

#include "foundation/program/WinAdditions.h"

// Until the main window says otherwise: the primary screen (SM_CXSCREEN, SM_CYSCREEN) at 0, 0.
int32_t ScreenWidth();
int32_t ScreenHeight();
TPoint32 ScreenOrigin();
// The main window sets the monitor it moved to; a size below 1 brings back the primary screen's.
void SetCurrentScreen(TPoint32 origin, int32_t width, int32_t height);
