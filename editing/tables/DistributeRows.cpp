// Distributing rows evenly: the rows are measured on the pages, not from their records, since an automatic or
// at-least height says nothing of what the row needs.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "editing/tables/TableDistribution.h"
#include "editing/tables/TableRowFormats.h"
#include "editing/tables/TableWalk.h"
#include "foundation/List.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"

namespace {

// Table boxes of the table, depth first; a table box's own subtree is not searched further.
void CollectTableBoxes(TBox* box, int32_t firstPar, std::vector<TTableBox*>& found) {
    for (int i = 0; i < box->ChildCount(); ++i) {
        TBox* child = box->Child(i);
        if (child->Is(bfTable)) {
            auto* table = static_cast<TTableBox*>(child);
            // A table running over several pages has a box on each, so matches are collected
            // rather than the first one returned. Nested tables start at another paragraph and are
            // skipped along with everything inside them.
            if (table->FirstPar == firstPar) found.push_back(table);
            continue;
        }
        CollectTableBoxes(child, firstPar, found);
    }
}

void CollectCellBoxes(TBox* box, std::vector<TCellBox*>& cells) {
    for (int i = 0; i < box->ChildCount(); ++i) {
        TBox* child = box->Child(i);
        if (child->Is(bfTable)) continue;
        // The search stops at a cell, so its content is not mistaken for further cells of the row.
        if (child->Is(bfCell)) {
            cells.push_back(static_cast<TCellBox*>(child));
            continue;
        }
        CollectCellBoxes(child, cells);
    }
}

int32_t ChildrenHeight(const TBox& box) {
    int32_t sum = 0;
    for (int i = 0; i < box.ChildCount(); ++i) sum += box.Child(i)->Height();
    return sum;
}

// Halves to even.
int32_t RoundHalfEven(double value) {
    // The result follows the current rounding mode, which by default sends 2.5 to 2 and 3.5 to 4.
    return static_cast<int32_t>(std::nearbyint(value));
}

}  // namespace

std::vector<TRowHeights> MeasureRowHeights(TDoc& doc, int32_t tableFirstPar, const std::vector<TTableRow*>& rows) {
    std::vector<TRowHeights> heights(rows.size());
    TDocRangeRec table{};
    doc.GetTableRange(tableFirstPar, table);
    // Boxes exist only for laid out pages, so layout is driven one paragraph past the table, or to
    // the last paragraph when the table ends the document.
    doc.PaginateThroughPar(std::min(table.EndPos.ParIndex + 1, doc.GetParCount() - 1));
    TDocPosRec pos{};
    SetDocPos(table.StartPos.ParIndex, 0, pos);
    doc.LocatePosition(pos, 0);
    std::unordered_map<const TTableRow*, size_t> indexOf;
    for (size_t r = 0; r < rows.size(); ++r) indexOf.emplace(rows[r], r);
    std::vector<TTableBox*> boxes;
    for (int32_t page = std::max(pos.PageIndex, 0); page < doc.GetPageCount(); ++page) {
        const size_t before = boxes.size();
        if (TPage* p = doc.GetPage(page)) CollectTableBoxes(p, table.StartPos.ParIndex, boxes);
        // Once boxes have been found, the first page adding none ends the table. Before that, the
        // page of the start position may be empty and one more is tried: located on page 3 with
        // boxes on 4 and 5, the loop stops at 6.
        if (boxes.size() == before && before > 0) break;
        if (boxes.size() == before && page > pos.PageIndex) break;
    }
    bool counted = false;
    for (TTableBox* box : boxes) {
        std::vector<TCellBox*> cells;
        CollectCellBoxes(box, cells);
        // A value of -1 marks a row with no counted cell in this box, as distinct from a counted
        // cell of height 0.
        std::vector<int32_t> tallest(rows.size(), -1), content(rows.size(), -1);
        for (size_t k = 0; k < cells.size(); ++k) {
            TCellBox* cell = cells[k];
            if (cell->Is(bfRowEnd) || !cell->Row || !cell->Cell) continue;
            const auto it = indexOf.find(cell->Row);
            if (it == indexOf.end()) continue;
            if (cell->Cell->Merged) {
                // A merged cell's height does not speak for its row alone. It is accepted only as
                // the very first cell of a table lying in a single box, where it starts the merge.
                const bool loneStart = cell->Cell->MergeFirst && k == 0 && boxes.size() == 1 && !counted;
                if (!loneStart) continue;
            }
            tallest[it->second] = std::max(tallest[it->second], cell->Height());
            content[it->second] = std::max(content[it->second], ChildrenHeight(*cell));
            counted = true;
        }
        for (size_t r = 0; r < rows.size(); ++r) {
            if (tallest[r] < 0) continue;
            // Each box showing the row adds its tallest cell and one part. A row of 300 on one
            // page and 200 on the next ends with Height 500 and Parts 2.
            heights[r].Height += tallest[r];
            heights[r].Content += content[r];
            ++heights[r].Parts;
        }
    }
    return heights;
}

