// A table row's data as a flat run of 32-bit values, the form in which the row-formatting record compares and
// swaps rows value by value. The values the layout writes (resolved border widths, neighbours, ordinal, range)
// are not part of it.
#pragma once
#include <cstdint>
#include <vector>

struct TTableRowImage;

constexpr int kRowImageHeadValues = 9;   // left offset .. table-start field
constexpr int kRowImageCellValues = 25;  // per cell, for all 63 cells
constexpr int kRowImageTailValues = 5;   // distribution and page-break values
constexpr int kRowImageValues = kRowImageHeadValues + 63 * kRowImageCellValues + kRowImageTailValues;

void FlattenRow(const TTableRowImage& row, std::vector<int32_t>& values);
// Cells past the flattened cell count are dropped.
void UnflattenRow(const std::vector<int32_t>& values, TTableRowImage& row);
