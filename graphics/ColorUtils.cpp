// Colours kept visible: document colours on coloured pages, interface text against its background.
//
// A document colour c is shown on a page colour p as if the page were paper and the colour ink that
// takes away u = 255 - c of each channel: p - u. Where the page has less of a channel than the ink
// would take, the channel cannot get dark enough; a light page channel (above 128) then goes to 0
// and the missing darkness is counted as a shortfall, a dark one is lightened instead (the colour is
// shown as light on a dark page). A shortfall is made up in a second pass by darkening the channels
// that had room to spare, so that the colour keeps some of its weight. On a dark page a light ink
// would vanish: it is added to the page instead, and strengthened 2.5 times on a nearly black page.
#include "graphics/DrawUtils.h"

#include <algorithm>
#include <cmath>

namespace {

int Channel(uint32_t color, int shift) {
    return static_cast<int>((color >> shift) & 0xFF);
}

// One pass over blue, green and red; the shortfall carries on from the first pass into the second.
uint32_t ShowChannels(uint32_t color, uint32_t page, bool darkPage, bool secondPass, int& shortfall) {
    uint32_t result = 0;
    for (int shift : {16, 8, 0}) {
        const int u = 255 - Channel(color, shift);
        const int p = Channel(page, shift);
        int v;
        if (darkPage && p + u < 256) {
            v = p >= 32 ? p + u : std::min(255, p + static_cast<int>(std::nearbyint(2.5 * u)));
        } else if (p < u) {
            if (p > 128) {
                v = 0;
                shortfall += u - p;
            } else {
                v = std::min(255, p + u);
                shortfall += std::max(0, p + u - 255);
            }
        } else {
            v = p - u;
            if (secondPass && p != u) {
                const int given = std::min(shortfall, v);
                v -= given;
                shortfall -= given;
            }
        }
        result |= static_cast<uint32_t>(v) << shift;
    }
    return result;
}

// The sRGB transfer undone, for the relative luminance of WCAG 2.0.
double Linear(int channel) {
    const double v = channel / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double Luminance(uint32_t color) {
    return 0.2126 * Linear(Channel(color, 0)) + 0.7152 * Linear(Channel(color, 8)) +
           0.0722 * Linear(Channel(color, 16));
}

}  // namespace

uint32_t ColorOnBackground(uint32_t color, uint32_t page) {
    const bool darkPage = Channel(page, 0) + Channel(page, 8) + Channel(page, 16) < 384;
    int shortfall = 0;
    const uint32_t first = ShowChannels(color, page, darkPage, false, shortfall);
    if (shortfall < 1) return first;
    return ShowChannels(color, page, darkPage, true, shortfall);
}

double ContrastRatio(uint32_t a, uint32_t b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A ratio of 3 is the WCAG minimum for large text and interface marks; a replacement must do
// strictly better than what it replaces.
uint32_t EnsureContrast(uint32_t color, uint32_t background) {
    double best = ContrastRatio(color, background);
    if (best >= 3) return color;
    uint32_t chosen = color;
    for (uint32_t candidate : {0xFFFFFFu, 0x000000u}) {
        const double ratio = ContrastRatio(candidate, background);
        if (ratio > best) {
            best = ratio;
            chosen = candidate;
        }
    }
    return chosen;
}
