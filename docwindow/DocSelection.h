// What the window keeps to turn a reached position into a selection: the column block's corners, the unit a
// drag selects by, and the part of a line a column block takes.
#pragma once
#include <cstdint>

#include "document/DocPos.h"

class TLine;

// TDocForm::SelectUnit of a drag that selects whole words (it began with a double click).
constexpr uint8_t kSelectUnitWord = 4;
// The paragraph of TDocForm::LastExtendPos before the first extension of a press.
constexpr int32_t kNoExtendPar = static_cast<int32_t>(0x80000000u);

// A column block between two corners. x values are zoomed pixels relative to the box of the corner's line.
// invariant (after TDocForm::SetColumnBlock): FirstPos <= LastPos, FirstPos at the start of its line and LastPos
// at the end of its line.
struct TColumnBlockState {
    TDocPosRec AnchorCorner{};  // where the block began
    TDocPosRec MovingCorner{};  // follows the pointer
    int32_t AnchorX = 0;
    int32_t MovingX = 0;
    TDocPosRec FirstPos{};
    TDocPosRec LastPos{};
};

// The character indexes within the line of the boundaries nearest to the smaller and the larger x (zoomed
// pixels, as the column block keeps them); the paragraph mark is never inside; (0, 0) when the x values are equal.
void GetColumnBlockPart(TLine& line, int32_t x1, int32_t x2, int32_t& first, int32_t& last);
