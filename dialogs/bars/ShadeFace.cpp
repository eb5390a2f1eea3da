// Every channel is worked in integers except the blend, which is single precision as the bars' colour is.
#include "dialogs/bars/ShadeFace.h"

#include <algorithm>
#include <cmath>

namespace {

struct TTint {
    int r, g, b;
};
constexpr TTint kTintEnabled{200, 223, 247};
constexpr TTint kTintDisabled{180, 200, 222};

int Trunc(float v) {
    return static_cast<int>(v);
}

}  // namespace

// A selected document's button: a line one pixel inside the edge and a dashed band within the border; inside it,
// and on every other button, the down state decides.
bool FaceTinted(const TFaceShade& s, int32_t x, int32_t y) {
    const int32_t b = s.selectionBorder;
    if (b > 0 && (x < b || y < b || x >= s.width - b || y >= s.height - b))
        return x == 1 || y == 1 || x == s.width - 2 || y == s.height - 2 || (x + y) % 6 < 3;
    if (s.downState == 1) return true;
    if (s.downState == 2) return (x + y) % 4 < 2;
    return false;
}

// A pixel's shade depends on its colour and whether it is tinted alone: an untinted pixel of the colour shaded last
// (most of a face is its white ground, and a picture has runs of one colour) takes that result again.
void ShadeFace(uint32_t* pixels, const TFaceShade& s) {
    if (!pixels || s.width <= 0 || s.height <= 0) return;
    const int k = 4 - std::clamp(s.iconBrightness, 0, 4) + (s.enabled ? 0 : 3);
    const int bgR = s.background & 0xFF, bgG = (s.background >> 8) & 0xFF, bgB = (s.background >> 16) & 0xFF;
    const float darkness = 1.0f - static_cast<float>(bgR + bgG + bgB) / 765.0f;
    const TTint tint = s.enabled ? kTintEnabled : kTintDisabled;
    const auto shade = [&](uint32_t pixel, bool tinted) {
        int c[3] = {static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF),
                    static_cast<int>(pixel & 0xFF)};
        const int before = c[0] + c[1] + c[2];
        for (int& v : c) v += k * (255 - v) / 10;
        if (tinted) {
            const int t[3] = {tint.r, tint.g, tint.b};
            for (int i = 0; i < 3; ++i) c[i] = std::max(0, t[i] - (510 - 2 * c[i]) / 3);
        }
        const float o = darkness * static_cast<float>(c[0] + c[1] + c[2]) / 765.0f;
        if (!s.enabled) {
            const int third = (c[0] + c[1] + c[2]) / 3;
            const int grey = third + Trunc(static_cast<float>(255 - third) / (3.0f - o));
            c[0] = c[1] = c[2] = grey;
        }
        if (s.plainHot && s.enabled) {
            for (int& v : c) v = s.pressed ? std::max(0, v - (255 - v) / 2) : std::min(255, v * 10 / 9);
        }
        const int bg[3] = {bgR, bgG, bgB};
        for (int i = 0; i < 3; ++i) c[i] = Trunc(o * static_cast<float>(bg[i]) + (1.0f - o) * static_cast<float>(c[i]));
        if (s.dark) {
            int e = (765 - before) / (s.enabled ? 4 : 12) * 10 / (k + 6) + (tinted ? 48 : 0);
            if (s.halfDarkLift) e /= 2;
            for (int& v : c) v = std::min(255, v + e);
        }
        return static_cast<uint32_t>(c[0]) << 16 | static_cast<uint32_t>(c[1]) << 8 | static_cast<uint32_t>(c[2]);
    };
    bool remembered = false;
    uint32_t lastIn = 0, lastOut = 0;
    for (int32_t y = 0; y < s.height; ++y) {
        uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(s.width);
        for (int32_t x = 0; x < s.width; ++x) {
            const uint32_t pixel = row[x];
            if (FaceTinted(s, x, y)) {
                row[x] = shade(pixel, true);
                continue;
            }
            if (!remembered || pixel != lastIn) {
                lastIn = pixel;
                lastOut = shade(pixel, false);
                remembered = true;
            }
            row[x] = lastOut;
        }
    }
}
