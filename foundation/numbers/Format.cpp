// The format routine and the float-to-text conversions behind it.
//
// Floats are turned into decimal digits once (17 significant digits, exact for a
// double) and then rounded on those digits, halves away from zero, the way the
// decimal formats of the system round (0.125 with two decimals gives 0.13).
#include "foundation/numbers/Format.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/runtime/Errors.h"

namespace {

// Set before the locale is queried, so the read happens once and later changes to gSettings are
// not overwritten by the locale.
bool gSettingsRead = false;
// The one shared copy: FormatSettings hands out a reference to it, and TThousandSeparatorScope
// changes it in place.
TFormatSettings gSettings;

// Decimal digits of |x|: value = 0.digits × 10^exp.
struct TDigits {
    // Significant digits only, with neither point nor trailing zeros; zero is held as the single
    // digit "0".
    std::string digits;
    // Places the decimal point relative to the digits: 123.45 is "12345" with exp 3, and 0.00123
    // is "123" with exp -2.
    int exp = 0;
    bool negative = false;
};

// Expects a finite value, which is why callers ask NonFiniteText first. Negative zero loses its
// sign here.
TDigits Decompose(double x) {
    TDigits r;
    r.negative = std::signbit(x) && x != 0;
    x = std::fabs(x);
    if (x == 0) {
        r.digits = "0";
        // With exp 1 the "0" counts as one digit before the point, so the fixed-point code needs
        // no special case for it.
        r.exp = 1;
        return r;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.16e", x);  // d.dddddddddddddddde±XX
    // The text has one digit, a point, then 16 digits, so the point at index 1 is skipped. Because
    // that first digit moves behind the "0.", the exponent grows by one: 0.125 prints as 1.25…e-01
    // and becomes "125" with exp 0.
    r.digits.push_back(buf[0]);
    r.digits.append(buf + 2, 16);
    r.exp = std::atoi(std::strchr(buf, 'e') + 1) + 1;
    while (r.digits.size() > 1 && r.digits.back() == '0') r.digits.pop_back();
    return r;
}

// Keeps `keep` significant digits (keep may be ≤ 0), rounding half away from zero.
void RoundDigits(TDigits& d, int keep) {
    if (keep >= static_cast<int>(d.digits.size())) return;
    // The cut lies left of the first digit, so the value is below a tenth of the last kept place
    // and cannot round up. exp is left as it was, and FixedText resets it.
    if (keep < 0) {
        d.digits = "0";
        return;
    }
    // keep may be 0 here, and then the first digit alone decides: 0.6 without decimals has keep 0,
    // rounds up and becomes "1" with exp 1.
    bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        if (i >= 0)
            d.digits[i]++;
        else {
            // The carry ran through every kept digit. 9.99 kept to two digits goes from "99" to
            // "00", then "100" with exp 2, and the stripping below leaves "1", which is 10.
            d.digits.insert(d.digits.begin(), '1');
            d.exp++;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    // Reached when no digit was kept and nothing rounded up, as for -0.4 without decimals; the
    // sign goes too, so that the text is not "-0".
    if (d.digits.empty()) {
        d.digits = "0";
        d.exp = 1;
        d.negative = false;
    }
}

// "NAN", "INF" or "-INF"; null for a finite value.
const char* NonFiniteText(double x) {
    if (std::isnan(x)) return "NAN";
    if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
    return nullptr;
}

// One comparison is enough because trailing zeros are stripped: a nonzero value never consists of
// "0" alone.
bool IsZero(const TDigits& d) {
    return d.digits == "0";
}

// Expects digits without a sign. A separator goes in wherever the number of digits still to come
// is a multiple of three, so "1234567" is split before index 1 and index 4. A zero separator turns
// grouping off.
std::string GroupThousands(const std::string& intPart, char sep) {
    if (!sep) return intPart;
    std::string out;
    int n = static_cast<int>(intPart.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back(sep);
        out.push_back(intPart[i]);
    }
    return out;
}

// Fixed-point text with `decimals` decimals; grouped when thousands is set.
std::string FixedText(double x, int decimals, bool thousands) {
    if (const char* special = NonFiniteText(x)) return special;
    TDigits d = Decompose(x);
    // Digits before the point plus the decimals give the count to keep: 0.125 with two decimals
    // has exp 0, keeps 2 of "125" and becomes "13".
    RoundDigits(d, d.exp + decimals);
    if (d.digits == "0" && d.exp != 1) {  // rounded away entirely
        d.exp = 1;
        d.negative = false;
    }
    std::string intPart, frac;
    // Places past the stored digits are zeros that were stripped: 1e20 is just "1" with exp 21.
    for (int k = 0; k < d.exp; ++k) intPart.push_back(k < static_cast<int>(d.digits.size()) ? d.digits[k] : '0');
    if (intPart.empty()) intPart = "0";
    for (int k = 0; k < decimals; ++k) {
        // Negative for zeros directly after the point: 0.05 has exp -1, so the first decimal has
        // index -1 and gives '0', and the second takes the '5'.
        int idx = d.exp + k;
        frac.push_back(idx >= 0 && idx < static_cast<int>(d.digits.size()) ? d.digits[idx] : '0');
    }
    const TFormatSettings& fs = FormatSettings();
    std::string out = d.negative && !IsZero(d) ? "-" : "";
    out += thousands ? GroupThousands(intPart, fs.thousandSeparator) : intPart;
    if (decimals > 0) {
        out.push_back(fs.decimalSeparator);
        out += frac;
    }
    return out;
}

// Here precision counts all significant digits, not decimals, and missing ones are filled with
// zeros: 1234.5 with precision 4 gives "1.235E+003" when the decimal separator is a point.
std::string ScientificText(double x, int precision) {
    if (const char* special = NonFiniteText(x)) return special;
    precision = std::clamp(precision, 1, 18);
    TDigits d = Decompose(x);
    RoundDigits(d, precision);
    std::string out = d.negative ? "-" : "";
    out.push_back(d.digits[0]);
    if (precision > 1) {
        out.push_back(FormatSettings().decimalSeparator);
        for (int k = 1; k < precision; ++k) out.push_back(k < static_cast<int>(d.digits.size()) ? d.digits[k] : '0');
    }
    int e = IsZero(d) ? 0 : d.exp - 1;
    char buf[16];
    std::snprintf(buf, sizeof buf, "E%c%03d", e < 0 ? '-' : '+', e < 0 ? -e : e);
    return out + buf;
}

[[noreturn]] void BadFormat(std::string_view fmt) {
    throw EConvertError("Format '" + std::string(fmt) + "' invalid or incompatible with argument");
}

}  // namespace

// GetLocaleInfoA returns the length including the terminating null, or 0 on failure, so only a
// result above 1 holds a character. Otherwise the default '.' or ',' stays. Only the first byte of
// a longer separator is used.
TFormatSettings& FormatSettings() {
    if (!gSettingsRead) {
        gSettingsRead = true;
        char buf[8];
        if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buf, sizeof buf) > 1) gSettings.decimalSeparator = buf[0];
        if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, buf, sizeof buf) > 1)
            gSettings.thousandSeparator = buf[0];
    }
    return gSettings;
}

