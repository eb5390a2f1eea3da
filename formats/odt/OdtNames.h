// The OpenDocument reader's name table and value conversions: element, attribute and value names by code,
// lengths, colours, number formats, date pictures and column widths.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class TXML;

// The sorted names; position 0 is the empty string, so code 0 means "not in the table".
constexpr int kOdtNameCount = 198;
constexpr int kOdtFootnote = 198;
constexpr int kOdtEndnote = 199;
const char* const* OdtNames();
// 0 .. 197: the name's position, 0 when it is not in the table.
int OdtNameCode(std::string_view name);

enum TOdtUnit { ouNone = 0, ouPt = 1, ouIn = 2, ouCm = 3, ouPercent = 4, ouMm = 5, ouPc = 6, ouPx = 7 };
// The leading number ("-", "." and digits; 0 when it does not convert) and its unit.
double OdtParseNumberUnit(std::wstring_view text, int& unit);
// Twips; a bare number is taken as twips. Clamped to the 32-bit range.
int32_t OdtLengthToTwips(std::wstring_view text);
// "rrggbb" (without "#") as 0x00BBGGRR; anything else automatic (0xFF000000).
int32_t OdtParseHexColor(std::wstring_view text);
// By the first character: "a" 1, "A" 2, "i" 3, "I" 4, else 0.
int OdtNumFormatCode(std::wstring_view text);
// The picture string of a number:date-style or number:time-style element.
std::wstring OdtDateTimePicture(const TXML& style);

// Column widths from relative widths over a text width; spacing[i] is the space after column i. Relative
// widths adding up to no positive total give equal widths.
void OdtColumnWidths(const int32_t* relWidths, const int32_t* spacing, int count, int32_t textWidth, int32_t* widths);
