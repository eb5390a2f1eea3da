// Number formats of page numbers, notes and lists, and typed list numbers.
#include "document/fields/NumberFormats.h"

#include <string_view>

#include "foundation/strings/CompareLocale.h"
#include "foundation/Constants.h"
#include "foundation/numbers/NumberFormat.h"

namespace {

// Letters and note symbols repeat one character once per cycle, and Roman numerals write one "M" per
// thousand: numbers from files (a start number, a page number) would otherwise make texts of millions of
// characters. Above these limits the number is written in decimal.
constexpr int32_t kMaxLetterNumber = 26 * 255;
constexpr int32_t kMaxSymbolNumber = 4 * 255;
constexpr int32_t kMaxRomanNumber = 32767;

bool IsAsciiDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

bool IsAsciiLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

}  // namespace

std::string FormatPageNumber(int32_t n, int32_t style) {
    std::string text;
    if (style == pnDecimal) return std::to_string(n);
    if (style == pnLowerLetter || style == pnUpperLetter) {
        if (n > kMaxLetterNumber) return std::to_string(n);
        text = IntToLetterNumber(n);
    } else {
        if (n > kMaxRomanNumber) return std::to_string(n);
        text = IntToRoman(n);
    }
    if (style == pnLowerLetter || style == pnLowerRoman) text = LocaleLowerCase(text);
    return text;
}

std::string FormatListNumberText(int32_t n, int32_t code) {
    static const uint8_t kStyleOfCode[5] = {pnDecimal, pnUpperRoman, pnLowerRoman, pnUpperLetter, pnLowerLetter};
    if (code >= nfDecimal && code <= nfLowerLetter) return FormatPageNumber(n, kStyleOfCode[code]);
    if (code == nfDecimalZero) return n >= 0 && n <= 9 ? "0" + std::to_string(n) : std::to_string(n);
    if (code == nfNone || n <= 0) return {};
    if (n > kMaxSymbolNumber) return std::to_string(n);
    return std::string(static_cast<size_t>((n + 3) / 4), static_cast<char>(kNoteSymbols[(n - 1) % 4]));
}

bool IsBulletFormat(int32_t code) {
    return code >= nfFirstBullet && code != nfNone;
}

bool IsNumberingFormat(int32_t code) {
    return !IsBulletFormat(code);
}

std::string BuildLevelNumbersText(const std::wstring& levelText) {
    std::string numbers;
    for (wchar_t level = 0; level <= 8; ++level) {
        const size_t pos = levelText.find(level);
        if (pos != std::wstring::npos && pos < 255) numbers += static_cast<char>(pos + 1);
    }
    return numbers;
}

// The readings are tried as the user may have meant them: a decimal number (with a leading-zero
// variant), else a Roman numeral and a letter number, both when both fit ("c" is 100 and 3).
bool DetectTypedNumbering(const std::wstring& text, std::wstring& levelText, std::vector<TTypedNumber>& candidates) {
    candidates.clear();
    if (text.size() < 2) return false;
    const wchar_t last = text.back();
    if (last != L')' && last != L'.') return false;
    const bool parenthesised = text.front() == L'(';
    if (parenthesised && last != L')') return false;
    const size_t partStart = parenthesised ? 1 : 0;
    const std::wstring_view part = std::wstring_view(text).substr(partStart, text.size() - 1 - partStart);
    if (part.empty()) return false;

    bool allDigits = true;
    for (wchar_t c : part) allDigits = allDigits && IsAsciiDigit(c);
    if (allDigits) {
        int64_t n = 0;
        for (wchar_t c : part) {
            n = n * 10 + (c - L'0');
            if (n > INT32_MAX) return false;  // not a number a list could count to
        }
        const int32_t value = static_cast<int32_t>(n);
        if (part.size() == 2 && part[0] == L'0') {
            candidates.push_back({nfDecimalZero, value});
        } else {
            candidates.push_back({nfDecimal, value});
            if (part.size() > 1) candidates.push_back({nfDecimalZero, value});
        }
    } else {
        std::string upper;
        bool hasUpper = false, ascii = true;
        for (wchar_t c : part) {
            ascii = ascii && c < 128;
            hasUpper = hasUpper || (c >= L'A' && c <= L'Z');
            upper += static_cast<char>(c >= L'a' && c <= L'z' ? c - 32 : c);
        }
        const int roman = ascii ? RomanToInt(upper, 0) : 0;
        if (roman > 0) candidates.push_back({hasUpper ? nfUpperRoman : nfLowerRoman, roman});
        bool sameLetter = IsAsciiLetter(part[0]);
        for (wchar_t c : part) sameLetter = sameLetter && c == part[0];
        if (sameLetter && part.size() <= 255) {
            const bool upperLetter = part[0] <= L'Z';
            const int32_t letter = part[0] - (upperLetter ? L'A' : L'a') + 1;
            const int32_t value = letter + 26 * static_cast<int32_t>(part.size() - 1);
            candidates.push_back({upperLetter ? nfUpperLetter : nfLowerLetter, value});
        }
    }
    if (candidates.empty()) return false;
    levelText = text;
    levelText.replace(partStart, part.size(), 1, L'\0');
    return true;
}