// Reading the old value through FormatSettings also forces the locale to be loaded first;
// otherwise the first number formatted inside the scope would replace sep with the locale's
// separator.
TThousandSeparatorScope::TThousandSeparatorScope(char sep) : saved_(FormatSettings().thousandSeparator) {
    gSettings.thousandSeparator = sep;
}

TThousandSeparatorScope::~TThousandSeparatorScope() {
    gSettings.thousandSeparator = saved_;
}

std::string FloatToStrGeneral(double x, int precision) {
    if (const char* special = NonFiniteText(x)) return special;
    precision = std::clamp(precision, 1, 18);
    TDigits d = Decompose(x);
    RoundDigits(d, precision);
    if (IsZero(d)) return "0";
    std::string out = d.negative ? "-" : "";
    const char dec = FormatSettings().decimalSeparator;
    const int n = static_cast<int>(d.digits.size());
    // A value with more integer digits than precision goes to the exponent form: 123456 with
    // precision 5 rounds to "12346" with exp 6 and becomes 1.2346E5.
    if (d.exp <= precision && d.exp >= -4) {  // fixed point: value ≥ 0.00001
        if (d.exp <= 0) {
            out += "0";
            out.push_back(dec);
            // exp counts the zeros after the point when it is negative: 0.00001234 has exp -4, so
            // four zeros precede "1234".
            out.append(-d.exp, '0');
            out += d.digits;
        } else {
            for (int k = 0; k < d.exp; ++k) out.push_back(k < n ? d.digits[k] : '0');
            if (n > d.exp) {
                out.push_back(dec);
                out.append(d.digits, d.exp, std::string::npos);
            }
        }
        return out;
    }
    out.push_back(d.digits[0]);
    if (n > 1) {
        out.push_back(dec);
        out.append(d.digits, 1, std::string::npos);
    }
    // The exponent is written without plus sign or padding, unlike in ScientificText.
    out += "E" + std::to_string(d.exp - 1);
    return out;
}

