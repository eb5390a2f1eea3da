// Table selections: cell x ranges, row numbers, blocks of cells between two cells, range lists split at rows or
// widened to whole cells, and the kind of table selection.
//
// Row numbers are counted from the table's paragraphs rather than read from the rows' ordinals, which only
// layout writes, so a block is right in a document that has not been paginated.
#include "document/services/DocViewInternal.h"
#include "document/tables/TableRow.h"

using namespace view_internal;

namespace {

constexpr int32_t kEdgeTolerance = 3;  // twips within which two cell edges count as one

// Cells meet when they share more than the tolerance, or when the cell lies inside the span. Cells past their
// row's cells (a damaged row) have no x range and meet only a span that asks for exactly those.
bool XSpansMeet(int32_t cellLeft, int32_t cellRight, int32_t left, int32_t right) {
    if (left == kCellXNone && cellLeft == kCellXNone) return true;
    if (cellLeft >= left - kEdgeTolerance && cellRight <= right + kEdgeTolerance && cellLeft < cellRight) return true;
    return cellLeft < right - kEdgeTolerance && cellRight > left + kEdgeTolerance;
}

void AddRange(TCompoundFragment& list, bool& first, const TDocRangeRec& range) {
    if (first) {
        *list.GetRange(0) = range;
        first = false;
    } else {
        list.Add(range);
    }
}

}  // namespace

int32_t TDoc::GetParLength(int32_t parIndex) const {
    return GetPar(parIndex)->GetCharCount();
}

void TDoc::GetCellXRange(int32_t parIndex, int32_t& left, int32_t& right) const {
    left = right = kCellXNone;
    const TTableRow* row = GetTableRow(parIndex);
    if (!row) return;
    const int32_t index = GetCellIndex(parIndex);
    if (index < 0 || index >= row->GetCellCount()) return;
    left = index == 0 ? row->LeftOffset : row->Cells[static_cast<size_t>(index - 1)].RightX;
    right = row->Cells[static_cast<size_t>(index)].RightX;
}

int32_t TDoc::GetRowNumber(int32_t parIndex) const {
    TDocRangeRec table;
    GetTableRange(parIndex, table);
    int32_t row = 0;
    for (int32_t i = table.StartPos.ParIndex; i < parIndex; ++i)
        if (IsRowEndPar(i)) ++row;
    return row;
}

TCompoundFragment* TDoc::GetCellBlock(const TDocRangeRec& table, int32_t firstRow, int32_t lastRow, int32_t left,
                                      int32_t right) const {
    TCompoundFragment* block = AcquireFragment();
    bool first = true;
    const int32_t last = std::min(table.EndPos.ParIndex, GetParCount() - 1);
    int32_t row = 0;
    for (int32_t i = std::max(table.StartPos.ParIndex, 0); i <= last && InTable(GetPar(i));) {
        if (IsRowEndPar(i)) {
            ++row;
            ++i;
            continue;
        }
        TDocRangeRec cell;
        GetCellRange(i, cell);
        const bool inRows = (firstRow == kUndefined || row >= firstRow) && (lastRow == kUndefined || row <= lastRow);
        if (inRows) {
            int32_t cellLeft, cellRight;
            GetCellXRange(i, cellLeft, cellRight);
            if (XSpansMeet(cellLeft, cellRight, left, right)) AddRange(*block, first, cell);
        }
        i = std::max(cell.EndPos.ParIndex + 1, i + 1);
    }
    return block;
}

