// The shading of a command bar button's face: the down tint, the icon brightness, the grey of an unavailable
// button, the lift of a plain hot button and the blend into the bars' background, worked on raw pixels.
#pragma once
#include <cstdint>

struct TFaceShade {
    int32_t width = 0, height = 0;
    uint8_t downState = 0;          // 0 up, 1 down (tinted), 2 mixed (tinted on every other diagonal)
    int32_t selectionBorder = 0;    // > 0: a document bar button whose document is selected: its dashed border
    bool halfDarkLift = false;      // a document bar button whose document is selected: half the dark look's lift
    int32_t iconBrightness = 4;     // 0 .. 4
    bool enabled = true;            // drawn enabled
    bool plainHot = false;          // hot-drawn without a hot frame (the band's scroll buttons)
    bool pressed = false;
    uint32_t background = 0xFFFFFF;  // the bars' background colour, a COLORREF
    bool dark = false;
};

// Whether the pixel at x, y takes the tint.
bool FaceTinted(const TFaceShade& s, int32_t x, int32_t y);
// Shades width × height pixels, 0x00RRGGBB each, rows from the top.
void ShadeFace(uint32_t* pixels, const TFaceShade& shade);
