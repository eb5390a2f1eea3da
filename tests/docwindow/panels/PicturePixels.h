// Toolbar pictures found among a window's pixels: the panels' tests read what a button shows.
#pragma once
#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace paneltest {

// 32-bit top-down pixels of a w by h area, 0x00RRGGBB.
struct TPixels {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> bits;
    uint32_t At(int32_t x, int32_t y) const { return bits[static_cast<size_t>(y * width + x)] & 0xFFFFFF; }
};

TPixels Grab(HDC from, int32_t x, int32_t y, int32_t w, int32_t h);
// The window's client area at x, y after a full repaint.
TPixels Shown(HWND window, int32_t x, int32_t y, int32_t w, int32_t h);

// A toolbar picture at a size as it lands on any background: the colour of each opaque pixel, nothing where the
// background shows through (drawn on black and on white, the pixels that stay are the picture's).
using TPicture = std::vector<std::optional<uint32_t>>;
TPicture PictureAt(int32_t command, int32_t size);

// Where in the area the picture stands in its own colours, or greyed: every opaque pixel changed and not the
// background (the area's commonest colour); nullopt when nowhere.
std::optional<POINT> FindPicture(const TPixels& area, const TPicture& picture, int32_t size, bool greyed = false);

}  // namespace paneltest
