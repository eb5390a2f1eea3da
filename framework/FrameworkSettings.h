// The framework's own settings: the remembered answers of the optional messages ("OptMsgs"), one byte per
// message id. The options holder loads and saves them with the other options.
#pragma once
#include <cstdint>
#include <string>

constexpr int kOptionalMessageCount = 54;

struct TFrameworkSettings {
    // Bit 7: the user declined to be asked again; bits 0-6: the index of the button then answered.
    // 0: the question is asked (the default for every id).
    uint8_t optMsgs[kOptionalMessageCount] = {};
};

TFrameworkSettings& FrameworkSettings();

// "OptMsgs" as stored: two hexadecimal digits per id.
std::string OptMsgsToText(const TFrameworkSettings& settings);
// Read back, padded with "00" to every id; a pair that is not hexadecimal reads as 0 (asked).
void OptMsgsFromText(TFrameworkSettings& settings, const std::string& text);
