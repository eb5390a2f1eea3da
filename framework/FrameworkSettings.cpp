// The framework's settings record and the stored form of the optional-message answers.
#include "framework/FrameworkSettings.h"

// Keeps one settings record for the whole process, made at the first call and handed out by
// reference, and turns its parts into text and back. The converters work on the record they are
// given. Writing yields text of fixed length, so reading finds each entry by its position, and a
// damaged entry falls back to its default without shifting the ones after it.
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
        // Both digits must be present: a lone last digit counts as missing and gives 0, while "81"
        // gives 129.
        if (at + 1 < text.size()) {
            const int hi = HexDigit(text[at]), lo = HexDigit(text[at + 1]);
            value = hi < 0 || lo < 0 ? 0 : hi * 16 + lo;
        }
        settings.optMsgs[i] = static_cast<uint8_t>(value);
    }
}

int32_t ValidOpenDlgSize(int32_t stored) {
    // A stored 100 by 0 becomes 95 by 75. The halves are unsigned, so a negative stored value has
    // a width above 95 and is clamped as well.
    auto half = [](uint32_t percent) -> uint32_t { return percent == 0 ? 75 : percent > 95 ? 95 : percent; };
    const auto bits = static_cast<uint32_t>(stored);
    return static_cast<int32_t>((half(bits >> 16) << 16) | half(bits & 0xFFFF));
}

std::string CustColsToText(const TFrameworkSettings& settings) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(128);
    for (uint32_t colour : settings.colDlgCustCols) {
        for (int shift = 0; shift < 32; shift += 8) {
            const auto b = static_cast<uint8_t>(colour >> shift);
            text += kDigits[b >> 4];
            text += kDigits[b & 15];
        }
    }
    return text;
}

void CustColsFromText(TFrameworkSettings& settings, const std::string& text) {
    for (int i = 0; i < 16; ++i) {
        uint32_t colour = 0;
        bool valid = true;
        for (int byte = 0; byte < 4 && valid; ++byte) {
            const size_t at = 8 * static_cast<size_t>(i) + 2 * static_cast<size_t>(byte);
            const int hi = at + 1 < text.size() ? HexDigit(text[at]) : -1;
            const int lo = at + 1 < text.size() ? HexDigit(text[at + 1]) : -1;
            valid = hi >= 0 && lo >= 0;
            // A bad digit enters as -1 and spoils colour, but valid is then false, which ends the
            // loop and discards the whole colour.
            colour |= static_cast<uint32_t>(hi * 16 + lo) << (8 * byte);
        }
        settings.colDlgCustCols[i] = valid ? colour : 0xFFFFFFFFu;
    }
}
