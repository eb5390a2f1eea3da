// The 16 basic colours (with the automatic colour before them) and the underline styles, with the
// nearest basic colour of any colour.
#pragma once
#include <cstdint>

using TColorRef = uint32_t;  // 0x00BBGGRR, or one of the special values below

constexpr TColorRef kAutoColor = 0xFF000000;    // the automatic colour; "none" for a highlight
constexpr TColorRef kAnyColor = 0xFE000000;     // mixed colours in a selection
constexpr TColorRef kNoExcludedColor = 0x80000000;

constexpr int kBasicColorCount = 17;
// Index 0 the automatic colour, then black, blue, cyan, green, magenta, red, yellow, white, dark blue,
// dark cyan, dark green, dark magenta, dark red, dark yellow, dark grey, light grey.
extern const TColorRef kBasicColors[kBasicColorCount];

// 0 for the automatic colour; else 1 to 16, the nearest basic colour by the sum of the channel
// differences (the first on ties), skipping `excluded` unless it is c itself.
int NearestBasicColorIndex(TColorRef c, TColorRef excluded = kNoExcludedColor);
// True when c is not exactly one of the basic colours.
bool IsCustomColor(TColorRef c);

constexpr int kUnderlineStyleCount = 18;
// The underline codes of character formats, in the order of their names (txt::kUnderlineNames).
extern const int32_t kUnderlineCodes[kUnderlineStyleCount];
// The position of an underline code in kUnderlineCodes; -1 when absent.
int FindUnderlineIndex(int32_t code);
