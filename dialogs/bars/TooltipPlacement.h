// Where a command bar's rich tooltip shows: beside a bar of a side band (under its banner or pop-up when they
// show), under a bar elsewhere, and above it where the work area ends; always inside the work area of the
// monitor the bar is on.
#pragma once
#include <cstdint>

#include "foundation/program/WinAdditions.h"
#include "graphics/GraphicsTypes.h"

struct TTooltipPlacement {
    TRect work;        // the work area of the bar's monitor
    TRect bar;         // the bar, screen coordinates
    TPoint32 cursor;
    int32_t width = 0;   // the tooltip's outer size
    int32_t height = 0;
    bool sideBand = false;      // the bar sits in a band docked at the left or right
    bool rightBand = false;     // that band is at the right
    bool overflowAllowed = true;
    bool tooltipAtTop = false;  // level with the bar's top instead of under it
    bool categoryBanner = true; // false only for the classic style's one bar
    bool bannersOn = false;
    bool overflowHoldsItems = false;
    bool popupShown = false;
    TRect popup;                // the open overflow pop-up
    bool bannerShown = false;   // the banner shows for this bar
    TRect banner;
};

TPoint32 PlaceBarTooltip(const TTooltipPlacement& in);
