// The answers the panel controls (own scroll bar, themed lists and tree, advanced combo box) need from
// higher parts: the toolbar look's colours, the colour manager's palette background and event sounds.
// Each entry is null until its part installs it; the fallbacks are system colours and silence.
#pragma once
#include <cstdint>

#include "graphics/GraphicsTypes.h"

// The colours of the toolbar look, all 0x00BBGGRR or system colours.
struct TToolbarLook {
    TColorValue barColor = 0;             // the bars' effective colour
    TColorValue menuBackground = 0;
    TColorValue text = 0;
    TColorValue secondText = 0;
    TColorValue selectionText = 0;        // of menus
    TColorValue selectionBackground = 0;  // of menus
    TColorValue hotFrame = 0;
    TColorValue darkRedMark = 0;
    int32_t stockBrush = 0;               // GetStockObject index
};

struct TPanelServices {
    void (*toolbarLook)(TToolbarLook& look) = nullptr;
    // The background colour of the colour manager's current palette.
    TColorValue (*paletteBackground)() = nullptr;
    void (*playEventSound)(int32_t eventId) = nullptr;
};

TPanelServices SetPanelServices(const TPanelServices& services);  // returns the previous ones
const TPanelServices& PanelServices();

// The installed look, or one made of system colours.
TToolbarLook CurrentToolbarLook();
TColorValue PaletteBackgroundColor();
void PlayPanelSound(int32_t eventId);
