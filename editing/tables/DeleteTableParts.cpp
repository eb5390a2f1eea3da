// Deleting cells (the row narrowing, or the column's texts moving up), rows, or the whole table.
#include <algorithm>
#include <memory>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableGeometry.h"
#include "document/tables/TableRow.h"
#include "editing/EditPrimitives.h"
#include "editing/tables/TableEditSupport.h"
#include "editing/tables/TableRowFormats.h"
#include "editing/tables/TableStructure.h"

using namespace tables;

namespace {

// The selection split at rows (the selection itself when that is empty), or the caret's cell.
void TargetRanges(const TDoc& doc, TCompoundFragment& target) {
    if (doc.HasSelection()) {
        std::unique_ptr<TCompoundFragment, TFragmentReleaser> split(doc.SplitFragmentAtRows(*doc.Selection));
        target.Assign(IsFragmentEmpty(split.get()) ? *doc.Selection : *split);
        doc.NormalizeRanges(target);
        return;
    }
    TDocRangeRec cell;
    // The clamp keeps a caret index outside the document from reaching GetCellRange.
    doc.GetCellRange(std::clamp(doc.CaretPos.ParIndex, 0, doc.GetParCount() - 1), cell);
    target.SetSingleRange(cell.StartPos.ParIndex, cell.StartPos.CharIndex, cell.EndPos.ParIndex, cell.EndPos.CharIndex);
}

// A cell named by its row object and index, not by paragraph, because paragraph indices shift
// while the parts are deleted one after another.
struct TCellTarget {
    TTableRow* Row = nullptr;
    int32_t Cell = -1;  // -1: the whole row
};

// Goes through the list from its end and reads the row spans afresh each time, since every
// deletion moves the paragraphs behind it. A row no longer found in the table is skipped.
void DeleteRows(TDoc& doc, const std::vector<TTableRow*>& doomed, int32_t tablePar) {
    for (size_t i = doomed.size(); i-- > 0;) {
        const std::vector<TRowPars> rows = RowSpans(doc, tablePar);
        const int32_t r = RowIndexOf(rows, doomed[i]);
        if (r < 0) continue;
        DeleteParagraphs(doc, rows[static_cast<size_t>(r)].First, rows[static_cast<size_t>(r)].RowEnd);
    }
}

// The column from the cell down (same left, near right, not covered): each cell's text moves up one cell and the
// bottom cell is left empty; the top cell's text goes.
void ShiftUp(TDoc& doc, int32_t tablePar, const TCellTarget& target) {
    std::vector<TRowPars> rows = RowSpans(doc, tablePar);
    const int32_t r0 = RowIndexOf(rows, target.Row);
    if (r0 < 0) return;
    const TTableRow& row0 = *target.Row;
    // The column is followed by its edges and not by cell index, since rows may divide their width
    // differently.
    const int32_t left = CellLeft(row0, target.Cell), right = row0.Cells[static_cast<size_t>(target.Cell)].RightX;
    std::vector<std::pair<TTableRow*, int32_t>> chain{{target.Row, target.Cell}};
    for (size_t r = static_cast<size_t>(r0) + 1; r < rows.size(); ++r) {
        const TTableRow& row = *rows[r].Row;
        int32_t found = -1;
        for (int32_t k = 0; k < row.GetCellCount() && found < 0; ++k)
            if (TwipsNearlyEqual(CellLeft(row, k), left) &&
                TwipsNearlyEqual(row.Cells[static_cast<size_t>(k)].RightX, right) &&
                !IsCovered(row.Cells[static_cast<size_t>(k)]))
                found = k;
        // The first row without a matching cell ends the chain. If the third row below has none,
        // only the two rows above it take part, even when a fourth would match again.
        if (found < 0) break;
        chain.push_back({rows[r].Row, found});
    }
    const TCellSpan top = CellAt(doc, chain[0].first, tablePar, chain[0].second);
    if (!IsEmptyCell(doc, top)) {
        TDocRangeRec text;
        // The range stops before the cell mark, which must stay: with 6 characters in the last
        // paragraph it ends at index 5.
        SetDocRange(top.First, 0, top.Last, std::max(0, doc.GetPar(top.Last)->GetCharCount() - 1), text);
        doc.DeleteRange(text, dfNoParEndExtension);
    }
    // Each move needs the cell above to be empty. The top one was just cleared, and each trade
    // empties the cell it takes from, so texts A, B, C become B, C, empty. An empty cell is passed
    // over and can still receive the next text. Spans are looked up on every pass because a trade
    // shifts paragraphs.
    for (size_t i = 1; i < chain.size(); ++i) {
        const TCellSpan above = CellAt(doc, chain[i - 1].first, tablePar, chain[i - 1].second);
        const TCellSpan cell = CellAt(doc, chain[i].first, tablePar, chain[i].second);
        if (IsEmptyCell(doc, cell) || !IsEmptyCell(doc, above)) continue;
        TradeWithEmptyCell(doc, cell, above.First);
    }
    const TCellSpan caret = CellAt(doc, chain[0].first, tablePar, chain[0].second);
    SetDocPos(caret.First, 0, doc.GetPostActions().CaretPos);
}

// The row loses the cell and narrows by its width.
void DeleteCellShiftLeft(TDoc& doc, int32_t tablePar, const TCellTarget& target) {
    TTableRowImage image = target.Row->GetImage();
    if (target.Cell < 0 || target.Cell >= image.CellCount) return;
    // The width has to be read before the cell leaves the image. With right edges 1000, 3000, 4500
    // and offset 0, deleting cell 1 gives a width of 2000 and leaves the edges 1000, 2500.
    const int32_t width = image.Cells[target.Cell].RightX - ImageCellLeft(image, target.Cell);
    RemoveImageCells(image, target.Cell, 1);
    for (int32_t k = target.Cell; k < image.CellCount; ++k) image.Cells[k].RightX -= width;
    // The paragraphs are looked up while the row still has the cell; once the narrower image is
    // applied, the same index would mean its right neighbour or the row end.
    const TCellSpan cell = CellAt(doc, target.Row, tablePar, target.Cell);
    if (doc.IsRowEndPar(cell.First)) return;
    ApplyRowImages(doc, tablePar, {target.Row}, {image});
    DeleteParagraphs(doc, cell.First, cell.Last);
}

void DeleteParts(TDoc& doc, uint8_t kind, const std::vector<TRowPars>& rows, int32_t tablePar);

}  // namespace

