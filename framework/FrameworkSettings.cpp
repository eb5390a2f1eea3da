// The framework's settings record and the stored form of the optional-message answers.
#include "framework/FrameworkSettings.h"

TFrameworkSettings& FrameworkSettings() {
    static TFrameworkSettings settings;
    return settings;
}

std::string OptMsgsToText(const TFrameworkSettings& settings) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(2 * kOptionalMessageCount);
    for (uint8_t b : settings.optMsgs) {
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
    }
    return text;
}

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

void OptMsgsFromText(TFrameworkSettings& settings, const std::string& text) {
    for (int i = 0; i < kOptionalMessageCount; ++i) {
        const size_t at = 2 * static_cast<size_t>(i);
        int value = 0;
        if (at + 1 < text.size()) {
            const int hi = HexDigit(text[at]), lo = HexDigit(text[at + 1]);
            value = hi < 0 || lo < 0 ? 0 : hi * 16 + lo;
        }
        settings.optMsgs[i] = static_cast<uint8_t>(value);
    }
}
