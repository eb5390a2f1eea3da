// Flattening a row's data into 32-bit values and back.
#include "editing/RowImage.h"

#include <algorithm>

#include "document/TableRow.h"

// Turns a row into a fixed run of 1589 values and back: 9 for the row's head, 25 for each of 63
// cells and 5 for the tail. A value's place never depends on the number of cells, so two rows can
// be compared place by place; cell 2 starts at 9 + 2 * 25 = 59. The two functions walk the same
// order, and a field added to one must be added to the other and to the counts in the header.
void FlattenRow(const TTableRowImage& row, std::vector<int32_t>& values) {
    values.assign(kRowImageValues, 0);
    size_t i = 0;
    values[i++] = row.LeftOffset;
    values[i++] = row.RelativeWidth;
    values[i++] = row.Height;
    for (int32_t inset : row.DefaultInsets) values[i++] = inset;
    values[i++] = static_cast<int32_t>(row.Cells.size());
    values[i++] = static_cast<int32_t>(row.TableStartField);
    for (int c = 0; c < kMaxTableCells; ++c) {
        const bool used = c < static_cast<int>(row.Cells.size());
        // Unused cells are written with their default values, so two rows with equal cells flatten
        // alike.
        const TTableCell cell = used ? row.Cells[static_cast<size_t>(c)] : TTableCell{};
        values[i++] = cell.RightX;
        for (int32_t inset : cell.Insets) values[i++] = inset;
        values[i++] = cell.VertAlign;
        values[i++] = cell.MergeFirst;
        values[i++] = cell.Merged;
        for (const TCellBorder& b : cell.Borders) {
            values[i++] = b.Width;
            values[i++] = b.Style;
            values[i++] = b.Color;
            values[i++] = b.Distance;
        }
        values[i++] = static_cast<int32_t>(cell.BackColor);
    }
    values[i++] = row.DistributedWidth;
    values[i++] = row.AppliedRelativeWidth;
    values[i++] = row.Distributed;
    values[i++] = row.CannotSplit;
    values[i++] = row.HeadingRow;
}

void UnflattenRow(const std::vector<int32_t>& values, TTableRowImage& row) {
    size_t i = 0;
    row.LeftOffset = values[i++];
    row.RelativeWidth = values[i++];
    row.Height = values[i++];
    for (int32_t& inset : row.DefaultInsets) inset = values[i++];
    // The count is held within 0 to 63 before it sizes the vector.
    const int count = std::clamp(values[i++], 0, kMaxTableCells);
    row.TableStartField = static_cast<THandle>(values[i++]);
    row.Cells.resize(static_cast<size_t>(count));
    for (int c = 0; c < kMaxTableCells; ++c) {
        // Cells past the count are read into a scratch cell, which moves the index on so that the
        // tail is read from 1584.
        TTableCell scratch;
        TTableCell& cell = c < count ? row.Cells[static_cast<size_t>(c)] : scratch;
        cell.RightX = values[i++];
        for (int32_t& inset : cell.Insets) inset = values[i++];
        cell.VertAlign = static_cast<uint8_t>(values[i++]);
        cell.MergeFirst = static_cast<uint8_t>(values[i++]);
        cell.Merged = static_cast<uint8_t>(values[i++]);
        for (TCellBorder& b : cell.Borders) {
            b.Width = values[i++];
            b.Style = values[i++];
            b.Color = values[i++];
            b.Distance = values[i++];
        }
        cell.BackColor = static_cast<uint32_t>(values[i++]);
    }
    row.DistributedWidth = values[i++];
    row.AppliedRelativeWidth = values[i++];
    row.Distributed = static_cast<uint8_t>(values[i++]);
    row.CannotSplit = static_cast<uint8_t>(values[i++]);
    row.HeadingRow = static_cast<uint8_t>(values[i++]);
}
