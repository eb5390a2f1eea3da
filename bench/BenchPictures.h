// Pictures the picture benchmarks work on.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/List.h"
#include "graphics/Bitmap.h"

// Broad shading in each channel, a soft ripple and a few levels of noise: what a camera sees, without
// the large flat areas that would make decoding unrealistically cheap.
inline void MakeShadedPicture(TBitmap& bitmap, int width, int height) {
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(width, height);
    TList rows;
    bitmap.GetScanLines(rows);
    uint32_t seed = 7;
    for (int y = 0; y < height; ++y) {
        auto* p = static_cast<uint8_t*>(rows[y]);
        for (int x = 0; x < width; ++x, p += 3) {
            seed = seed * 1103515245 + 12345;
            const int noise = static_cast<int>((seed >> 16) % 9) - 4;
            const double ripple = 24.0 * std::sin(x / 53.0) * std::cos(y / 71.0);
            const int blue = 40 + y * 150 / height + static_cast<int>(ripple) + noise;
            const int green = 60 + (x + y) * 120 / (width + height) - static_cast<int>(ripple / 2) + noise;
            const int red = 200 - x * 140 / width + static_cast<int>(ripple) + noise;
            p[0] = static_cast<uint8_t>(std::clamp(blue, 0, 255));
            p[1] = static_cast<uint8_t>(std::clamp(green, 0, 255));
            p[2] = static_cast<uint8_t>(std::clamp(red, 0, 255));
        }
    }
    bitmap.Changed();
}
