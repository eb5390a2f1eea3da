// Trimming the margin of page colour around a picture of a page (quick-table previews).
#pragma once
#include <cstdint>

// 24-bit pixels (blue, green, red bytes), rows top first.
struct TBitmap24View {
    const uint8_t* const* rows = nullptr;
    int width = 0;
    int height = 0;
};

struct TCropRect {
    int left = 0;
    int top = 0;
    int right = 0;   // exclusive
    int bottom = 0;  // exclusive
};

// The bitmap's rectangle with the rows and columns of page colour (0x00BBGGRR) cut from its edges,
// keeping 5 pixels of margin around what is drawn.
TCropRect CropUniformBorder(const TBitmap24View& bitmap, uint32_t pageColor);
