// Table queries above the cell and row walks: the current table, column edges, selected cells, rectangular
// blocks of cells, and vertical merges read from the rows' cell records.
#include <algorithm>
#include <utility>
#include <vector>

#include "document/services/DocViewInternal.h"
#include "document/tables/TableGeometry.h"
#include "document/tables/TableRow.h"

using namespace view_internal;

namespace {

bool Covered(const TTableCell& cell) {
    return cell.Merged && !cell.MergeFirst;
}

// The cell record of the paragraph's cell; nil outside tables, on a row end or past the row's cells.
const TTableCell* CellOf(const TDoc& doc, int32_t parIndex) {
    if (parIndex < 0 || parIndex >= doc.GetParCount() || !InTable(doc.GetPar(parIndex)) || doc.IsRowEndPar(parIndex))
        return nullptr;
    const TTableRow* row = doc.GetTableRow(parIndex);
    const int32_t index = doc.GetCellIndex(parIndex);
    if (!row || index >= row->GetCellCount()) return nullptr;
    return &row->Cells[static_cast<size_t>(index)];
}

// The first cell of the row whose right boundary is near x; -1 when none.
int32_t CellNear(const TTableRow& row, int32_t x) {
    for (int32_t k = 0; k < row.GetCellCount(); ++k)
        if (TwipsNearlyEqual(row.Cells[static_cast<size_t>(k)].RightX, x)) return k;
    return -1;
}

bool SamePos(const TDocPosRec& a, const TDocPosRec& b) {
    return CompareDocPos(a, b) == 0;
}

}  // namespace

void TDoc::GetCurrentTable(TList& rows, TDocRangeRec& range) const {
    const int32_t par = HasSelection() ? Selection->GetRange(0)->StartPos.ParIndex : CaretPos.ParIndex;
    GetTableRows(std::clamp(par, 0, GetParCount() - 1), rows, range);
}

