// The colour a table cell shows on the page.
#pragma once
#include <cstdint>

struct TTableCell;
struct TTableRowData;

// The cell's own shading when it has one, else its row's; a pattern shows as its share of the pattern colour
// (black when automatic) mixed into the fill (white when automatic). 0xFF000000 (automatic) = none.
uint32_t CellShadingColor(const TTableCell& cell, const TTableRowData* row);