// Works on the table holding the start of the first selected range, or else the caret, and does
// nothing outside a table. Paragraph indices go stale during the edit, so only tablePar is used
// afterwards: everything deleted lies at or after it.
void DeleteTableParts(TDoc& doc, uint8_t kind) {
    if (kind > dtTable) return;
    const int32_t anchor = doc.HasSelection() ? doc.Selection->GetRange(0)->StartPos.ParIndex : doc.CaretPos.ParIndex;
    if (anchor < 0 || anchor >= doc.GetParCount() || !doc.GetPar(anchor)->Format.InTable) return;
    std::vector<TRowPars> rows = RowSpans(doc, anchor);
    if (rows.empty()) return;
    const int32_t tablePar = rows.front().First;
    TPostActions& post = doc.GetPostActions();
    if (kind == dtTable) {
        TStateFlagScope waits(doc, sfTableNormalizeWaits, true);
        DeleteParagraphs(doc, tablePar, rows.back().RowEnd);
        post.Selection->Clear();
        return;
    }
    DeleteParts(doc, kind, rows, tablePar);
    // DeleteParts has returned, so its scope no longer holds normalisation back. If all rows went,
    // tablePar may lie past the end of the document or in ordinary text, hence both tests.
    if (tablePar < doc.GetParCount() && doc.GetPar(tablePar)->Format.InTable) NormalizeTableAt(doc, tablePar);
    post.Selection->Clear();
}

