// TValEdit: the text of a value (fixed-point decimal with the locale's separator and the unit text, or
// a list-style number) and the value of a text.
#include <cctype>
#include <cstdint>
#include <string>

#include "foundation/strings/CompareLocale.h"
#include "foundation/numbers/Format.h"
#include "foundation/numbers/NumberFormat.h"
#include "framework/controls/ValEdit.h"

namespace {

// The note symbols in code page 1252: "*", dagger, double dagger, section sign.
constexpr char kNoteSymbols[] = {'*', '\x86', '\x87', '\xA7'};

// Cycles through the four symbols and repeats the chosen one once more per full cycle: 4 gives one
// section sign, 5 gives "**". Zero and negative values have no symbol text and give an empty
// string. ReadNumber's case 9 inverts this, so the two must change together.
std::string NoteSymbols(int32_t v) {
    if (v <= 0) return {};
    const char symbol = kNoteSymbols[(v - 1) % 4];
    return std::string(static_cast<size_t>((v + 3) / 4), symbol);
}

std::string LowerAscii(std::string s) {
    // The cast matters: tolower is undefined for a negative char, which bytes above 127 can be.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string UpperAscii(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The list formats the framework can write itself when the model's routine is not installed.
std::string FallbackListNumber(int32_t n, int32_t code) {
    switch (code) {
        case 1: return IntToRoman(n);
        case 2: return LowerAscii(IntToRoman(n));
        case 3: return IntToLetterNumber(n);
        case 4: return LowerAscii(IntToLetterNumber(n));
        // The zero is put only before a single digit: 7 becomes "07", while 12 and -3 stay as they
        // are.
        case 22: return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n);
        default: return std::to_string(n);
    }
}

std::string ListNumberText(int32_t n, int32_t code) {
    // Looked up on every call, so a routine installed later takes over from the fallback at once.
    if (Answers<TListNumberTextServices>().formatListNumberText)
        return Answers<TListNumberTextServices>().formatListNumberText(n, code);
    return FallbackListNumber(n, code);
}

// One character repeated: its count, else 0.
size_t RepeatCount(const std::string& text) {
    // Mixed text such as "aab" also gives 0, so callers treat 0 as unreadable.
    if (text.empty()) return 0;
    for (char c : text) {
        if (c != text[0]) return 0;
    }
    return text.size();
}

// An optional sign and decimal digits, nothing else; beyond 32 bits is too large, never wrapped.
TNumberRead ParseInteger(const std::string& text, int32_t& value) {
    // Value is written only on ok; on the other results the caller's variable keeps what it held.
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // A sign with nothing after it is no number.
    if (i >= text.size()) return TNumberRead::none;
    int64_t v = 0;
    bool tooLarge = false;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return TNumberRead::none;
        // Once too large, v stops growing and cannot overflow 64 bits, but the loop goes on so
        // that a later non-digit still gives none.
        if (!tooLarge) {
            v = v * 10 + (text[i] - '0');
            // The limit is one above INT32_MAX because -2147483648 is a valid value; the sign is
            // weighed after the loop.
            if (v > int64_t{INT32_MAX} + 1) tooLarge = true;
        }
    }
    if (tooLarge || (!negative && v > INT32_MAX)) return TNumberRead::tooLarge;
    value = static_cast<int32_t>(negative ? -v : v);
    return TNumberRead::ok;
}

}  // namespace

std::string TValEdit::FormatValue(int32_t v) const {
    switch (numberStyle_) {
        case 0: break;
        case 9: return NoteSymbols(v);
        case 1:
        case 2:
        case 3:
        case 4:
        case 22: return ListNumberText(v, numberStyle_);
        // Any other style is written as a plain list number, and like all list styles it gets
        // neither separator nor tail.
        default: return ListNumberText(v, 0);
    }
    // Widened before negating, since the smallest 32-bit value has no positive counterpart in 32
    // bits.
    const int64_t magnitude = v < 0 ? -int64_t{v} : int64_t{v};
    std::string digits = std::to_string(magnitude);
    if (sepDigits_ > 0) {
        const size_t n = static_cast<size_t>(sepDigits_);
        // Zeros on the left leave at least one digit before the separator: with two digits, 5
        // becomes "005" and then "0.05".
        if (digits.size() <= n) digits.insert(0, n + 1 - digits.size(), '0');
        digits.insert(digits.size() - n, 1, FormatSettings().decimalSeparator);
        while (digits.back() == '0') digits.pop_back();
        // The zero trimming stops at the separator, so 250 shows as "2.5" and 200 as "2", while
        // the zeros of a whole part like 10 survive.
        if (digits.back() == FormatSettings().decimalSeparator) digits.pop_back();
    }
    if (v < 0) digits.insert(0, 1, '-');
    return digits + tailString_;
}