std::string Format(std::string_view fmt, std::initializer_list<TFormatArg> args) {
    std::string out;
    const TFormatArg* argv = args.begin();
    const int argc = static_cast<int>(args.size());
    // Index of the next argument. An explicit index moves it for good, so after "%0:d" a plain
    // "%d" takes argument 1.
    int next = 0;
    size_t i = 0;
    // Gives 0 when no digit follows, so "%.f" means no decimals.
    auto takeInt = [&](size_t& k) {
        int v = 0;
        while (k < fmt.size() && fmt[k] >= '0' && fmt[k] <= '9') v = v * 10 + (fmt[k++] - '0');
        return v;
    };
    while (i < fmt.size()) {
        char c = fmt[i];
        if (c != '%') {
            out.push_back(c);
            ++i;
            continue;
        }
        ++i;
        if (i >= fmt.size()) BadFormat(fmt);
        if (fmt[i] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        // [index ":"]
        size_t k = i;
        // Leading digits may be an index or a width, and only a ':' after them tells; without it
        // the position goes back and they are read again as the width.
        if (fmt[k] >= '0' && fmt[k] <= '9') {
            size_t save = k;
            int idx = takeInt(k);
            if (k < fmt.size() && fmt[k] == ':') {
                next = idx;
                i = k + 1;
            } else
                i = save;
        } else if (fmt[k] == '*' && k + 1 < fmt.size() && fmt[k + 1] == ':') {
            if (next >= argc || argv[next].kind != TFormatArg::Kind::Int) BadFormat(fmt);
            next = static_cast<int>(argv[next].i);
            i = k + 2;
        }
        bool left = false;
        if (i < fmt.size() && fmt[i] == '-') {
            left = true;
            ++i;
        }
        // -1 means not given; for the precision, a negative value picks the default of the type
        // further down.
        int width = -1, prec = -1;
        if (i < fmt.size() && fmt[i] == '*') {
            if (next >= argc || argv[next].kind != TFormatArg::Kind::Int) BadFormat(fmt);
            width = static_cast<int>(argv[next++].i);
            ++i;
        } else if (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9')
            width = takeInt(i);
        if (i < fmt.size() && fmt[i] == '.') {
            ++i;
            if (i < fmt.size() && fmt[i] == '*') {
                if (next >= argc || argv[next].kind != TFormatArg::Kind::Int) BadFormat(fmt);
                prec = static_cast<int>(argv[next++].i);
                ++i;
            } else
                prec = takeInt(i);
        }
        if (i >= fmt.size()) BadFormat(fmt);
        // Setting this bit turns a capital letter into a small one, so "%D" works like "%d".
        char type = static_cast<char>(fmt[i] | 0x20);
        ++i;
        if (next >= argc || next < 0) BadFormat(fmt);
        const TFormatArg& a = argv[next++];
        std::string piece;
        const bool isInt = a.kind == TFormatArg::Kind::Int || a.kind == TFormatArg::Kind::UInt;
        switch (type) {
            case 'd':
            case 'u': {
                if (!isInt) BadFormat(fmt);
                uint64_t mag;
                bool neg = false;
                if (type == 'u' || a.kind == TFormatArg::Kind::UInt)
                    mag = type == 'u' && a.kind == TFormatArg::Kind::Int ? static_cast<uint32_t>(a.i) : static_cast<uint64_t>(a.i);
                else {
                    neg = a.i < 0;
                    // Negating as unsigned keeps the smallest 64-bit value correct, since it has
                    // no positive counterpart in int64_t.
                    mag = neg ? 0 - static_cast<uint64_t>(a.i) : static_cast<uint64_t>(a.i);
                }
                std::string digits = std::to_string(mag);
                // The precision is a minimum number of digits and leaves out the sign: -42 with
                // precision 5 gives "-00042".
                if (prec > static_cast<int>(digits.size())) digits.insert(0, prec - digits.size(), '0');
                piece = (neg ? "-" : "") + digits;
                break;
            }
            case 'x': {
                if (!isInt) BadFormat(fmt);
                char buf[24];
                // A negative Int that fits in 32 bits is shown as 32 bits, so -1 gives FFFFFFFF
                // and not sixteen F's.
                std::snprintf(buf, sizeof buf, "%llX",
                              a.kind == TFormatArg::Kind::Int && a.i < 0 && a.i >= INT32_MIN
                                  ? static_cast<unsigned long long>(static_cast<uint32_t>(a.i))
                                  : static_cast<unsigned long long>(a.i));
                piece = buf;
                if (prec > static_cast<int>(piece.size())) piece.insert(0, prec - piece.size(), '0');
                break;
            }
            case 'e':
            case 'f':
            case 'g':
            case 'n': {
                double v;
                if (a.kind == TFormatArg::Kind::Float)
                    v = a.d;
                else if (isInt)
                    v = a.kind == TFormatArg::Kind::UInt ? static_cast<double>(static_cast<uint64_t>(a.i)) : static_cast<double>(a.i);
                else
                    BadFormat(fmt);
                if (type == 'e')
                    piece = ScientificText(v, prec < 0 ? 15 : prec);
                else if (type == 'g')
                    piece = FloatToStrGeneral(v, prec < 0 ? 15 : prec);
                else
                    piece = FixedText(v, prec < 0 ? 2 : std::min(prec, 18), type == 'n');
                break;
            }
            case 's': {
                if (a.kind != TFormatArg::Kind::Str) BadFormat(fmt);
                // For strings the precision is a maximum length in bytes.
                piece = prec >= 0 && static_cast<size_t>(prec) < a.s.size() ? std::string(a.s.substr(0, prec)) : std::string(a.s);
                break;
            }
            case 'p': {
                if (a.kind != TFormatArg::Kind::Ptr) BadFormat(fmt);
                char buf[24];
                std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(a.p)));
                piece = buf;
                break;
            }
            default:
                BadFormat(fmt);
        }
        // The width is only a minimum: longer text is not cut, and a negative width from '*' adds
        // no padding.
        if (width > static_cast<int>(piece.size())) {
            if (left)
                piece.append(width - piece.size(), ' ');
            else
                piece.insert(0, width - piece.size(), ' ');
        }
        out += piece;
    }
    return out;
}
