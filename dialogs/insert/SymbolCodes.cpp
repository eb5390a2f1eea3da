// The code box's reading is strict: a sign, a prefix, spaces or a value past 32 bits would otherwise be
// read as some other character and inserted without a word.
#include "dialogs/insert/SymbolCodes.h"

#include <cstdio>

namespace {

int DigitValue(char c, bool hex) {
    if (c >= '0' && c <= '9') return c - '0';
    if (!hex) return -1;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::optional<int32_t> ParseSymbolCode(const std::string& text, bool hex) {
    if (text.empty()) return std::nullopt;
    const int64_t radix = hex ? 16 : 10;
    int64_t value = 0;
    for (char c : text) {
        const int digit = DigitValue(c, hex);
        if (digit < 0) return std::nullopt;
        value = value * radix + digit;
        if (value > INT32_MAX) return std::nullopt;  // also stops a long run of digits before it overflows
    }
    return static_cast<int32_t>(value);
}

std::string FormatSymbolCode(int32_t code, bool hex) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, hex ? "%X" : "%d", hex ? static_cast<uint32_t>(code) : code);
    return buffer;
}

std::string SwitchSymbolCodeRadix(const std::string& text, bool fromHex, bool toHex) {
    const std::optional<int32_t> code = ParseSymbolCode(text, fromHex);
    if (!code || *code < 32 || *code > 0xFFFF) return text;
    return FormatSymbolCode(*code, toHex);
}

int32_t SymbolFieldCharCode(int32_t code, bool symbolCharset) {
    return symbolCharset && code >= 0 && code < 256 ? code + 0xF000 : code;
}
