// How several document pages share one printer sheet side: the six layouts, the grid and sheet a job picks,
// and the extra scaling that keeps margins inside the printable area.
#pragma once
#include <cstdint>
#include <vector>

#include "foundation/runtime/FunctionRef.h"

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

// One listed page as the layout sees it: its section's page and the margins the printer must reach.
struct TSheetPage {
    int32_t width = 0, height = 0;  // twips, as the section has them
    bool landscape = false;
    int32_t left = 0, right = 0;    // margins
    int32_t top = 0, bottom = 0;    // the header and footer distances where the page has them, else margins
    int32_t section = 0;            // the section's ordinal
};

// A landscape page among portrait ones, several to a side, is placed turned by 90 degrees.
bool PageTurnedOnSheet(int32_t pagesPerSide, bool pageLandscape, bool allLandscape);

// The sheet a page prints on (twips, in the sheet's orientation): its own page when it prints alone on the
// document's size, else the chosen paper or the layout's sheet.
struct TSheetSize {
    int32_t width, height;
    bool landscape;
};
// paperW x paperH: the chosen paper, portrait; 0 x 0: the document's page size.
TSheetSize SheetForPage(const TSheetGrid& grid, int32_t pagesPerSide, const TSheetPage& page, int32_t paperW,
                        int32_t paperH);

struct TSheetChoice {
    TSheetGrid grid;
    int32_t pagesPerSide = 1;
    bool allLandscape = false;
    double shrink = 1.0;            // below 1 when some margin lies outside the printable area
    int32_t firstOutside = -1;      // section ordinal of the first such page in print order
};
// The printer's minimum margins on a sheet (twips, in the sheet's orientation).
using TSheetMinMargins = FunctionRef<TTwipsMargins(const TSheetSize& sheet)>;

// The grid and sheet for the listed pages (print order), and the factor that keeps every page's margins inside
// the printable area when all output shrinks around the sheet's centre.
TSheetChoice ChooseSheetLayout(int layoutIndex, const std::vector<TSheetPage>& pages, int32_t paperW,
                               int32_t paperH, TSheetMinMargins minMargins);
