// Comparing cell edges in twips, and the small table-range tests the table queries share.
#pragma once
#include <cstdint>

#include "document/DocPos.h"

class TTableRow;

// Edges this close (less than 4 twips apart) are one edge.
bool TwipsNearlyEqual(int32_t a, int32_t b);
// a - b (clamped to 32 bits), or 0 when the two are near.
int32_t TwipsDifference(int32_t a, int32_t b);
// One paragraph from its start to offset 1: the range of an empty one-paragraph cell.
bool IsSingleEmptyParRange(const TDocRangeRec& range);
// The cells first..last of each row have the same boundaries, the row's left position standing for the left edge of
// cell 0; spans of different lengths, or cells past a row's cells, never match.
bool RowEdgesMatch(const TTableRow& a, int32_t aFirst, int32_t aLast, const TTableRow& b, int32_t bFirst,
                   int32_t bLast);
