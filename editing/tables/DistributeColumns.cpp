// Distributing columns evenly within each row's selected span of cells, or over each whole row.
#include <algorithm>

#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "editing/tables/NormalizeTable.h"
#include "editing/tables/TableDistribution.h"
#include "editing/tables/TableRowFormats.h"
#include "foundation/List.h"

namespace {

// Boundaries not yet laid out cannot be shared out.
bool SpanDefined(const TTableRowImage& image, int32_t first, int32_t last) {
    // The left edge of cell 0 is LeftOffset, so it matters only when the span starts at 0. For a
    // later start, that edge is the RightX of the cell before: a span of 2 to 4 checks cells 1 to
    // 4.
    if (first == 0 && image.LeftOffset == kUndefinedCellValue) return false;
    for (int32_t c = std::max(first - 1, 0); c <= last; ++c)
        if (image.Cells[c].RightX == kUndefinedCellValue) return false;
    return true;
}

void AddSpread(TFormatRowsRec& rec, TTableRow* row, int32_t first, int32_t last) {
    if (!row) return;
    TTableRowImage image = row->GetImage();
    const int32_t count = ImageCellCount(image);
    // A last of -1 stands for the row's final cell, as passed for whole rows, and an index past
    // the cells is cut back to it.
    if (last < 0 || last >= count) last = count - 1;
    if (first < 0 || first >= last || !SpanDefined(image, first, last)) return;
    const auto at = std::find(rec.Rows.begin(), rec.Rows.end(), row);
    if (at != rec.Rows.end()) {
        // A block selection can bring the same row twice. The second spread then builds on the
        // first one's image, so the row is listed once and both spreads survive.
        TTableRowImage& earlier = rec.Images[static_cast<size_t>(at - rec.Rows.begin())];
        earlier = SpreadCellBoundaries(earlier, first, last);
        return;
    }
    rec.Rows.push_back(row);
    rec.Images.push_back(SpreadCellBoundaries(image, first, last));
}

}  // namespace

bool DistributeColumns(TDoc& doc) {
    TPooledList tableRows;
    TDocRangeRec table{};
    doc.GetCurrentTable(*tableRows, table);
    if (tableRows->Count() == 0) return false;
    TFormatRowsRec rec;
    rec.TablePar = table.StartPos.ParIndex;
    if (doc.HasSelection()) {
        TCompoundFragment* block = doc.GetColumnBlockSelection(table);
        for (int i = 0; i < block->GetCount(); ++i) {
            const TDocRangeRec& range = *block->GetRange(i);
            const int32_t start = range.StartPos.ParIndex, end = range.EndPos.ParIndex;
            AddSpread(rec, doc.GetTableRow(start), doc.GetCellIndex(start), doc.GetCellIndex(end));
        }
        ReleaseFragment(block);
    } else {
        for (int i = 0; i < tableRows->Count(); ++i) AddSpread(rec, static_cast<TTableRow*>((*tableRows)[i]), 0, -1);
    }
    // Normalization runs even when no row qualified, and its result is what the caller gets.
    if (!rec.Rows.empty()) FormatRows(doc, rec);
    return NormalizeTable(doc, table.StartPos.ParIndex);
}
