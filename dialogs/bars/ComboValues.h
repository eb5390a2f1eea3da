// What a value typed into the bars' zoom and font-size boxes comes to: the value to run the box's command
// with, or the warning the user sees instead.
#pragma once
#include <cstdint>
#include <string>

struct TComboValue {
    bool valid = false;
    int32_t value = 0;    // zoom percent; font size in half points
    std::string warning;  // when not valid
};

// "150 %" → 150; 10 to 500.
TComboValue ReadZoomText(const std::string& text);
// Points with at most one decimal ("10,5", "10.5" or the locale's separator) → half points, 2 to 2000.
TComboValue ReadFontSizeText(const std::string& text);
