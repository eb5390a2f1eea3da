/*
 * Converts between colour values with red in the low byte and markup text, sharing one name table
 * for both directions so that a written name reads back as the same value.
 */
#include "formats/ColorText.h"

namespace {

struct TNamedColor {
    const char* name;
    uint32_t rgb;  // 0xRRGGBB as written
};

// The order decides between equal values; none are equal.
const TNamedColor kHtmlColors[16] = {
    {"black", 0x000000}, {"green", 0x008000}, {"silver", 0xC0C0C0}, {"lime", 0x00FF00},
    {"gray", 0x808080},  {"olive", 0x808000}, {"white", 0xFFFFFF},  {"yellow", 0xFFFF00},
    {"maroon", 0x800000}, {"navy", 0x000080}, {"red", 0xFF0000},    {"blue", 0x0000FF},
    {"purple", 0x800080}, {"teal", 0x008080}, {"fuchsia", 0xFF00FF}, {"aqua", 0x00FFFF},
};

// 0xRRGGBB to the model's 0x00BBGGRR.
constexpr uint32_t ToColorRef(uint32_t rgb) {
    // Swaps the outer bytes and keeps green: maroon 0x800000 becomes 0x000080.
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

}  // namespace

std::string ColorToHex(int32_t color) {
    static const char kDigits[] = "0123456789abcdef";
    const uint32_t c = static_cast<uint32_t>(color);
    // Red comes first because it is the low byte; 0x00C08040 gives "4080c0". The top byte is
    // dropped.
    const uint8_t bytes[3] = {static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>((c >> 8) & 0xFF),
                              static_cast<uint8_t>((c >> 16) & 0xFF)};
    std::string out(6, '0');
    for (int i = 0; i < 3; ++i) {
        out[2 * i] = kDigits[bytes[i] >> 4];
        out[2 * i + 1] = kDigits[bytes[i] & 15];
    }
    return out;
}

std::string ColorToHtml(int32_t color) {
    // The full 32 bits are compared, so a value with a non-zero top byte never gets a name:
    // 0xFF000000 yields "#000000", not "black".
    for (const TNamedColor& c : kHtmlColors)
        if (static_cast<uint32_t>(color) == ToColorRef(c.rgb)) return c.name;
    return "#" + ColorToHex(color);
}

bool HtmlColorFromName(std::string_view name, int32_t& color) {
    for (const TNamedColor& c : kHtmlColors) {
        const std::string_view known(c.name);
        if (known.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i) {
            // Only A to Z are folded, independent of the locale; this suffices because the table's
            // names are all lower case.
            const char ch = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] + 32) : name[i];
            same = ch == known[i];
        }
        if (same) {
            color = static_cast<int32_t>(ToColorRef(c.rgb));
            return true;
        }
    }
    // color is left untouched when no name matches.
    return false;
}
