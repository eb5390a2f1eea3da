// How several document pages share one printer sheet side: the six layouts, the grid and sheet a job picks,
// and the extra scaling that keeps margins inside the printable area.
#pragma once
#include <cstdint>

struct TSheetLayoutRow {
    const char* caption;  // the print dialog's item
    int32_t pagesPerSide;
    int32_t gridCount;
    int32_t grids[3][2];  // columns x rows, tried in order
    bool forBooklets;
};
constexpr int kSheetLayoutCount = 6;
extern const TSheetLayoutRow kSheetLayouts[kSheetLayoutCount];

struct TSheetGrid {
    int32_t columns = 1, rows = 1;
    int32_t sheetWidth = 0, sheetHeight = 0;  // twips, in the sheet's orientation
    bool landscape = false;
    double scale = 1.0;  // of the largest page in its cell
};

// The winning grid and sheet for pages of at most maxW x maxH twips on a base sheet of w0 x h0: the portrait
// sheet, then the landscape one, each with the layout's grids in order; only a strictly larger scale wins.
TSheetGrid ChooseSheetGrid(int layoutIndex, int32_t maxW, int32_t maxH, int32_t w0, int32_t h0);

// The factor (at most current) that keeps a margin m no smaller than the printer's minimum b over extent e.
double MarginShrinkFactor(double current, int32_t m, int32_t b, int32_t e);

// Printable-area margins in twips from the figures an information context gives (device pixels).
struct TPrintableArea {
    int32_t offsetX, offsetY;          // PHYSICALOFFSETX/Y
    int32_t physicalWidth, physicalHeight;  // PHYSICALWIDTH/HEIGHT
    int32_t horzRes, vertRes;          // HORZRES/VERTRES
    int32_t dpiX, dpiY;                // LOGPIXELSX/Y
};
struct TTwipsMargins {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
TTwipsMargins PrintableAreaMargins(const TPrintableArea& area);