// Each range is cut where a row begins or ends; the row-end paragraphs themselves are left out.
TCompoundFragment* TDoc::SplitFragmentAtRows(const TCompoundFragment& list) const {
    TPooledFragment copy;
    copy->Assign(list);
    NormalizeRanges(*copy);
    TCompoundFragment* result = AcquireFragment();
    bool first = true;
    for (int k = 0; k < copy->GetCount(); ++k) {
        const TDocRangeRec r = *copy->GetRange(k);
        TDocPosRec s = r.StartPos;
        while (CompareDocPos(s, r.EndPos) <= 0) {
            TDocRangeRec part;
            part.StartPos = s;
            if (InTable(GetPar(s.ParIndex))) {
                TDocRangeRec row;
                GetRowRange(s.ParIndex, row);
                const int32_t rowEnd = row.EndPos.ParIndex;
                TDocPosRec beforeRowEnd{};
                if (rowEnd > s.ParIndex)
                    SetDocPos(rowEnd - 1, GetParLength(rowEnd - 1), beforeRowEnd);
                else
                    beforeRowEnd = s;  // on the row-end paragraph: nothing of it
                part.EndPos = CompareDocPos(r.EndPos, beforeRowEnd) < 0 ? r.EndPos : beforeRowEnd;
                if (CompareDocPos(part.EndPos, part.StartPos) < 0) part.EndPos = part.StartPos;
                AddRange(*result, first, part);
                if (rowEnd + 1 >= GetParCount() || r.EndPos.ParIndex <= rowEnd) break;
                SetDocPos(rowEnd + 1, 0, s);
            } else {
                int32_t k2 = s.ParIndex;
                while (k2 <= r.EndPos.ParIndex && !InTable(GetPar(k2))) ++k2;
                if (k2 > r.EndPos.ParIndex || k2 == s.ParIndex) {
                    part.EndPos = r.EndPos;
                    AddRange(*result, first, part);
                    break;
                }
                SetDocPos(k2 - 1, GetParLength(k2 - 1), part.EndPos);
                AddRange(*result, first, part);
                SetDocPos(k2, 0, s);
            }
        }
    }
    result->SortAndMerge();
    return result;
}

void TDoc::ExpandToCells(TCompoundFragment& list) const {
    SplitRangesAtCells(list);
    for (int k = 0; k < list.GetCount(); ++k) {
        TDocRangeRec& r = *list.GetRange(k);
        if (IsDocRangeEmpty(r) && list.GetCount() == 1 && r.StartPos.ParIndex == 0 && r.StartPos.CharIndex == 0 &&
            !InTable(GetPar(0)))
            break;
        TDocRangeRec cell;
        if (InTable(GetPar(r.StartPos.ParIndex))) {
            GetCellRange(r.StartPos.ParIndex, cell);
            r.StartPos = cell.StartPos;
        }
        if (InTable(GetPar(r.EndPos.ParIndex))) {
            GetCellRange(r.EndPos.ParIndex, cell);
            r.EndPos = cell.EndPos;
        }
    }
    list.SortAndMerge();
}

// Covered cells cannot be selected, so a range of whole cells takes in the covered cells beside it in its row
// before the selection is compared with whole rows or with a block of cells.
void TDoc::WidenOverCoveredCells(TCompoundFragment& list) const {
    TDocRangeRec cell, row;
    for (int k = 0; k < list.GetCount(); ++k) {
        TDocRangeRec& r = *list.GetRange(k);
        if (!InTable(GetPar(r.EndPos.ParIndex)) || IsRowEndPar(r.EndPos.ParIndex)) continue;
        GetCellRange(r.EndPos.ParIndex, cell);
        if (CompareDocPos(r.EndPos, cell.EndPos) != 0) continue;
        GetRowRange(r.EndPos.ParIndex, row);
        while (r.StartPos.CharIndex == 0 && r.StartPos.ParIndex > row.StartPos.ParIndex &&
               IsParInMergedCell(r.StartPos.ParIndex - 1)) {
            GetCellRange(r.StartPos.ParIndex - 1, cell);
            r.StartPos = cell.StartPos;
        }
        while (r.EndPos.ParIndex + 1 < row.EndPos.ParIndex && IsParInMergedCell(r.EndPos.ParIndex + 1)) {
            GetCellRange(r.EndPos.ParIndex + 1, cell);
            r.EndPos = cell.EndPos;
        }
    }
}

