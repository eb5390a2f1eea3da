// The interface colour scheme: defaults, effective colours and the hexadecimal text the options store it in.
#include "document/colors/ColorScheme.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

namespace {

// A marker in the top byte tells an RGB default from a system colour index.
constexpr int32_t Rgb(int r, int g, int b) {
    return 0x01000000 | (b << 16) | (g << 8) | r;
}
constexpr int32_t Grey(int v) {
    return Rgb(v, v, v);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

void FillBuiltInFixedScheme(TColorScheme& s) {
    const int32_t black = 0x000000;
    s.SetRaw(seAutoText, black);
    s.SetRaw(seSelection, static_cast<int32_t>(0xFFF1CDA8u));
    s.SetRaw(seSpecialSymbol, black);
    s.SetRaw(sePageBackground, 0xFFFFFF);
    s.SetRaw(sePageMarginBorder, 0xB0B0B0);
    s.SetRaw(seInterpageSpace, 0x808080);
    s.SetRaw(sePageBorder, black);
    s.SetRaw(sePageMargin, black);
}

}  // namespace

const int32_t kDefaultSchemeColors[kSchemeColorCount] = {
    COLOR_WINDOWTEXT,     // auto text
    Rgb(200, 223, 247),   // selection
    COLOR_WINDOWTEXT,     // special symbol
    COLOR_WINDOW,         // page background
    Grey(176),            // page margin border
    Grey(248),            // interpage space
    Grey(160),            // page border
    Grey(240),            // ruler background
    Grey(192),            // ruler left/right margin
    COLOR_WINDOW,         // ruler core
    COLOR_WINDOWTEXT,     // ruler text
    COLOR_WINDOWTEXT,     // ruler tab position
    Grey(160),            // ruler grayed tab position
    Rgb(255, 0, 0),       // ruler new tab position
    COLOR_WINDOW,         // page margin: only read when entry 3 is unset too
};

TColorScheme::TColorScheme() {
    for (int32_t& c : colors_) c = kUnsetSchemeColor;
}

void TColorScheme::Assign(const TColorScheme& other) {
    for (int i = 0; i < kSchemeColorCount; ++i) colors_[i] = other.colors_[i];
}

int32_t TColorScheme::Raw(int entry) const {
    return entry >= 0 && entry < kSchemeColorCount ? colors_[entry] : kUnsetSchemeColor;
}

void TColorScheme::SetRaw(int entry, int32_t value) {
    if (entry >= 0 && entry < kSchemeColorCount) colors_[entry] = value;
}

// A set value may carry a top byte (the built-in selection colour does); GDI would not take it for an RGB
// colour, so only the low 24 bits paint.
uint32_t TColorScheme::GetColor(int entry) const {
    if (entry < 0 || entry >= kSchemeColorCount) return 0;
    const int32_t v = colors_[entry];
    if (v != kUnsetSchemeColor) return static_cast<uint32_t>(v) & 0xFFFFFF;
    if (entry == sePageMargin) return GetColor(sePageBackground);
    const int32_t def = kDefaultSchemeColors[entry];
    if ((static_cast<uint32_t>(def) >> 24) == 0) return GetSysColor(def);
    return static_cast<uint32_t>(def) & 0xFFFFFF;
}

std::string TColorScheme::ToHexText() const {
    int last = kSchemeColorCount - 1;
    while (last >= 0 && colors_[last] == kUnsetSchemeColor) --last;
    std::string text;
    char group[9];
    for (int i = 0; i <= last; ++i) {
        std::snprintf(group, sizeof group, "%08X", static_cast<unsigned>(colors_[i]));
        text += group;
    }
    return text;
}

// The text comes from the settings, where anyone may have edited it: a group with a character that is not a
// hexadecimal digit leaves its entry unset rather than turning into some other colour.
void TColorScheme::ParseColors(std::string_view text) {
    for (int32_t& c : colors_) c = kUnsetSchemeColor;
    const size_t groups = std::min<size_t>(text.size() / 8, kSchemeColorCount);
    for (size_t g = 0; g < groups; ++g) {
        uint32_t v = 0;
        bool valid = true;
        for (size_t k = 0; k < 8 && valid; ++k) {
            const int d = HexDigit(text[g * 8 + k]);
            valid = d >= 0;
            if (valid) v = (v << 4) | static_cast<uint32_t>(d);
        }
        if (valid) colors_[g] = static_cast<int32_t>(v);
    }
}

const TColorScheme& BuiltInFixedScheme() {
    static TColorScheme scheme;
    static const bool filled = (FillBuiltInFixedScheme(scheme), true);
    (void)filled;
    return scheme;
}

TColorScheme& CurrentInterfaceScheme() {
    static TColorScheme scheme;
    return scheme;
}
