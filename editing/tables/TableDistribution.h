// Even distribution: the selected rows (or the table's) take one height, the selected cells (or every row's)
// equal widths.
#pragma once
#include <cstdint>
#include <vector>

class TDoc;
class TTableRow;

// What the pages show of one row: summed over its page parts, the height of its tallest cell box and of the
// tallest content of a cell box, and the number of parts.
struct TRowHeights {
    int64_t Height = 0;
    int64_t Content = 0;
    int32_t Parts = 0;
};

// The rows' heights on the pages that show the table (from its first paragraph's page, over the consecutive
// pages holding a part of it), laid out first; one entry per row, zero for a row no page shows.
std::vector<TRowHeights> MeasureRowHeights(TDoc& doc, int32_t tableFirstPar, const std::vector<TTableRow*>& rows);
// Code 68: the rows take the mean height, never less than the tallest content; exact heights stay exact.
// Nothing when no page shows the rows.
void DistributeRows(TDoc& doc);
// Code 69: the cells of each selected row span (or of every row) share its width evenly; then the table is
// normalised. True when normalisation deleted rows.
bool DistributeColumns(TDoc& doc);
