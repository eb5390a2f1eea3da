// Values typed into the zoom and font-size boxes: what runs and what is refused with which warning.
#include <gtest/gtest.h>

#include "dialogs/bars/ComboValues.h"

namespace {
// For text that does not read as a number; one that reads but is out of range gets the warning
// with the limits.
const char kInvalid[] = "The specified number is invalid.";
}

// Trailing percent signs and outer spaces are ignored, a space between digits or a fraction is
// refused. Both limits are accepted, and a number too long for 32 bits must still get the range
// warning.
TEST(ComboValues, Zoom) {
    struct {
        const char* text;
        int32_t value;
        const char* warning;
    } const cases[] = {
        {"150 %", 150, ""},
        {"150%%  ", 150, ""},
        {" 75", 75, ""},
        {"10", 10, ""},
        {"500", 500, ""},
        {"5", 0, "The number must be between 10 and 500."},
        {"501", 0, "The number must be between 10 and 500."},
        {"-20", 0, "The number must be between 10 and 500."},
        {"99999999999999", 0, "The number must be between 10 and 500."},
        {"abc", 0, kInvalid},
        {"", 0, kInvalid},
        {"%", 0, kInvalid},
        {"1 50", 0, kInvalid},
        {"150.5", 0, kInvalid},
    };
    for (const auto& c : cases) {
        const TComboValue v = ReadZoomText(c.text);
        // An empty warning in the table marks the text as accepted; refused rows expect the value
        // 0.
        EXPECT_EQ(v.valid, *c.warning == 0) << c.text;
        EXPECT_EQ(v.value, c.value) << c.text;
        EXPECT_EQ(v.warning, c.warning) << c.text;
    }
}

// Comma and point both serve as the decimal sign. The limits apply to points, not half points, so
// 1000 gives 2000 and 2001 is refused; unlike the zoom box's percent sign, a unit after the number
// is invalid.
TEST(ComboValues, FontSizeInHalfPoints) {
    struct {
        const char* text;
        // Twice the size in points, rounded: uncut, 10.29 would give 20.58 and so 21 instead of
        // 20.
        int32_t halfPoints;
        const char* warning;
    } const cases[] = {
        {"10,5", 21, ""},
        {"10.5", 21, ""},
        {"10.", 20, ""},
        {"12", 24, ""},
        {"10.29", 20, ""},  // the second decimal is cut: 10.2 gives 20.4 half points
        {"10.3", 21, ""},   // 20.6 rounds up
        {" 1000 ", 2000, ""},
        {".5", 0, "The number must be between 1 and 1000."},
        {"0.4", 0, "The number must be between 1 and 1000."},
        {"1", 2, ""},
        {"2001", 0, "The number must be between 1 and 1000."},
        {"-3", 0, "The number must be between 1 and 1000."},
        {"abc", 0, kInvalid},
        {"10,5pt", 0, kInvalid},
        {",", 0, kInvalid},
        {"   ", 0, kInvalid},
        {"1,2,3", 0, kInvalid},
    };
    for (const auto& c : cases) {
        const TComboValue v = ReadFontSizeText(c.text);
        EXPECT_EQ(v.valid, *c.warning == 0) << c.text;
        EXPECT_EQ(v.value, c.halfPoints) << c.text;
        EXPECT_EQ(v.warning, c.warning) << c.text;
    }
}
