// What the document model asks of the font manager about a registered font (an index in its font list).
// The font manager installs its answers when it is created; until then every font is its own face group
// and has the ANSI character set.
#pragma once
#include <cstdint>

#include "foundation/Seam.h"

constexpr uint8_t kSymbolCharset = 2;

struct TFontServices {
    // True when two registered fonts are the same face registered for several character sets.
    bool (*sameFaceGroup)(int32_t fontA, int32_t fontB) = nullptr;
    // The character set of a registered font.
    uint8_t (*charset)(int32_t font) = nullptr;
};

// Both defined and of one face group (two equal fonts always are).
bool FontsOfSameFaceGroup(int32_t fontA, int32_t fontB);
uint8_t FontCharset(int32_t font);