std::string TValEdit::TrimmedTail() const {
    // Only leading blanks go, so a tail of " cm" is found in both "5 cm" and "5cm".
    const size_t first = tailString_.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : tailString_.substr(first);
}

TNumberRead TValEdit::ReadNumber(const std::string& text, int32_t& value) {
    switch (numberStyle_) {
        case 9: {
            const size_t n = RepeatCount(text);
            if (n == 0) return TNumberRead::none;
            for (int k = 0; k < 4; ++k) {
                if (text[0] != kNoteSymbols[k]) continue;
                // This bound keeps the multiplication by 4 below within 32 bits.
                if (n > static_cast<size_t>(INT32_MAX / 4)) return TNumberRead::tooLarge;
                value = (k + 1) + static_cast<int32_t>(n - 1) * 4;
                return TNumberRead::ok;
            }
            return TNumberRead::none;
        }
        case 1:
        case 2: {
            // Upper-cased first, so both Roman styles read either case.
            const int v = RomanToInt(UpperAscii(text), -1);
            if (v <= 0) return TNumberRead::none;
            value = v;
            return TNumberRead::ok;
        }
        case 3:
        case 4: {
            const size_t n = RepeatCount(text);
            const char letter = n ? static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))) : 0;
            if (n == 0 || letter < 'A' || letter > 'Z') return TNumberRead::none;
            if (n > static_cast<size_t>(INT32_MAX / 26)) return TNumberRead::tooLarge;
            // Each repeat adds a whole alphabet: "B" is 2 and "BB" is 28.
            value = (letter - 64) + static_cast<int32_t>(n - 1) * 26;
            return TNumberRead::ok;
        }
    }
    std::string s = text;
    const std::string tail = TrimmedTail();
    if (!tail.empty()) {
        const size_t at = s.find(tail);
        if (at != std::string::npos) s.erase(at, tail.size());
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    if (OnParse) {
        int32_t parsed = 0;
        // The handler sees the text without its tail and trailing blanks; when it returns false,
        // the fixed-point reading decides.
        if (OnParse(this, s, parsed)) {
            value = parsed;
            return TNumberRead::ok;
        }
    }
    return ReadFixedPoint(std::move(s), value);
}

// The separator marks the fraction: digits beyond SepDigits are cut off (not rounded), missing ones
// are zeros, so "1.567" with two digits reads as 156 and "2,5" as 250.
TNumberRead TValEdit::ReadFixedPoint(std::string s, int32_t& value) const {
    // Without this test, the zeros added below would turn a lone "-" into "-00", a valid 0.
    if (s.find_first_of("0123456789") == std::string::npos) return TNumberRead::none;
    if (sepDigits_ > 0) {
        const size_t n = static_cast<size_t>(sepDigits_);
        size_t sep = s.find(FormatSettings().decimalSeparator);
        // The locale's separator wins; comma and then dot are accepted only when it is absent.
        if (sep == std::string::npos) sep = s.find(',');
        if (sep == std::string::npos) sep = s.find('.');
        if (sep == std::string::npos) {
            // A whole number is scaled too: "12" with two digits reads as 1200.
            s.append(n, '0');
        } else {
            // ".5" becomes "0.5"; the increment keeps sep on the separator after the insertion.
            if (sep == 0 || s[sep - 1] == '-') s.insert(sep++, 1, '0');
            std::string fraction = s.substr(sep + 1);
            // Checked before the cut, so "1.567x" is rejected, not read as 156.
            if (fraction.find_first_not_of("0123456789") != std::string::npos) return TNumberRead::none;
            if (fraction.size() > n) fraction.resize(n);
            fraction.append(n - fraction.size(), '0');
            s = s.substr(0, sep) + fraction;
        }
    }
    // The size limit applies to the scaled number: "30000000" with two digits is already too
    // large.
    return ParseInteger(s, value);
}
