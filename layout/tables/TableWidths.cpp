// Distributing table cell widths.
#include "layout/tables/TableWidths.h"

#include <algorithm>
#include <cmath>

#include "document/tables/TableRow.h"
#include "foundation/List.h"
#include "layout/caret/Snapping.h"
#include "layout/tables/TableLayoutInternal.h"

using table_layout::RowAt;

namespace {

constexpr int32_t kFullRelativeWidth = 5000;

bool HasUndefinedBoundary(const TTableRow& row) {
    return std::any_of(row.Cells.begin(), row.Cells.end(),
                       [](const TTableCell& c) { return c.RightX == kUndefinedCellValue; });
}

int32_t ToInt32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// a x b / c rounded half away from zero, as MulDiv does, without its 32-bit overflow; c > 0.
int64_t MulDivRound(int64_t a, int64_t b, int64_t c) {
    const int64_t p = a * b;
    return p >= 0 ? (2 * p + c) / (2 * c) : -((-2 * p + c) / (2 * c));
}

// b + scale (v - b) to the nearest twip, or v itself when that is within 3 twips of it.
int32_t Scaled(int32_t v, int64_t origin, double scale) {
    const int32_t moved = ToInt32(origin + static_cast<int64_t>(std::llround(scale * static_cast<double>(v - origin))));
    return TwipsNearlyEqual(moved, v) ? v : moved;
}

}  // namespace

// Rows without cells take no part in the scaling: they have no extent. When no row has an extent (or only a
// negative one) nothing is scaled, rather than dividing by zero.
void DistributeTableCellWidths(TList& rows, int32_t width, bool keepRelative) {
    for (int i = 0; i < rows.Count(); ++i) {
        TTableRow& row = RowAt(rows, i);
        if (!HasUndefinedBoundary(row)) continue;
        const int64_t n = row.GetCellCount();
        for (int64_t k = 0; k < n; ++k)
            row.Cells[static_cast<size_t>(k)].RightX = ToInt32(row.LeftOffset + MulDivRound(width, k + 1, n));
        row.DistributedWidth = width;
        row.AppliedRelativeWidth = width;
    }

    if (!keepRelative && rows.Count() > 0 && RowAt(rows, 0).RelativeWidth != 0) {
        const int32_t target = ToInt32(MulDivRound(width, RowAt(rows, 0).RelativeWidth, kFullRelativeWidth));
        int64_t origin = INT64_MAX;
        for (int i = 0; i < rows.Count(); ++i) origin = std::min<int64_t>(origin, RowAt(rows, i).LeftOffset);
        int64_t extent = 0;
        for (int i = 0; i < rows.Count(); ++i) {
            const TTableRow& row = RowAt(rows, i);
            if (!row.Cells.empty()) extent = std::max(extent, int64_t{row.Cells.back().RightX} - origin);
        }
        if (extent > 0) {
            const double scale = static_cast<double>(target) / static_cast<double>(extent);
            for (int i = 0; i < rows.Count(); ++i) {
                TTableRow& row = RowAt(rows, i);
                if (row.RelativeWidth == 0 || row.AppliedRelativeWidth == target) continue;
                row.LeftOffset = Scaled(row.LeftOffset, origin, scale);
                for (TTableCell& cell : row.Cells) cell.RightX = Scaled(cell.RightX, origin, scale);
                row.AppliedRelativeWidth = target;
            }
        }
    }

    for (int i = 0; i < rows.Count(); ++i) {
        RowAt(rows, i).DistributedWidth = width;
        RowAt(rows, i).Distributed = 0;
    }
}
