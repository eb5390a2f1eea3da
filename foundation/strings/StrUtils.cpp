// Small string helpers.
#include "foundation/strings/StrUtils.h"

#include <cmath>

#include "foundation/numbers/Format.h"

namespace {

// FloatToStrG reads this at each call; FloatToStrDecimals changes it for one call and then puts it
// back.
int gFloatPrecision = 5;

template <class Str, class View>
Str ReplaceAllImpl(Str s, View pattern, View replacement) {
    // An empty pattern is found at index 0 every time, so the loop below would never end.
    if (pattern.empty()) return s;
    size_t at = s.find(pattern.data(), 0, pattern.size());
    while (at != Str::npos) {
        s.replace(at, pattern.size(), replacement.data(), replacement.size());
        // Starting over lets a replacement form a new match: "aab" with "ab" replaced by "b"
        // becomes "ab", then "b".
        at = s.find(pattern.data(), 0, pattern.size());
    }
    return s;
}

template <class Str>
void TrimSpacesImpl(Str& s) {
    size_t first = 0;
    while (first < s.size() && s[first] == 32) ++first;
    s.erase(0, first);
    size_t end = s.size();
    while (end > 0 && s[end - 1] == 32) --end;
    s.resize(end);
}

}  // namespace

std::string FormatStr(std::string_view fmt, std::string_view s) {
    return Format(fmt, {s});
}

std::string FormatInt(std::string_view fmt, int n) {
    return Format(fmt, {n});
}

void TrimSpaces(std::string& s) {
    TrimSpacesImpl(s);
}

void TrimSpacesW(std::wstring& s) {
    TrimSpacesImpl(s);
}

std::string CopyTail(const std::string& s, int i) {
    // Clamping comes before the cast below, which would turn a negative i into a huge size. For
    // "abc", 0 and 1 give the whole text, 3 gives "c" and 4 gives nothing.
    if (i < 1) i = 1;
    if (static_cast<size_t>(i) > s.size()) return {};
    return s.substr(i - 1);
}

std::string ReplaceAll(std::string s, std::string_view pattern, std::string_view replacement) {
    return ReplaceAllImpl(std::move(s), pattern, replacement);
}

std::wstring ReplaceAllW(std::wstring s, std::wstring_view pattern, std::wstring_view replacement) {
    return ReplaceAllImpl(std::move(s), pattern, replacement);
}

std::string FloatToStrG(double x) {
    return FloatToStrGeneral(x, gFloatPrecision);
}

std::string FloatToStrDecimals(int n, double x) {
    int intDigits = 0;
    for (double t = std::trunc(std::fabs(x)); t >= 1; t = std::trunc(t / 10)) ++intDigits;
    const int saved = gFloatPrecision;
    // For n = 2 and x = 123.456, intDigits is 3, so five significant digits are asked for: 123.46.
    // Below 1 intDigits stays 0 and n alone counts.
    gFloatPrecision = n + intDigits;
    std::string r = FloatToStrG(x);
    gFloatPrecision = saved;
    return r;
}
