// The named colours of the interface: the distinct colours of the CSS named-colour list, one name each.
#pragma once
#include <cstdint>

struct TNamedColor {
    uint32_t color;  // COLORREF 0x00BBGGRR
    const char* name;
};

constexpr int kNamedColorCount = 139;
// invariant: sorted by color, strictly ascending, so that a colour is found by bisection.
extern const TNamedColor kNamedColors[kNamedColorCount];

// The name of exactly this colour, or nullptr when no named colour has it.
const char* FindColorName(uint32_t color);
