// Aligning a table just made below another with the columns of the row above it (AutoCorrect's table rule).
#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "editing/tables/TableConversion.h"
#include "editing/tables/TableRowFormats.h"
#include "editing/tables/TableWalk.h"

namespace {

// Gives a table's rows the left offset and cell edges of the row that ends just before it.
// AlignTableAbove first makes sure, through SameColumns and HasUndefinedEdge, that one set of
// known edges can stand for all its rows. It then works the new edges out once, on an image of the
// first row, and copies them into an image of each row. The document's rows change only in the
// final FormatRows call, so every earlier return leaves the table as it was.
bool SameColumns(const TTableRow& a, const TTableRow& b) {
    if (a.LeftOffset != b.LeftOffset || a.Cells.size() != b.Cells.size()) return false;
    for (size_t c = 0; c < a.Cells.size(); ++c)
        if (a.Cells[c].RightX != b.Cells[c].RightX) return false;
    return true;
}

bool HasUndefinedEdge(const TTableRow& row) {
    return std::any_of(row.Cells.begin(), row.Cells.end(),
                       [](const TTableCell& c) { return c.RightX == kUndefinedCellValue; });
}

}  // namespace

// Rows that differ among themselves, or edges not yet laid out, are left alone; so is a width of zero or less,
// which the scaling would divide by.
void AlignTableAbove(TDoc& doc, int32_t firstPar) {
    if (firstPar <= 0 || firstPar >= doc.GetParCount() || doc.GetPar(firstPar - 1)->Format.InTable <= 0) return;
    const TTableRow* reference = doc.GetTableRow(firstPar - 1);
    std::vector<TRowPars> all = CollectTableRows(doc, firstPar);
    std::vector<TTableRow*> rows;
    // Rows that start before firstPar belong above, the reference row among them, and must not be
    // reformatted.
    for (const TRowPars& row : all)
        if (row.First >= firstPar) rows.push_back(row.Row);
    if (!reference || rows.empty() || reference->Cells.empty() || rows.front()->Cells.empty()) return;
    for (const TTableRow* row : rows)
        if (!SameColumns(*row, *rows.front())) return;
    const TTableRow& own = *rows.front();
    if (HasUndefinedEdge(own) || HasUndefinedEdge(*reference)) return;
    TTableRowImage image = own.GetImage();
    const int32_t count = ImageCellCount(image);
    // With equal cell counts the edges are copied one for one, however much the widths differ.
    if (static_cast<size_t>(count) == reference->Cells.size()) {
        image.LeftOffset = reference->LeftOffset;
        for (int32_t c = 0; c < count; ++c) image.Cells[c].RightX = reference->Cells[static_cast<size_t>(c)].RightX;
    } else {
        const int32_t refWidth = reference->Cells.back().RightX - reference->LeftOffset;
        const int32_t ownLast = own.Cells.back().RightX;
        const int32_t ownWidth = ownLast - own.LeftOffset;
        if (refWidth <= 0 || ownWidth <= 0) return;
        // The widths must differ by less than a tenth: against 9000, a width of 8101 passes and
        // 8100 does not. The 64-bit product can't overflow.
        if (std::llabs(int64_t{ownWidth} - refWidth) * 10 >= int64_t{refWidth}) return;
        const int32_t newLast = reference->Cells.back().RightX;
        image.LeftOffset = reference->LeftOffset;
        // Distances from the right edge are scaled, so the last cell lands exactly on newLast.
        // With widths 9500 (own) and 9000, both offsets 0, an edge at 4750 becomes 9000 - 4500 =
        // 4500.
        for (int32_t c = 0; c < count; ++c)
            image.Cells[c].RightX =
                newLast - MulDiv(ownLast - own.Cells[static_cast<size_t>(c)].RightX, refWidth, ownWidth);
    }
    TFormatRowsRec rec;
    rec.TablePar = firstPar;
    for (TTableRow* row : rows) {
        // Each row starts from its own image, so only the offset and edges change; SameColumns has
        // made count valid for all of them.
        TTableRowImage rowImage = row->GetImage();
        rowImage.LeftOffset = image.LeftOffset;
        for (int32_t c = 0; c < count; ++c) rowImage.Cells[c].RightX = image.Cells[c].RightX;
        rec.Rows.push_back(row);
        rec.Images.push_back(rowImage);
    }
    FormatRows(doc, rec);
}
