// Number formats of page numbers, notes and lists: decimal, letters, Roman numerals and the note symbols,
// the RTF level-numbers text of a list level, and the recognition of a list number typed by the user.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Page-number styles: FormatPageNumber, a section's page-number format, the "\*" number switches.
enum TPageNumberStyle : uint8_t {
    pnDecimal = 0,
    pnLowerLetter = 1,
    pnUpperLetter = 2,
    pnLowerRoman = 3,
    pnUpperRoman = 4,
};

// List number-format codes: a TListLevel's number format and a note's number format.
enum TListNumberFormat : int32_t {
    nfDecimal = 0,
    nfUpperRoman = 1,
    nfLowerRoman = 2,
    nfUpperLetter = 3,
    nfLowerLetter = 4,
    nfSymbols = 9,       // the note symbols * † ‡ §
    nfDecimalZero = 22,  // two digits: 01 .. 09, then 10 ...
    nfFirstBullet = 23,  // this code and all above it, but nfNone, are bullets
    nfNone = 255,        // no number
};

// n in a page-number style; letters and Roman numerals are empty for n <= 0. Any style above 4 is
// upper-case Roman. Numbers too large for a reasonable letter or Roman text are written in decimal.
std::string FormatPageNumber(int32_t n, int32_t style);
// n in a list number format: codes 0 to 4 as their page-number styles, 22 with a leading zero, 255 empty,
// every other code the note symbols ("*", "†", "‡", "§" by (n - 1) mod 4, repeated ceil(n / 4) times;
// empty for n <= 0). Code-page 1252 bytes.
std::string FormatListNumberText(int32_t n, int32_t code);
bool IsBulletFormat(int32_t code);     // code >= 23 and not 255
bool IsNumberingFormat(int32_t code);  // !IsBulletFormat

// The RTF "\levelnumbers" text of a level text: for each level 0 to 8 that has a placeholder in the level
// text, the byte whose value is the 1-based position of its first placeholder. Positions beyond 255
// cannot be written and are left out.
std::string BuildLevelNumbersText(const std::wstring& levelText);

// One reading of a typed list number.
struct TTypedNumber {
    int32_t Format;  // TListNumberFormat
    int32_t Value;
    bool operator==(const TTypedNumber&) const = default;
};
// True when text ("1.", "a)", "(iv)", ...) is a typed list number: candidates receives every reading
// (cleared first), levelText the text with the number replaced by the placeholder of level 0.
bool DetectTypedNumbering(const std::wstring& text, std::wstring& levelText, std::vector<TTypedNumber>& candidates);