// Whole rows are told from a block of cells by the ranges alone; a block must be exactly the cells that the
// column spans of its first row cut from the rows it covers.
int TDoc::GetTableSelType() const {
    const bool selection = HasSelection();
    const int32_t current = selection ? Selection->GetRange(0)->StartPos.ParIndex : CaretPos.ParIndex;
    if (current < 0 || current >= GetParCount() || !InTable(GetPar(current))) return tsNone;
    TDocRangeRec table;
    TList rows;
    GetTableRows(current, rows, table);
    if (!selection) {
        const TTableRow* row = GetTableRow(current);
        if (!row || row->GetCellCount() != 1) return tsNone;
        return rows.Count() > 1 ? tsRows : tsTable;
    }
    for (int k = 0; k < Selection->GetCount(); ++k) {
        const TDocRangeRec& r = *Selection->GetRange(k);
        if (r.StartPos.ParIndex < table.StartPos.ParIndex || r.EndPos.ParIndex > table.EndPos.ParIndex) return tsNone;
    }
    std::unique_ptr<TCompoundFragment, TFragmentReleaser> split(SplitFragmentAtRows(*Selection));
    if (IsFragmentEmpty(split.get())) return Selection->GetCount() == rows.Count() ? tsTable : tsRows;
    TPooledFragment widened;
    widened->Assign(*Selection);
    WidenOverCoveredCells(*widened);
    split.reset(SplitFragmentAtRows(*widened));
    bool wholeRows = true;
    int distinctRows = 0;
    int32_t lastRowStart = -1;
    TDocRangeRec row;
    for (int k = 0; k < split->GetCount() && wholeRows; ++k) {
        const TDocRangeRec& r = *split->GetRange(k);
        GetRowRange(r.StartPos.ParIndex, row);
        const int32_t beforeEnd = row.EndPos.ParIndex - 1;
        wholeRows = CompareDocPos(r.StartPos, row.StartPos) == 0 && beforeEnd >= row.StartPos.ParIndex &&
                    r.EndPos.ParIndex == beforeEnd && r.EndPos.CharIndex == GetParLength(beforeEnd);
        if (row.StartPos.ParIndex != lastRowStart) ++distinctRows;
        lastRowStart = row.StartPos.ParIndex;
    }
    if (wholeRows) return distinctRows == rows.Count() ? tsTable : tsRows;
    TDocRangeRec firstRow;
    GetRowRange(split->GetRange(0)->StartPos.ParIndex, firstRow);
    const int32_t firstNumber = GetRowNumber(split->GetRange(0)->StartPos.ParIndex);
    const int32_t lastNumber = GetRowNumber(split->ActiveRange()->StartPos.ParIndex);
    TPooledFragment block;
    bool anyCells = false;
    for (int k = 0; k < split->GetCount(); ++k) {
        const TDocRangeRec& r = *split->GetRange(k);
        if (r.StartPos.ParIndex > firstRow.EndPos.ParIndex) break;
        int32_t left, right, ignored;
        GetCellXRange(r.StartPos.ParIndex, left, ignored);
        GetCellXRange(r.EndPos.ParIndex, ignored, right);
        std::unique_ptr<TCompoundFragment, TFragmentReleaser> cells(
            GetCellBlock(table, firstNumber, lastNumber, left, right));
        if (IsFragmentEmpty(cells.get())) continue;
        if (anyCells)
            block->AppendRanges(*cells);
        else
            block->Assign(*cells);
        anyCells = true;
    }
    if (anyCells && SameNormalizedRanges(*block, *split)) return tsCells;
    if (IsTableCellSelection(*split)) {
        TDocRangeRec firstCell, lastCell;
        GetCellRange(split->GetRange(0)->StartPos.ParIndex, firstCell);
        GetCellRange(split->ActiveRange()->EndPos.ParIndex, lastCell);
        const TTableRow* cellRow = GetTableRow(firstCell.StartPos.ParIndex);
        if (DocRangesEqual(firstCell, lastCell) && cellRow && cellRow->GetCellCount() == 1) return tsRows;
    }
    return tsNone;
}
