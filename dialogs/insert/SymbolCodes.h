// The symbol window's code box: a typed code read in decimal or hexadecimal, written back in either radix.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

// Bit of the options' "Flags" word that shows symbol codes in hexadecimal.
constexpr uint32_t kFlagSymbolCodesHex = 0x100000;

// The code the text names: only digits of the radix (hexadecimal in either case, no prefix, no sign), at least
// one, and a value that fits a 32-bit signed number. Anything else is no code.
std::optional<int32_t> ParseSymbolCode(const std::string& text, bool hex);
// Upper-case hexadecimal digits without prefix or leading zeros, or decimal.
std::string FormatSymbolCode(int32_t code, bool hex);
// The box's text after the radix changed: a code from 32 to 65535 read in the old radix is written in the new
// one; any other text stays as typed.
std::string SwitchSymbolCodeRadix(const std::string& text, bool fromHex, bool toHex);
// The code the window shows for a SYMBOL field's character: a code below 256 of a symbol-charset font is
// that font's private-use character (code + 0xF000), the way the font's Unicode table lists it.
int32_t SymbolFieldCharCode(int32_t code, bool symbolCharset);
