// The colours that follow from the bars' background colour: the bars' own colour, the light or dark look and
// the menu colours derived from them.
#pragma once
#include <cstdint>

struct TToolbarLook;

// Each of red, green and blue at most 80.
bool IsDarkColor(uint32_t color);
// The bars' effective colour: the background blended towards white by its own lightness.
uint32_t BarColorOf(uint32_t background);
// A text colour pushed away from a background so that it stays legible on it.
uint32_t TextColorAgainst(uint32_t text, uint32_t background);

// Every colour of the look that the background gives; the menus read it through the framework's look.
void ComputeToolbarLook(uint32_t background, TToolbarLook& look);
