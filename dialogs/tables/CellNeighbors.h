// Which cells of a list touch which: for each cell the cells of the same list on its left, above it, on its
// right and below it. Table Properties' borders rest on two such sets: among the cells being formatted (inner
// edges against outer ones) and among all cells of the table (the cells across an edge).
#pragma once
#include <cstdint>
#include <vector>

#include "dialogs/tables/TableColumns.h"

// Sides in the order of a cell's borders.
enum TCellSide : int { csLeft = 0, csTop = 1, csRight = 2, csBottom = 3 };

struct TCellNeighbors {
    uint8_t sides = 0;                  // bit 1 << side: the side has a neighbour
    std::vector<TCellRef> cells[4];     // per side, the neighbouring cells of the list
    bool Has(int side) const { return (sides >> side) & 1; }
};

// The rows a cell covers: its vertical merge group's first and last row (its own row when not merged).
struct TRowSpan {
    int32_t first = 0;
    int32_t last = 0;
};
TRowSpan CellRowSpan(const TRowImages& images, const TCellRef& cell);
bool IsMergeContinuation(const TRowImages& images, const TCellRef& cell);

// One entry per cell of the list, in its order. Horizontal neighbours share row span and an edge (3 twips);
// vertical ones overlap in x and end in the row above the cell's span (or start in the row below). Merge
// continuations get no neighbours and are never left or right neighbours; above and below they stand beside
// their merge start, with the group's rows.
std::vector<TCellNeighbors> ComputeCellNeighbors(const TRowImages& images, const std::vector<TCellRef>& cells);
