// The system's format routine: "%" [index ":"] ["-"] [width] ["." precision] type, with the
// types d u x e f g n p s; number formatting with the locale's separators.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

struct TFormatArg {
    enum class Kind { Int, UInt, Float, Str, Ptr } kind;
    int64_t i = 0;
    double d = 0;
    std::string_view s;
    const void* p = nullptr;

    TFormatArg(int v) : kind(Kind::Int), i(v) {}
    TFormatArg(long v) : kind(Kind::Int), i(v) {}
    TFormatArg(long long v) : kind(Kind::Int), i(v) {}
    TFormatArg(unsigned v) : kind(Kind::UInt), i(v) {}
    TFormatArg(unsigned long v) : kind(Kind::UInt), i(static_cast<int64_t>(v)) {}
    TFormatArg(unsigned long long v) : kind(Kind::UInt), i(static_cast<int64_t>(v)) {}
    TFormatArg(double v) : kind(Kind::Float), d(v) {}
    TFormatArg(const char* v) : kind(Kind::Str), s(v ? v : "") {}
    TFormatArg(const std::string& v) : kind(Kind::Str), s(v) {}
    TFormatArg(std::string_view v) : kind(Kind::Str), s(v) {}
    TFormatArg(const void* v) : kind(Kind::Ptr), p(v) {}
};

// Throws EConvertError when the format does not match its arguments.
std::string Format(std::string_view fmt, std::initializer_list<TFormatArg> args);

// The separators every number format uses; read from the user's locale on first use.
struct TFormatSettings {
    char decimalSeparator = '.';
    char thousandSeparator = ',';
};
TFormatSettings& FormatSettings();

// Sets the thousands separator for the length of a scope (file sizes and numbers use a space).
class TThousandSeparatorScope {
public:
    explicit TThousandSeparatorScope(char sep);
    ~TThousandSeparatorScope();
    TThousandSeparatorScope(const TThousandSeparatorScope&) = delete;
    TThousandSeparatorScope& operator=(const TThousandSeparatorScope&) = delete;

private:
    char saved_;
};

// The general number format: the shortest text with at most `precision` significant
// digits, fixed-point unless the exponent is out of range, trailing zeros removed.
std::string FloatToStrGeneral(double x, int precision);
