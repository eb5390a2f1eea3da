// Sheet layouts: the grid of pages on a side and the shrink factor for margins the printer cannot reach.
#include "print/SheetLayout.h"

#include <algorithm>
#include <cmath>

// Works out how pages share a sheet side and how far the output must shrink to clear the printer's
// unprintable edges. ChooseSheetLayout finds the largest page extents, has ChooseSheetGrid pick
// grid and orientation, then measures each page on the sheet SheetForPage gives it. The smallest
// factor found applies to the whole job. Rows of the table are addressed by layout index, so their
// order matters, and index 0 is handled as the single-page case.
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
    // Below any real scale, so the first grid tried is taken even if its scale is 0.
    best.scale = -1;
    if (maxW <= 0 || maxH <= 0) return TSheetGrid{1, 1, std::min(w0, h0), std::max(w0, h0), false, 1.0};
    for (int orientation = 0; orientation < 2; ++orientation) {
        const bool landscape = orientation == 1;
        const int32_t w = landscape ? std::max(w0, h0) : std::min(w0, h0);
        const int32_t h = landscape ? std::min(w0, h0) : std::max(w0, h0);
        for (int g = 0; g < row.gridCount; ++g) {
            const int32_t c = row.grids[g][0], r = row.grids[g][1];
            // For two 11906 x 16838 pages on a sheet of that size, portrait gives 0.5 with either
            // grid. Landscape gives about 0.354 for 1 x 2 and 0.707 for 2 x 1, which wins.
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
    // With e = 12000, m = 300 and b = 600 the factor is 11400 / 12000 = 0.95, which moves the edge
    // in by the missing 300.
    return std::min(current, static_cast<double>(e + 2 * m - 2 * b) / e);
}

TTwipsMargins PrintableAreaMargins(const TPrintableArea& a) {
    // Without a resolution there is nothing to convert by, so all margins are zero.
    if (a.dpiX <= 0 || a.dpiY <= 0) return {};
    auto twipsX = [&](int32_t px) { return static_cast<int32_t>(std::lround(px * 1440.0 / a.dpiX)); };
    auto twipsY = [&](int32_t px) { return static_cast<int32_t>(std::lround(px * 1440.0 / a.dpiY)); };
    TTwipsMargins m;
    m.left = twipsX(std::max(0, a.offsetX));
    m.top = twipsY(std::max(0, a.offsetY));
    // The far margin is what remains after the near offset and the printable width: 5100 - 4900 -
    // 100 = 100 pixels, or 240 twips at 600 dpi. A negative remainder counts as zero.
    m.right = twipsX(std::max(0, a.physicalWidth - a.horzRes - a.offsetX));
    m.bottom = twipsY(std::max(0, a.physicalHeight - a.vertRes - a.offsetY));
    return m;
}

bool PageTurnedOnSheet(int32_t pagesPerSide, bool pageLandscape, bool allLandscape) {
    return pagesPerSide > 1 && pageLandscape && !allLandscape;
}

TSheetSize SheetForPage(const TSheetGrid& grid, int32_t pagesPerSide, const TSheetPage& page, int32_t paperW,
                        int32_t paperH) {
    const bool paper = paperW > 0 && paperH > 0;
    if (pagesPerSide <= 1 && !paper) return {page.width, page.height, page.landscape};
    const int32_t w = paper ? paperW : grid.sheetWidth, h = paper ? paperH : grid.sheetHeight;
    // A page alone on its side keeps its own orientation; pages sharing a side follow the grid's.
    const bool landscape = pagesPerSide <= 1 ? page.landscape : grid.landscape;
    const int32_t shortSide = std::min(w, h), longSide = std::max(w, h);
    return landscape ? TSheetSize{longSide, shortSide, true} : TSheetSize{shortSide, longSide, false};
}

namespace {

int32_t Nearest(double x) {
    return static_cast<int32_t>(std::nearbyint(x));  // halves to the even neighbour
}

// The shrink one page needs on its sheet, all lengths in twips of the sheet (the page drawn at scale s).
double PageShrink(const TSheetPage& page, const TSheetSize& sheet, const TSheetGrid& grid, bool turned,
                  const TTwipsMargins& minimum) {
    const double pw = turned ? page.height : page.width, ph = turned ? page.width : page.height;
    if (pw <= 0 || ph <= 0 || sheet.width <= 0 || sheet.height <= 0) return 1.0;
    const double s = std::min(sheet.width / double(grid.columns) / pw, sheet.height / double(grid.rows) / ph);
    // The page sits centred in its cell: that much of the unprintable band lies outside it.
    const double dx = Nearest((sheet.width / s / grid.columns - pw) * 0.5) * s;
    // On a 12000 x 16000 sheet with a 2 x 2 grid, a 10000 x 16000 page has s = 0.5, giving dx =
    // 500 and dy = 0.
    const double dy = Nearest((sheet.height / s / grid.rows - ph) * 0.5) * s;
    // A minimum of 600 less a gap of 500 leaves 100 for the page's own scaled margin to cover. A
    // wider gap makes this negative, which a margin of zero or more always meets.
    const double minLeft = minimum.left - dx, minRight = minimum.right - dx;
    const double minTop = minimum.top - dy, minBottom = minimum.bottom - dy;
    const double W = sheet.width, H = sheet.height;
    double f = 1.0;
    auto check = [&f](double m, double b, double e) {
        // The same formula as MarginShrinkFactor, kept in doubles because scaled margins are
        // fractional.
        if (m < b && e > 0) f = std::min(f, (e + 2 * m - 2 * b) / e);
    };
    if (!turned) {
        check(page.left * s, minLeft, W);
        check(page.right * s, minRight, W);
        check(page.top * s, minTop, H);
        check(page.bottom * s, minBottom, H);
    } else {
        // The page is turned a quarter counter-clockwise: its top lies at the sheet's left and its
        // left side at the bottom.
        check(page.top * s, minLeft, W);
        check(page.bottom * s, minRight, W);
        check(page.left * s, minBottom, H);
        check(page.right * s, minTop, H);
    }
    return f;
}

}  // namespace

TSheetChoice ChooseSheetLayout(int layoutIndex, const std::vector<TSheetPage>& pages, int32_t paperW,
                               int32_t paperH, TSheetMinMargins minMargins) {
    TSheetChoice choice;
    const int layout = std::clamp(layoutIndex, 0, kSheetLayoutCount - 1);
    choice.pagesPerSide = kSheetLayouts[layout].pagesPerSide;
    if (pages.empty()) return choice;
    choice.allLandscape = std::all_of(pages.begin(), pages.end(), [](const TSheetPage& p) { return p.landscape; });
    const bool paper = paperW > 0 && paperH > 0;
    // Without a chosen paper, the first listed page sets the base sheet for the whole job.
    const int32_t w0 = paper ? paperW : pages.front().width, h0 = paper ? paperH : pages.front().height;
    if (layout == 0) {
        choice.grid = TSheetGrid{1, 1, std::min(w0, h0), std::max(w0, h0), false, 1.0};
    } else {
        int32_t maxW = 0, maxH = 0;
        for (const TSheetPage& p : pages) {
            // Must agree with PageTurnedOnSheet, or the grid would be chosen for other extents
            // than those measured below.
            const bool turned = p.landscape && !choice.allLandscape;
            maxW = std::max(maxW, turned ? p.height : p.width);
            maxH = std::max(maxH, turned ? p.width : p.height);
        }
        choice.grid = ChooseSheetGrid(layout, maxW, maxH, w0, h0);
    }
    // Runs backwards so that the last write to firstOutside comes from the earliest page: if pages
    // 2 and 5 fall outside, 5 is recorded first and 2 replaces it.
    for (size_t i = pages.size(); i-- > 0;) {
        const TSheetPage& p = pages[i];
        const TSheetSize sheet = SheetForPage(choice.grid, choice.pagesPerSide, p, paperW, paperH);
        const bool turned = PageTurnedOnSheet(choice.pagesPerSide, p.landscape, choice.allLandscape);
        // minMargins is called for every listed page, including those whose sheets are alike.
        const double f = PageShrink(p, sheet, choice.grid, turned, minMargins(sheet));
        if (f < 1.0) {
            choice.firstOutside = p.section;
            choice.shrink = std::min(choice.shrink, f);
        }
    }
    return choice;
}
