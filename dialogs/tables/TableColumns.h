// The geometry the Table Properties dialog works with on row images: the table's extent, its columns (the distinct
// cell x-ranges), the cells of a column, vertical merge groups, and the width changes of the table and its cells.
#pragma once
#include <compare>
#include <cstdint>
#include <vector>

#include "document/tables/TableRow.h"

constexpr int32_t kMinCellWidth = 180;  // twips: no width change leaves a cell narrower

// One cell of the images: its row (table order) and its index in the row.
struct TCellRef {
    int32_t row = 0;
    int32_t cell = 0;
    auto operator<=>(const TCellRef&) const = default;
};

// One column: a cell x-range in twips.
struct TTableColumn {
    int32_t left = 0;
    int32_t right = 0;
    bool operator==(const TTableColumn&) const = default;
};

using TRowImages = std::vector<TTableRowImage>;

// The smallest row left edge.
int32_t TableLeft(const TRowImages& images);
// The largest extent of a row from the table's left edge (its last cell boundary less the table left).
int32_t TableWidth(const TRowImages& images);
int32_t CellLeft(const TTableRowImage& image, int32_t cell);
int32_t CellWidth(const TTableRowImage& image, int32_t cell);
// The distinct cell x-ranges of all rows, by left then right; ranges whose ends are near (3 twips) are one.
std::vector<TTableColumn> TableColumns(const TRowImages& images);
// The column matching the cell's x-range; -1 when none does.
int32_t ColumnOfCell(const std::vector<TTableColumn>& columns, const TTableRowImage& image, int32_t cell);
// The columns of the cells, sorted, each once; column 0 when none matches.
std::vector<int32_t> ColumnsOfCells(const TRowImages& images, const std::vector<TCellRef>& cells);
// Every cell, in row order, whose x-range matches one of the columns.
std::vector<TCellRef> ColumnCells(const TRowImages& images, const std::vector<int32_t>& columns);
// All cells of the table.
std::vector<TCellRef> AllCells(const TRowImages& images);
// The cells less those a vertical merge above covers (what the controls show).
std::vector<TCellRef> WithoutMergeContinuations(const TRowImages& images, const std::vector<TCellRef>& cells);
// The cells with the continuations below each merge start (same right boundary, consecutive rows) added: what a
// change applies to. Sorted, each once.
std::vector<TCellRef> WithMergeContinuations(const TRowImages& images, const std::vector<TCellRef>& cells);

// Scales every row's left edge and boundaries about the table's left edge.
void ScaleTable(TRowImages& images, float factor);
// Moves every row's left edge and boundaries by the distance.
void ShiftTable(TRowImages& images, int32_t shift);
// Gives the target cells a width: absolute (twips) each exactly that, the boundaries to its right following;
// relative (tenths of a percent of the table width) the targets of a row share their part, and the row keeps its
// width by taking from, or giving to, the other cells (none narrower than kMinCellWidth).
void SetCellWidths(TRowImages& images, const std::vector<TCellRef>& targets, int32_t value, bool relative);