// The rows holding the end of each selected range (split at rows), or every row of the table.
void DistributeRows(TDoc& doc) {
    TPooledList tableRows;
    TDocRangeRec table{};
    doc.GetCurrentTable(*tableRows, table);
    if (tableRows->Count() == 0) return;
    std::vector<TTableRow*> rows;
    if (doc.HasSelection()) {
        TCompoundFragment* split = doc.SplitFragmentAtRows(*doc.Selection);
        // This may refer to the split itself, so the split is released only after the loop.
        const TCompoundFragment& ranges = split->GetCount() > 0 ? *split : *doc.Selection;
        for (int i = 0; i < ranges.GetCount(); ++i) {
            const int32_t end = ranges.GetRange(i)->EndPos.ParIndex;
            if (end < 0 || end >= doc.GetParCount() || doc.GetPar(end)->Format.InTable <= 0) continue;
            TTableRow* row = doc.GetTableRow(end);
            // Several ranges can end in one row; listing it twice would weight the mean and format
            // the row twice.
            if (row && std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
        }
        ReleaseFragment(split);
    } else {
        for (int i = 0; i < tableRows->Count(); ++i) rows.push_back(static_cast<TTableRow*>((*tableRows)[i]));
    }
    if (rows.empty()) return;
    const int32_t first = table.StartPos.ParIndex;
    const std::vector<TRowHeights> heights = MeasureRowHeights(doc, first, rows);
    double meanSum = 0;
    int64_t content = 0;
    int32_t measured = 0;
    for (const TRowHeights& h : heights) {
        if (h.Parts == 0) continue;
        // Rows count by their average part. With 600 over 2 parts and 500 in 1 part, the mean is
        // (300 + 500) / 2 = 400.
        meanSum += static_cast<double>(h.Height) / h.Parts;
        content = std::max<int64_t>(content, RoundHalfEven(static_cast<double>(h.Content) / h.Parts));
        ++measured;
    }
    // No page shows the rows (a table under a collapsed heading): there is nothing to share out.
    if (measured == 0) return;
    // The largest average content is a floor under the mean: a mean of 400 with content of 450
    // gives every row 450.
    const int32_t height = static_cast<int32_t>(std::max<int64_t>(RoundHalfEven(meanSum / measured), content));
    if (height <= 0) return;
    TFormatRowsRec rec;
    rec.TablePar = first;
    for (TTableRow* row : rows) {
        TTableRowImage image = row->GetImage();
        // The sign of Height is part of the row's setting and is kept: at a shared height of 400,
        // a row of -300 becomes -400, while one of 0 or 300 becomes 400.
        image.Height = row->Height < 0 ? -height : height;
        rec.Rows.push_back(row);
        rec.Images.push_back(image);
    }
    FormatRows(doc, rec);
}
