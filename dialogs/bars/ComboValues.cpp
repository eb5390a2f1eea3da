// The typed values of the zoom and font-size boxes.
#include "dialogs/bars/ComboValues.h"

#include <algorithm>
#include <cstdint>

#include "foundation/interaction/InterfaceText.h"
#include "foundation/numbers/Format.h"

namespace {

constexpr int32_t kMinZoom = 10, kMaxZoom = 500;
constexpr int32_t kMinHalfPoints = 2, kMaxHalfPoints = 2000;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

TComboValue Invalid() {
    return {false, 0, txt::kNumberInvalid};
}

TComboValue OutOfRange(const char* least, const char* greatest) {
    return {false, 0, Format(txt::kNumberRange, {least, greatest})};
}

// Digits after an optional sign; more digits than any range needs keep the value out of range rather than
// overflowing. False when there is no digit or something else follows.
bool ReadInteger(const std::string& s, size_t& pos, int64_t& value) {
    bool negative = false;
    if (pos < s.size() && (s[pos] == '-' || s[pos] == '+')) negative = s[pos++] == '-';
    const size_t start = pos;
    value = 0;
    for (; pos < s.size() && s[pos] >= '0' && s[pos] <= '9'; ++pos) value = std::min<int64_t>(value * 10 + (s[pos] - '0'), INT32_MAX);
    if (negative) value = -value;
    return pos > start;
}

}  // namespace

TComboValue ReadZoomText(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && (IsBlank(text[end - 1]) || text[end - 1] == '%')) --end;
    size_t pos = 0;
    while (pos < end && IsBlank(text[pos])) ++pos;
    const std::string s = text.substr(0, end);
    int64_t zoom;
    if (!ReadInteger(s, pos, zoom) || pos != s.size()) return Invalid();
    if (zoom < kMinZoom || zoom > kMaxZoom) return OutOfRange("10", "500");
    return {true, static_cast<int32_t>(zoom), {}};
}

// Tenths of points, decimals past the first cut; half points are the tenths divided by five, rounded.
TComboValue ReadFontSizeText(const std::string& text) {
    size_t pos = 0, end = text.size();
    while (pos < end && IsBlank(text[pos])) ++pos;
    while (end > pos && IsBlank(text[end - 1])) --end;
    const std::string s = text.substr(0, end);
    const char localeSeparator = FormatSettings().decimalSeparator;
    int64_t points = 0;
    const bool negative = pos < s.size() && s[pos] == '-';
    const bool hasInteger = ReadInteger(s, pos, points);
    int64_t tenths = points * 10;
    bool hasDecimals = false;
    if (pos < s.size() && (s[pos] == ',' || s[pos] == '.' || s[pos] == localeSeparator)) {
        ++pos;
        if (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
            tenths += negative ? -(s[pos] - '0') : s[pos] - '0';
            hasDecimals = true;
        }
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
    }
    if ((!hasInteger && !hasDecimals) || pos != s.size()) return Invalid();
    const int64_t halfPoints = tenths >= 0 ? (tenths + 2) / 5 : -((-tenths + 2) / 5);
    if (halfPoints < kMinHalfPoints || halfPoints > kMaxHalfPoints) return OutOfRange("1", "1000");
    return {true, static_cast<int32_t>(halfPoints), {}};
}
