// The toolbar look. A dark background (no channel above 80) turns the look dark: light text, pale marks; the
// menus take the bars' colour a little darker (light look) or lighter (dark look) so that they stand apart.
#include "dialogs/bars/BarColors.h"

#include <windows.h>

#include <algorithm>

#include "framework/themes/ToolbarLook.h"

namespace {

int Red(uint32_t c) {
    return c & 0xFF;
}
int Green(uint32_t c) {
    return (c >> 8) & 0xFF;
}
int Blue(uint32_t c) {
    return (c >> 16) & 0xFF;
}
uint32_t Rgb(int r, int g, int b) {
    auto byte = [](int v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return byte(r) | byte(g) << 8 | byte(b) << 16;
}

struct TLookColors {
    uint32_t text, secondText, selectionText, selectionBackground, hotFrame, customizeMark, thirdText;
    int32_t stockBrush;
    uint32_t redMark, darkRedMark, paleBlue, disabledText;
};
constexpr TLookColors kLight = {0x000000, 0x808080, 0xFFFFFF, 0xFF902A, 0xFF0000, 0x0000FF,
                                0x808080, GRAY_BRUSH, 0x0000FF, 0x0000E0, 0xFF8080, 0xB8B8B8};
constexpr TLookColors kDark = {0xF0F0F0, 0xC0C0C0, 0x000000, 0xF7DFC8, 0xFFC0A0, 0xD0D0FF,
                               0xC0C0C0, LTGRAY_BRUSH, 0x8080FF, 0xB0B0FF, 0xFFD0D0, 0xA0A0A0};

uint32_t MenuBackgroundOf(uint32_t bar, bool dark) {
    if (!dark) return Rgb(Red(bar) * 9 / 10, Green(bar) * 9 / 10, Blue(bar) * 9 / 10);
    auto lighter = [](int c) { return c + std::min(48, c * 12 / 10); };
    return Rgb(lighter(Red(bar)), lighter(Green(bar)), lighter(Blue(bar)));
}

}  // namespace

bool IsDarkColor(uint32_t color) {
    return Red(color) <= 80 && Green(color) <= 80 && Blue(color) <= 80;
}

// With D the background's darkness (1 − sum / 765), each channel c becomes (1 − D) × 255 + c × D.
uint32_t BarColorOf(uint32_t background) {
    const double darkness = 1.0 - (Red(background) + Green(background) + Blue(background)) / 765.0;
    const double white = (1.0 - darkness) * 255.0;
    auto channel = [&](int c) { return static_cast<int>(white + c * darkness); };
    return Rgb(channel(Red(background)), channel(Green(background)), channel(Blue(background)));
}

// The further the two are already apart, the smaller the push; it goes the way they differ.
uint32_t TextColorAgainst(uint32_t text, uint32_t background) {
    const int d = (Red(text) - Red(background)) + (Green(text) - Green(background)) + (Blue(text) - Blue(background));
    const int k = d >= 0 ? (765 - d) / 30 : -(765 + d) / 30;
    return Rgb(Red(text) + k, Green(text) + k, Blue(text) + k);
}

void ComputeToolbarLook(uint32_t background, TToolbarLook& look) {
    const bool dark = IsDarkColor(background);
    const TLookColors& c = dark ? kDark : kLight;
    const uint32_t bar = BarColorOf(background);
    look.dark = dark;
    look.barColor = static_cast<TColorValue>(bar);
    look.background = static_cast<TColorValue>(background);
    look.text = static_cast<TColorValue>(c.text);
    look.secondText = static_cast<TColorValue>(c.secondText);
    look.hotFrame = static_cast<TColorValue>(c.hotFrame);
    look.darkRedMark = static_cast<TColorValue>(c.darkRedMark);
    const uint32_t menu = MenuBackgroundOf(bar, dark);
    look.menuBackground = static_cast<TColorValue>(menu);
    look.menuText = static_cast<TColorValue>(TextColorAgainst(c.text, menu));
    look.menuDisabledText = static_cast<TColorValue>(TextColorAgainst(c.disabledText, menu));
    look.selectionText = static_cast<TColorValue>(c.selectionText);
    look.selectionBackground = static_cast<TColorValue>(c.selectionBackground);
    look.stockBrush = c.stockBrush;
}
