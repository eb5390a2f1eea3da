// Helpers of the JPEG tests: test pictures, and JPEG files written by libjpeg directly in the
// colour spaces and modes our encoder does not write (grey, CMYK, progressive).
#pragma once
#include <cstdint>
#include <functional>

#include "graphics/GraphicsTestSupport.h"

// Red, green / blue, white quadrants; 24-bit.
void MakeQuadrantPicture(TBitmap& bitmap, int width, int height);
// Pseudo-random pixels from the seed; 24-bit.
void MakeNoisePicture(TBitmap& bitmap, int width, int height, uint32_t seed);

struct TLibjpegSpec {
    int width = 8;
    int height = 8;
    int colorSpace = 2;  // a J_COLOR_SPACE: JCS_RGB by default
    int components = 3;
    bool progressive = false;
    int quality = 90;
    // Fills the components of pixel (x, y).
    std::function<void(int x, int y, uint8_t* components)> pixel;
};
// Valid input only: libjpeg's own error handling is left in place.
TBytes LibjpegEncode(const TLibjpegSpec& spec);
