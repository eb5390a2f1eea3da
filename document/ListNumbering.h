// List numbers as label texts, the levels paragraphs take from their indents, and what renumbering asks of
// layout for the label paragraphs.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Seam.h"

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

// Layout's part in renumbering. Until installed: labels get no lines and no shift, and an owner paragraph whose
// label changed only loses its layout.
struct TListLabelServices {
    // Builds the label paragraph's lines (it has its owner's indents and tab stops) and sets its LabelShift for a
    // centred or right-aligned number.
    void (*layOutLabel)(TPar& label) = nullptr;
    // The owner's label changed: the paragraph is marked dirty for pagination and its layout reset.
    void (*labelChanged)(TDoc& doc, int32_t parIndex) = nullptr;
};