namespace {

// Kinds 0 to 2; the table waits for its normalisation until they are done.
void DeleteParts(TDoc& doc, uint8_t kind, const std::vector<TRowPars>& rows, int32_t tablePar) {
    TStateFlagScope waits(doc, sfTableNormalizeWaits, true);
    TStateFlagScope cellEnds(doc, sfCellEndDeletion, true);
    TPooledFragment target;
    TargetRanges(doc, *target);
    if (kind == dtRows) {
        std::vector<TTableRow*> doomed;
        for (int i = 0; i < target->GetCount(); ++i) {
            const TDocRangeRec& r = *target->GetRange(i);
            for (int32_t p = r.StartPos.ParIndex; p <= r.EndPos.ParIndex; ++p) {
                const int32_t at = RowIndexOfPar(rows, p);
                // The selection may reach beyond this table; paragraphs outside its rows are
                // ignored.
                if (at < 0) continue;
                TTableRow* row = rows[static_cast<size_t>(at)].Row;
                if (std::find(doomed.begin(), doomed.end(), row) == doomed.end()) doomed.push_back(row);
                // Jumps to the row's end, and the loop's increment then enters the next row: for a
                // row of paragraphs 10 to 14, p goes from 10 to 15. The search above still catches
                // a row met again through another range.
                p = rows[static_cast<size_t>(at)].RowEnd;
            }
        }
        DeleteRows(doc, doomed, tablePar);
    } else {
        // The loop below reads only the start paragraph of each range, so it counts on the ranges
        // having been brought to cells here.
        doc.ExpandToCells(*target);
        std::vector<TCellTarget> cells;
        // Keeps each cell once, as a cell can come from its own range and again from the merge
        // start above it. A duplicate would be deleted twice and would upset the whole-row count:
        // cells 0, 0, 1 of a three-cell row would pass for all three.
        auto add = [&](TTableRow* row, int32_t k) {
            for (const TCellTarget& c : cells)
                if (c.Row == row && c.Cell == k) return;
            cells.push_back({row, k});
        };
        for (int i = 0; i < target->GetCount(); ++i) {
            const int32_t p = target->GetRange(i)->StartPos.ParIndex;
            const int32_t r = RowIndexOfPar(rows, p);
            if (r < 0 || doc.IsRowEndPar(p)) continue;
            TTableRow* row = rows[static_cast<size_t>(r)].Row;
            const int32_t k = doc.GetCellIndex(p);
            if (k >= row->GetCellCount()) continue;
            add(row, k);
            // Shifting left takes the cells a merge start covers with it.
            if (kind == dtShiftLeft && row->Cells[static_cast<size_t>(k)].MergeFirst) {
                // Entry j is the cell index in the row j + 1 below the merge start, so for a start
                // in row 2 the first entry belongs to row 3. The list is the caller's to free.
                std::unique_ptr<TList> below(doc.GetMergeContinuations(p));
                for (int j = 0; j < below->Count(); ++j)
                    if (static_cast<size_t>(r + 1 + j) < rows.size())
                        add(rows[static_cast<size_t>(r + 1 + j)].Row, below->IntAt(j));
            }
        }
        // A row all of whose cells go is deleted whole.
        std::vector<TCellTarget> work;
        std::vector<TTableRow*> whole;
        for (const TRowPars& span : rows) {
            std::vector<int32_t> mine;
            for (const TCellTarget& c : cells)
                if (c.Row == span.Row) mine.push_back(c.Cell);
            if (mine.empty()) continue;
            // Sorting here, with rows taken in table order, puts work in order from top left to
            // bottom right. The backward loop relies on that: of cells 1 and 3, cell 3 goes first
            // and cell 1 is still cell 1.
            std::sort(mine.begin(), mine.end());
            if (static_cast<int32_t>(mine.size()) == span.Row->GetCellCount()) {
                whole.push_back(span.Row);
                continue;
            }
            for (int32_t k : mine) work.push_back({span.Row, k});
        }
        // From the last cell, so the earlier cells keep their indices.
        for (size_t i = work.size(); i-- > 0;) {
            if (kind == dtShiftLeft)
                DeleteCellShiftLeft(doc, tablePar, work[i]);
            else
                ShiftUp(doc, tablePar, work[i]);
        }
        // The rows can still be found after the cell edits, since DeleteRows looks them up by
        // pointer.
        DeleteRows(doc, whole, tablePar);
    }
}

}  // namespace
