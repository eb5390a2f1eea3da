// Walking a table's paragraphs once to find its rows and cells.
#include "editing/tables/TableWalk.h"

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"

std::vector<TRowPars> CollectTableRows(const TDoc& doc, int32_t parIndex) {
    std::vector<TRowPars> rows;
    if (parIndex < 0 || parIndex >= doc.GetParCount() || doc.GetPar(parIndex)->Format.InTable <= 0) return rows;
    TDocRangeRec table;
    doc.GetTableRange(parIndex, table);
    TRowPars current;
    current.First = table.StartPos.ParIndex;
    int32_t cellStart = current.First;
    // With a cell in paragraph 10, a cell in 11 and 12, and the row end at 13, this yields
    // CellFirst 10, 11, CellLast 10, 12 and RowEnd 13; the next row starts at 14.
    for (int32_t p = table.StartPos.ParIndex; p <= table.EndPos.ParIndex && p < doc.GetParCount(); ++p) {
        if (doc.IsRowEndPar(p)) {
            current.RowEnd = p;
            current.Row = doc.GetTableRow(p);
            if (current.Row) rows.push_back(current);
            // The reset happens even when the row was dropped, so its cells do not leak into the
            // next row.
            current = TRowPars{};
            current.First = p + 1;
            cellStart = p + 1;
            continue;
        }
        const TPar* par = doc.GetPar(p);
        const int32_t n = par->GetCharCount();
        if (n > 0 && par->GetCharClass(n - 1) == kClassCellEnd) {
            current.CellFirst.push_back(cellStart);
            current.CellLast.push_back(p);
            cellStart = p + 1;
        }
    }
    return rows;
}

bool IsEmptyCell(const TDoc& doc, const TRowPars& row, int32_t cell) {
    if (cell < 0 || cell >= static_cast<int32_t>(row.CellFirst.size())) return false;
    const int32_t first = row.CellFirst[static_cast<size_t>(cell)];
    // A collected cell's last paragraph ends with its mark, so length 1 in a single paragraph
    // means the mark alone. The spans must be fresh, as a text change can shift the indices.
    return first == row.CellLast[static_cast<size_t>(cell)] && doc.GetParLength(first) == 1;
}
