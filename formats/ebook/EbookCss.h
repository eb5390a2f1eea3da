// The e-book style sheet's declarations: lengths as em of the slot's base size, paragraph and character
// formats, borders and padding, and the page-margin rule.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/FormatRec.h"

struct TBorderRec;

// a × b / c rounded to nearest, halves away from zero; 0 when c is 0.
int32_t EbookMulDiv(int32_t a, int32_t b, int32_t c);

// Twips as em of a base size in half-points, with "." as decimal separator: "3em", ".5em", "-1.25em"; zero is
// "0" without a unit.
std::string TwipsToEm(int32_t twips, int32_t baseHalfPoints);

// The declarations of every defined property of a paragraph format, each ending in ";".
std::string ParFormatToCss(const TParFormatRec& f, int32_t baseHalfPoints);

// How a character format's font is named in a rule: its family, and the generic family after it.
struct TCssFont {
    std::string family;
    int32_t pitchAndFamily = 0;
    bool installed = false;  // matched to an installed family
    bool symbol = false;
};
// The font manager's view of a font property.
TCssFont CssFontOf(int32_t font);

// The declarations of every defined property of a character format, each ending in ";". percentSizes: the size
// as percent of 11 points (element rules), else as em of the base; lineHeight the line height of multiple line
// spacing in 240ths (kUndefined: none).
std::string CharFormatToCss(const TCharFormatRec& f, bool percentSizes, int32_t baseHalfPoints,
                            int32_t lineHeight = kUndefined, TCssFont (*fontOf)(int32_t) = CssFontOf);

// One border as name + ":" + style, width and colour + ";"; "name:none;" without a line.
std::string BorderToCss(const TBorderRec& border, const char* name);
// "border" when all four are equal, else the four sides in the order left, right, top, bottom.
std::string BordersToCss(const TBorderRec& left, const TBorderRec& right, const TBorderRec& top,
                         const TBorderRec& bottom);
// Distances from the text in twips, as em of 11 points.
std::string PaddingToCss(int32_t left, int32_t right, int32_t top, int32_t bottom);

// "@page{margin:...}" from the four margin texts as typed (a "," is a decimal point) and the unit index 0-5
// ("%", "in", "cm", "em", "pt", "px").
std::string EbookPageRule(const std::string& top, const std::string& right, const std::string& bottom,
                          const std::string& left, int32_t unit);
