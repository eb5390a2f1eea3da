// Sheet layouts: the grid of pages on a side and the shrink factor for margins the printer cannot reach.
#include "print/SheetLayout.h"

#include <algorithm>
#include <cmath>

const TSheetLayoutRow kSheetLayouts[kSheetLayoutCount] = {
    {"1 page", 1, 1, {{1, 1}}, false},
    {"2 pages", 2, 2, {{1, 2}, {2, 1}}, true},
    {"4 pages", 4, 1, {{2, 2}}, true},
    {"6 pages", 6, 2, {{2, 3}, {3, 2}}, false},
    {"8 pages", 8, 2, {{2, 4}, {4, 2}}, true},
    {"16 pages", 16, 3, {{2, 8}, {4, 4}, {8, 2}}, true},
};

TSheetGrid ChooseSheetGrid(int layoutIndex, int32_t maxW, int32_t maxH, int32_t w0, int32_t h0) {
    const TSheetLayoutRow& row = kSheetLayouts[std::clamp(layoutIndex, 0, kSheetLayoutCount - 1)];
    TSheetGrid best;
    best.scale = -1;
    if (maxW <= 0 || maxH <= 0) return TSheetGrid{1, 1, std::min(w0, h0), std::max(w0, h0), false, 1.0};
    for (int orientation = 0; orientation < 2; ++orientation) {
        const bool landscape = orientation == 1;
        const int32_t w = landscape ? std::max(w0, h0) : std::min(w0, h0);
        const int32_t h = landscape ? std::min(w0, h0) : std::max(w0, h0);
        for (int g = 0; g < row.gridCount; ++g) {
            const int32_t c = row.grids[g][0], r = row.grids[g][1];
            const double s = std::min(static_cast<double>(w) / maxW / c, static_cast<double>(h) / maxH / r);
            if (s > best.scale) best = TSheetGrid{c, r, w, h, landscape, s};
        }
    }
    return best;
}

// Shrinking by f around the centre moves each edge in by E(1-f)/2; the margin reaches the minimum when
// that equals b - m.
double MarginShrinkFactor(double current, int32_t m, int32_t b, int32_t e) {
    if (m >= b || e <= 0) return current;
    return std::min(current, static_cast<double>(e + 2 * m - 2 * b) / e);
}

TTwipsMargins PrintableAreaMargins(const TPrintableArea& a) {
    if (a.dpiX <= 0 || a.dpiY <= 0) return {};
    auto twipsX = [&](int32_t px) { return static_cast<int32_t>(std::lround(px * 1440.0 / a.dpiX)); };
    auto twipsY = [&](int32_t px) { return static_cast<int32_t>(std::lround(px * 1440.0 / a.dpiY)); };
    TTwipsMargins m;
    m.left = twipsX(std::max(0, a.offsetX));
    m.top = twipsY(std::max(0, a.offsetY));
    m.right = twipsX(std::max(0, a.physicalWidth - a.horzRes - a.offsetX));
    m.bottom = twipsY(std::max(0, a.physicalHeight - a.vertRes - a.offsetY));
    return m;
}
