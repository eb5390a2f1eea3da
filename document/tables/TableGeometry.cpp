// Comparing cell edges in twips. Rows are measured and dragged in pixels, so edges meant to be one often differ
// by a few twips.
#include "document/tables/TableGeometry.h"

#include <cstdint>
#include <cstdlib>

#include "document/tables/TableRow.h"

namespace {

constexpr int32_t kNearTwips = 3;

// Boundary -1 is the row's left position.
bool Boundary(const TTableRow& row, int32_t index, int32_t& x) {
    if (index < -1 || index >= row.GetCellCount()) return false;
    x = index < 0 ? row.LeftOffset : row.Cells[static_cast<size_t>(index)].RightX;
    return true;
}

}  // namespace

bool TwipsNearlyEqual(int32_t a, int32_t b) {
    return std::llabs(int64_t{a} - b) <= kNearTwips;
}

// In 64 bits: the difference of two extreme values does not fit 32.
int32_t TwipsDifference(int32_t a, int32_t b) {
    const int64_t d = int64_t{a} - b;
    if (d >= -kNearTwips && d <= kNearTwips) return 0;
    return static_cast<int32_t>(d > INT32_MAX ? INT32_MAX : d < INT32_MIN ? INT32_MIN : d);
}

bool IsSingleEmptyParRange(const TDocRangeRec& range) {
    return range.StartPos.ParIndex == range.EndPos.ParIndex && range.StartPos.CharIndex == 0 &&
           range.EndPos.CharIndex == 1;
}

bool RowEdgesMatch(const TTableRow& a, int32_t aFirst, int32_t aLast, const TTableRow& b, int32_t bFirst,
                   int32_t bLast) {
    if (aLast - aFirst != bLast - bFirst || aLast < aFirst) return false;
    for (int32_t k = -1; k <= aLast - aFirst; ++k) {
        int32_t xa = 0, xb = 0;
        if (!Boundary(a, aFirst + k, xa) || !Boundary(b, bFirst + k, xb) || xa != xb) return false;
    }
    return true;
}
