// The basic-colour and underline-style tables.
#include "foundation/BasicColors.h"

#include <cstdlib>

const TColorRef kBasicColors[kBasicColorCount] = {
    kAutoColor, 0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF, 0x0000FF, 0x00FFFF, 0xFFFFFF,
    0x800000,   0x808000, 0x008000, 0x800080, 0x000080, 0x008080, 0x808080, 0xC0C0C0,
};

const int32_t kUnderlineCodes[kUnderlineStyleCount] = {0, 1, 2, 3, 4, 6, 7, 9, 10, 11, 20, 23, 25, 26, 27, 39, 43, 55};

namespace {

int ChannelDistance(TColorRef a, TColorRef b) {
    int sum = 0;
    for (int shift = 0; shift < 24; shift += 8)
        sum += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    return sum;
}

}  // namespace

// Formats that know only the basic colours (highlights) take the nearest one; `excluded` lets a
// caller keep a colour that would mean something else (white as "no highlight") out of the choice.
int NearestBasicColorIndex(TColorRef c, TColorRef excluded) {
    if (c == kAutoColor) return 0;
    int best = 1;
    int bestDistance = INT32_MAX;
    for (int i = 1; i < kBasicColorCount; ++i) {
        if (kBasicColors[i] == excluded && excluded != c) continue;
        const int d = ChannelDistance(c, kBasicColors[i]);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

bool IsCustomColor(TColorRef c) {
    return c != kBasicColors[NearestBasicColorIndex(c)];
}

int FindUnderlineIndex(int32_t code) {
    for (int i = 0; i < kUnderlineStyleCount; ++i)
        if (kUnderlineCodes[i] == code) return i;
    return -1;
}
