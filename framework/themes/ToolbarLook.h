// The toolbar look: the colours the command bars derive from their background colour, which also
// paint the own-drawn menus, scroll bars, lists, trees and hyperlink boxes; the toolbar image strip
// that menu items show; and the event sounds those controls play. The command bars and the sound
// manager sit above the framework and install the answers; until then the look is made of system
// colours, there are no images and every event is silent.
#pragma once
#include <cstdint>

#include "foundation/Seam.h"
#include "graphics/GdiHandles.h"
#include "graphics/GraphicsTypes.h"

// The colours of the look, 0x00BBGGRR values or system colours.
struct TToolbarLook {
    bool dark = false;         // the bars' colour is dark
    TColorValue barColor = 0;  // the bars' effective colour
    TColorValue background = 0;  // the colour chosen for the bars, which barColor is lightened from
    TColorValue text = 0;
    TColorValue secondText = 0;
    TColorValue hotFrame = 0;
    TColorValue darkRedMark = 0;
    TColorValue menuBackground = 0;
    TColorValue menuText = 0;
    TColorValue menuDisabledText = 0;
    TColorValue selectionText = 0;        // of menus
    TColorValue selectionBackground = 0;  // of menus
    int32_t stockBrush = 0;               // GetStockObject index of the frames
    bool operator==(const TToolbarLook&) const = default;
};

struct TToolbarLookServices {
    void (*look)(TToolbarLook& look) = nullptr;
    // The toolbar image strip's square size and the drawing of one image.
    int32_t (*imageSize)() = nullptr;
    void (*drawImage)(HDC dc, int32_t index, int32_t x, int32_t y) = nullptr;
    // The same image over a white square, in one transfer: for faces drawn on white; drawImage without it.
    void (*drawImageOnWhite)(HDC dc, int32_t index, int32_t x, int32_t y) = nullptr;
};

// The installed look, or one of system colours.
TToolbarLook CurrentToolbarLook();
bool ToolbarLookDark();
// The image strip's size, 0 without images; drawing is then nothing.
int32_t ToolbarImageSize();
void DrawToolbarImage(HDC dc, int32_t index, int32_t x, int32_t y);
// The image where the square it covers is white already: what DrawToolbarImage would leave there.
void DrawToolbarImageOnWhite(HDC dc, int32_t index, int32_t x, int32_t y);