// Edges are counted so that, of two near edges, the one more rows use survives; after a merge the scan skips a
// pair, so a removed edge's neighbour is not compared again.
TList* TDoc::GetTableColumnEdges(int32_t parIndex, const TList* rows, bool merge) const {
    TList tableRows;
    if (!rows) {
        TDocRangeRec table;
        GetTableRows(parIndex, tableRows, table);
        rows = &tableRows;
    }
    std::vector<std::pair<int32_t, int32_t>> edges;  // value, occurrences
    auto count = [&edges](int32_t x) {
        for (auto& e : edges)
            if (e.first == x) {
                ++e.second;
                return;
            }
        edges.emplace_back(x, 1);
    };
    for (int i = 0; i < rows->Count(); ++i) {
        const auto* row = static_cast<const TTableRow*>((*rows)[i]);
        count(row->LeftOffset);
        for (int32_t k = 0; k < row->GetCellCount(); ++k) count(row->Cells[static_cast<size_t>(k)].RightX);
    }
    std::stable_sort(edges.begin(), edges.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (merge) {
        for (int i = static_cast<int>(edges.size()) - 1; i >= 1;) {
            if (!TwipsNearlyEqual(edges[static_cast<size_t>(i - 1)].first, edges[static_cast<size_t>(i)].first)) {
                --i;
                continue;
            }
            const bool dropLower = edges[static_cast<size_t>(i - 1)].second < edges[static_cast<size_t>(i)].second;
            edges.erase(edges.begin() + (dropLower ? i - 1 : i));
            i -= 2;
        }
    }
    auto* result = new TList;
    for (const auto& e : edges) result->AddInt(e.first);
    return result;
}

TList* TDoc::GetSelectedCells() const {
    auto* cells = new TList;
    auto add = [cells](int32_t par) {
        if (cells->IndexOf(TList::FromInt(par)) < 0) cells->AddInt(par);
    };
    TDocRangeRec cell;
    if (!HasSelection()) {
        const int32_t p = CaretPos.ParIndex;
        if (p >= 0 && p < GetParCount() && InTable(GetPar(p)) && !IsRowEndPar(p)) {
            GetCellRange(p, cell);
            add(cell.StartPos.ParIndex);
        }
        return cells;
    }
    std::unique_ptr<TCompoundFragment, TFragmentReleaser> parts(SplitFragmentAtRows(*Selection));
    if (IsFragmentEmpty(parts.get())) return cells;
    for (int k = 0; k < parts->GetCount(); ++k) {
        const TDocRangeRec& r = *parts->GetRange(k);
        for (int32_t p = r.StartPos.ParIndex; p <= r.EndPos.ParIndex;) {
            if (!InTable(GetPar(p)) || IsRowEndPar(p)) {
                ++p;
                continue;
            }
            GetCellRange(p, cell);
            add(cell.StartPos.ParIndex);
            p = std::max(cell.EndPos.ParIndex + 1, p + 1);
        }
    }
    return cells;
}

// Ranges must be whole cells. Covered cells are not selectable, so a range that a covered run separates from
// the range before it joins that range, and the cells a merge start covers join the block; then the block must
// be a rectangle: consecutive rows, more than one cell wide, nothing covered in its first row, and the same cell
// boundaries in every row (also without merges, or an L shape of cells would pass as a block).
TCompoundFragment* TDoc::GetColumnBlockSelection(const TDocRangeRec& table) const {
    TCompoundFragment* block = SplitFragmentAtRows(*Selection);
    auto fail = [block]() {
        block->Clear();
        return block;
    };
    if (IsFragmentEmpty(block)) return fail();
    TDocRangeRec cell;
    for (int k = 0; k < block->GetCount(); ++k) {
        const TDocRangeRec r = *block->GetRange(k);
        if (!InTable(GetPar(r.StartPos.ParIndex)) || IsRowEndPar(r.StartPos.ParIndex)) return fail();
        GetCellRange(r.StartPos.ParIndex, cell);
        if (!SamePos(r.StartPos, cell.StartPos)) return fail();
        GetCellRange(r.EndPos.ParIndex, cell);
        if (!SamePos(r.EndPos, cell.EndPos)) return fail();
    }
    for (int k = block->GetCount() - 1; k >= 1; --k) {
        TDocRangeRec& r = *block->GetRange(k);
        int32_t runStart = r.StartPos.ParIndex;
        while (runStart > table.StartPos.ParIndex && IsParInMergedCell(runStart - 1)) {
            GetCellRange(runStart - 1, cell);
            runStart = cell.StartPos.ParIndex;
        }
        if (runStart == r.StartPos.ParIndex) continue;
        const TDocRangeRec& prev = *block->GetRange(k - 1);
        if (prev.EndPos.ParIndex == runStart - 1 && prev.EndPos.CharIndex == GetParLength(runStart - 1))
            r.StartPos = prev.StartPos;
    }
    NormalizeRanges(*block);
    const int selected = block->GetCount();
    for (int k = 0; k < selected; ++k) {
        const TDocRangeRec r = *block->GetRange(k);
        for (int32_t p = r.StartPos.ParIndex; p <= r.EndPos.ParIndex;) {
            GetCellRange(p, cell);
            const TTableCell* record = CellOf(*this, p);
            if (record && record->MergeFirst) {
                std::unique_ptr<TList> below(GetMergeContinuations(p));
                TDocRangeRec row;
                GetRowRange(p, row);
                for (int i = 0; i < below->Count(); ++i) {
                    GetRowRange(row.EndPos.ParIndex + 1, row);
                    TDocRangeRec covered;
                    GetCellRangeFrom(row.StartPos.ParIndex, below->IntAt(i), covered);
                    block->Add(covered);
                }
            }
            p = std::max(cell.EndPos.ParIndex + 1, p + 1);
        }
    }
    NormalizeRanges(*block);
    bool wide = false;
    int32_t firstRowNumber = 0, firstCell = 0, lastCell = 0;
    const TTableRow* firstRow = nullptr;
    for (int k = 0; k < block->GetCount(); ++k) {
        const TDocRangeRec& r = *block->GetRange(k);
        const int32_t rowNumber = GetRowNumber(r.StartPos.ParIndex);
        const int32_t from = GetCellIndex(r.StartPos.ParIndex), to = GetCellIndex(r.EndPos.ParIndex);
        const TTableRow* row = GetTableRow(r.StartPos.ParIndex);
        if (!row || to >= row->GetCellCount()) return fail();
        wide = wide || to > from;
        if (k == 0) {
            firstRowNumber = rowNumber;
            firstCell = from;
            lastCell = to;
            firstRow = row;
            for (int32_t c = from; c <= to; ++c)
                if (Covered(row->Cells[static_cast<size_t>(c)])) return fail();
            continue;
        }
        if (rowNumber != firstRowNumber + k) return fail();
        if (!RowEdgesMatch(*firstRow, firstCell, lastCell, *row, from, to)) return fail();
    }
    if (!wide) return fail();
    return block;
}

// The cell records are the truth the layout's cell boxes are built from, so they are read even when the
// paragraph is laid out.
bool TDoc::IsParInMergedCell(int32_t parIndex) const {
    const TTableCell* cell = CellOf(*this, parIndex);
    return cell && Covered(*cell);
}

// Up the rows from a covered cell to the merge start with the same right boundary; a merge without its start
// (a damaged table) answers the table's first paragraph.
int32_t TDoc::GetMergeStartPar(int32_t parIndex) const {
    if (!IsParInMergedCell(parIndex)) return parIndex;
    const int32_t right = CellOf(*this, parIndex)->RightX;
    TDocRangeRec table, row, cell;
    GetTableRange(parIndex, table);
    GetRowRange(parIndex, row);
    while (row.StartPos.ParIndex > table.StartPos.ParIndex) {
        GetRowRange(row.StartPos.ParIndex - 1, row);
        const TTableRow* above = GetTableRow(row.StartPos.ParIndex);
        const int32_t index = above ? CellNear(*above, right) : -1;
        if (index < 0) break;
        const TTableCell& record = above->Cells[static_cast<size_t>(index)];
        if (record.MergeFirst) {
            GetCellRangeFrom(row.StartPos.ParIndex, index, cell);
            return cell.StartPos.ParIndex;
        }
        if (!Covered(record)) break;
    }
    return table.StartPos.ParIndex;
}

TList* TDoc::GetMergeContinuations(int32_t parIndex) const {
    auto* result = new TList;
    const TTableCell* start = CellOf(*this, parIndex);
    if (!start || !start->MergeFirst) return result;
    TDocRangeRec table, row;
    GetTableRange(parIndex, table);
    GetRowRange(parIndex, row);
    while (row.EndPos.ParIndex < table.EndPos.ParIndex) {
        GetRowRange(row.EndPos.ParIndex + 1, row);
        const TTableRow* below = GetTableRow(row.StartPos.ParIndex);
        const int32_t index = below ? CellNear(*below, start->RightX) : -1;
        if (index < 0 || !Covered(below->Cells[static_cast<size_t>(index)])) break;
        result->AddInt(index);
    }
    return result;
}
