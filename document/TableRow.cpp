// Table rows: cell counts stay within what a row can hold, whatever an image or a reader brings.
#include "document/TableRow.h"

#include <algorithm>

void TTableRow::SetCellCount(int32_t n) {
    Cells.resize(static_cast<size_t>(std::clamp(n, 0, kMaxTableCells)));
}

void TTableRow::SetImage(const TTableRowImage& image) {
    static_cast<TTableRowImage&>(*this) = image;
    if (Cells.size() > kMaxTableCells) Cells.resize(kMaxTableCells);
}
