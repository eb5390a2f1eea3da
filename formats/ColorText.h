// Colours as the markup formats write them: six hexadecimal digits red, green, blue, or an HTML name.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The low 24 bits of a colour value (red in the low byte) as six lower-case digits "rrggbb".
std::string ColorToHex(int32_t color);
// The name of one of the 16 HTML colours when the whole value equals it, else "#" and ColorToHex.
std::string ColorToHtml(int32_t color);
// The value of one of the 16 HTML colour names, in any case; false for any other name.
bool HtmlColorFromName(std::string_view name, int32_t& color);
