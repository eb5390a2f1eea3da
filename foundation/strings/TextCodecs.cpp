// The small text codecs.
#include "foundation/strings/TextCodecs.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "foundation/Constants.h"
#include "foundation/numbers/Format.h"
#include "foundation/strings/StrUtils.h"

namespace {

constexpr int kFrench = 12;

// The Base64 value of a character; -1 outside the alphabet.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

uint8_t FoldAccentByte(uint8_t c) {
    const uint8_t* first = std::begin(kAccentedCapitals);
    const uint8_t* last = std::end(kAccentedCapitals);
    const uint8_t* it = std::lower_bound(first, last, c);
    return it != last && *it == c ? static_cast<uint8_t>(kAccentBaseLetters[it - first]) : c;
}

}  // namespace

std::string ReplaceChar(std::string s, char from, char to) {
    std::replace(s.begin(), s.end(), from, to);
    return s;
}

std::string EncodeLineBreaks(const std::string& s) {
    return ReplaceAll(s, "\r\n", "||");
}

std::string DecodeLineBreaks(const std::string& s) {
    return ReplaceAll(s, "||", "\r\n");
}

std::string WideToHexBytes(std::wstring_view w) {
    std::string out;
    out.reserve(w.size() * 4);
    for (wchar_t c : w) {
        const uint16_t u = static_cast<uint16_t>(c);
        const uint8_t bytes[2] = {static_cast<uint8_t>(u & 0xFF), static_cast<uint8_t>(u >> 8)};
        for (uint8_t b : bytes) {
            out += kHexDigitsUpper[b >> 4];
            out += kHexDigitsUpper[b & 0xF];
        }
    }
    return out;
}

// All or nothing: a length that is not a whole number of code units, or any character that
// is not a hexadecimal digit, gives the empty text, so a damaged value never reads as a
// shortened one.
std::wstring HexBytesToWide(std::string_view s) {
    if (s.size() % 4 != 0) return {};
    std::wstring out(s.size() / 4, L'\0');
    for (size_t i = 0; i < out.size(); ++i) {
        uint8_t v[4];
        for (int k = 0; k < 4; ++k) {
            v[k] = HexDigitValues[static_cast<uint8_t>(s[i * 4 + k])];
            if (v[k] == 255) return {};
        }
        out[i] = static_cast<wchar_t>((v[0] << 4 | v[1]) | (v[2] << 4 | v[3]) << 8);
    }
    return out;
}

// Padding is only accepted where it belongs: "==" or "=" closing the last group. Anything else
// that is not in the alphabet empties the text; it is checked before any byte is written.
void DecodeBase64(std::string& s) {
    const size_t n = s.size();
    if (n % 4 != 0) {
        s.clear();
        return;
    }
    if (n == 0) return;
    const size_t padding = s[n - 1] != '=' ? 0 : s[n - 2] == '=' ? 2 : 1;
    for (size_t i = 0; i < n - padding; ++i)
        if (Base64Value(s[i]) < 0) {
            s.clear();
            return;
        }
    size_t out = 0;
    for (size_t g = 0; g < n; g += 4) {
        const bool lastGroup = g + 4 == n;
        const int pad = lastGroup ? static_cast<int>(padding) : 0;
        uint32_t bits = 0;
        for (int k = 0; k < 4; ++k) bits = bits << 6 | (k < 4 - pad ? Base64Value(s[g + k]) : 0);
        s[out++] = static_cast<char>(bits >> 16);
        if (pad < 2) s[out++] = static_cast<char>(bits >> 8 & 0xFF);
        if (pad < 1) s[out++] = static_cast<char>(bits & 0xFF);
    }
    s.resize(out);
}

std::string UseDecimalSeparator(std::string s) {
    const char sep = FormatSettings().decimalSeparator;
    for (char& c : s)
        if (c == ',' || c == '.') c = sep;
    return s;
}

void FoldAccents(const char* src, char* dst, int n) {
    for (int i = 0; i < n; ++i) dst[i] = static_cast<char>(FoldAccentByte(static_cast<uint8_t>(src[i])));
}

// The table is of code page 1252, which agrees with UTF-16 below 256.
void FoldAccentsW(const wchar_t* src, wchar_t* dst, int n) {
    for (int i = 0; i < n; ++i) {
        const uint16_t c = static_cast<uint16_t>(src[i]);
        dst[i] = c < 256 ? static_cast<wchar_t>(FoldAccentByte(static_cast<uint8_t>(c))) : src[i];
    }
}

// French typesetting often drops the accents of capitals, so "ECOLE" may stand for "École".
void FoldForCompare(LCID32 lcid, const char* src, char* dst, int n) {
    if (n <= 0) return;
    if (LCMapStringA(lcid, LCMAP_UPPERCASE, src, n, dst, n) != n) std::memmove(dst, src, n);
    const int language = static_cast<int>(lcid & 0x3FF);
    const auto folds = Answers<TCapitalAccentsServices>().foldsCapitalAccents;
    if (language == kFrench && folds && folds(language)) FoldAccents(dst, dst, n);
}

bool SameTextFolded(LCID32 lcid, const char* a, const char* b, int lenA, int lenB) {
    if (lenA != lenB) return false;
    if (lenA <= 0) return true;
    std::string fa(lenA, '\0'), fb(lenB, '\0');
    FoldForCompare(lcid, a, fa.data(), lenA);
    FoldForCompare(lcid, b, fb.data(), lenB);
    return fa == fb;
}

void BytesToHex(const uint8_t* bytes, char* out, int n) {
    for (int i = 0; i < n; ++i) {
        out[2 * i] = kHexDigitsLower[bytes[i] >> 4];
        out[2 * i + 1] = kHexDigitsLower[bytes[i] & 0xF];
    }
}

// Both characters of a pair are checked, so a stray character in the second place stops the
// decoding instead of yielding a made-up byte.
int HexToBytes(const char*& cursor, const char* end, uint8_t* out, int n) {
    int written = 0;
    while (written < n && end - cursor >= 2) {
        const uint8_t hi = HexDigitValues[static_cast<uint8_t>(cursor[0])];
        const uint8_t lo = HexDigitValues[static_cast<uint8_t>(cursor[1])];
        if (hi == 255 || lo == 255) break;
        out[written++] = static_cast<uint8_t>(hi << 4 | lo);
        cursor += 2;
    }
    return written;
}
