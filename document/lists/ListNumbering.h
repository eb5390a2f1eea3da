// List numbers as label texts and the levels paragraphs take from their indents.
#pragma once
#include <cstdint>
#include <string>
#include <vector>


class TDoc;
class TPar;

// A label (and every number in it) is cut here: numbers read from files may be huge, and letters and Roman
// numerals grow with the number.
constexpr int kMaxListLabelLength = 255;

// List number-format codes beyond TListNumberFormat's (NumberFormats.h).
enum : int32_t {
    nfOrdinalNumber = 5,  // "1st"
    nfCardinalText = 6,   // "One"
    nfOrdinalText = 7,    // "First"
};

// n in a list number format (0 decimal, 1/2 Roman, 3/4 letters, 5 ordinal number, 6 cardinal text,
// 7 ordinal text, 22 two digits; bullets and 255 empty) in the language; at most kMaxListLabelLength characters.
// The work is bounded by that length whatever n is.
std::wstring ListNumberText(int32_t n, int32_t format, int32_t language);

// The list level of each paragraph from its first-line position (left plus first-line indent): with 2 to 8
// distinct positions, each paragraph's level is the rank of its position, ascending. False (levels untouched)
// for fewer or more distinct positions.
bool ListLevelsFromIndents(const std::vector<int32_t>& positions, std::vector<int>& levels);

