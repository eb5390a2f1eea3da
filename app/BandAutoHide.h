// When the toolbars auto-hide, and whether the auto-hiding band hides now: it comes out when the pointer reaches
// the main window's edge it is docked at and goes again once the pointer has left it, unless something of the band
// is in use (a menu, a pop-up, the keyboard in a bar).
#pragma once
#include <cstdint>

#include "dialogs/bars/BandLayout.h"
#include "foundation/program/WinAdditions.h"
#include "graphics/GraphicsTypes.h"

struct TAutoHideInput {
    uint8_t toolbars = 1;  // the "View" "Toolbars" byte: 0 hidden, 1 shown, 2 auto-hide
    bool fullScreen = false;
    uint8_t fsGui = 0;  // "FS_GUI": what full screen keeps
    bool customizing = false;
};
// Set to auto-hide, or shown but full screen does not keep them; never while the toolbars are customised.
bool ToolbarsAutoHide(const TAutoHideInput& in);
// The band has a place at all: shown (and kept by full screen), auto-hiding, or being customised.
bool ToolbarsWanted(const TAutoHideInput& in);

struct TBandHideInput {
    bool customizing = false;
    bool forcedVisible = false;  // a command asked for a control of the band
    bool startingUp = false;
    bool appActive = true;
    bool mainEnabled = true;
    bool documentBusy = false;
    TBandSide side = bsTop;
    TPoint32 cursor;  // in the main window's client coordinates
    int32_t clientWidth = 0, clientHeight = 0;
    int32_t frameWidth = 0;  // SM_CXFRAME
    int32_t screenWidth = 0, screenHeight = 0;
    bool bandShown = false;
    TRect bandBounds;      // in client coordinates
    bool mayHide = true;   // no menu, pop-up or focus of the band holds it
};
bool BandShouldHide(const TBandHideInput& in);

// The space kept free at either end of a top band: the window frame, when full screen keeps nothing.
int32_t BandInset(TBandSide side, bool fullScreen, uint8_t fsGui, int32_t frameWidth);
