// Merging a rectangular block of cells: each row's cells of the block become one cell whose texts follow one
// another, and with several rows the top row's cell becomes a merge start covering the cells below, which give it
// their texts.
#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableGeometry.h"
#include "document/tables/TableRow.h"
#include "editing/EditPrimitives.h"
#include "editing/tables/TableDistribution.h"
#include "editing/tables/TableEditSupport.h"
#include "editing/tables/TableStructure.h"

using namespace tables;

namespace {

// Both ends count as inside, so a range that stops exactly at the cell's end position still
// belongs to the cell.
bool InCell(const TDocPosRec& pos, const TDocRangeRec& cell) {
    return CompareDocPos(pos, cell.StartPos) >= 0 && CompareDocPos(pos, cell.EndPos) <= 0;
}

}  // namespace

// A reason without its own text gives an empty string, so the result is never null.
const char* MergeReasonText(int32_t reason) {
    switch (reason) {
        case mgOnlyRowEnds:
            return "the selected fragment in the active document contains only \"end of row\" characters";
        case mgNotMultipleCells: return "the current selection doesn't contain multiple cells";
        case mgCannotMerge: return "selected cells cannot be merged";
        default: return "";
    }
}

// The spans of the cells the selection touches, per row, must tile the same x range in consecutive rows. The row
// records decide; a merge start stands for its whole column of covered cells.
TMergeBlockRec GetMergeBlock(const TDoc& doc) {
    TMergeBlockRec block;
    if (!doc.HasSelection() || !doc.SelectionInOneTable()) return block;
    std::unique_ptr<TCompoundFragment, TFragmentReleaser> split(doc.SplitFragmentAtRows(*doc.Selection));
    if (IsFragmentEmpty(split.get())) {
        block.Reason = mgOnlyRowEnds;
        return block;
    }
    TDocRangeRec firstCell;
    doc.GetCellRange(split->GetRange(0)->StartPos.ParIndex, firstCell);
    // A single range end outside the first touched cell is enough to go on. Otherwise the block is
    // returned with its initial reason.
    bool oneCell = true;
    for (int i = 0; i < split->GetCount() && oneCell; ++i)
        oneCell = InCell(split->GetRange(i)->StartPos, firstCell) && InCell(split->GetRange(i)->EndPos, firstCell);
    if (oneCell) return block;

    // The checks below start from success and only ever withdraw it. The reason is set once, ahead
    // of them, so it has a meaning only while CanMerge is false.
    block.CanMerge = true;
    block.Reason = mgCannotMerge;
    const std::vector<TRowPars> rows = RowSpans(doc, firstCell.StartPos.ParIndex);
    // Keyed by row index, so iteration runs from the top row down. Each entry holds the left and
    // right edges of the cells the block takes in that row.
    std::map<int32_t, std::vector<std::pair<int32_t, int32_t>>> spans;
    for (int i = 0; i < split->GetCount() && block.CanMerge; ++i) {
        const TDocRangeRec& range = *split->GetRange(i);
        for (int32_t p = range.StartPos.ParIndex; p <= range.EndPos.ParIndex;) {
            const int32_t r = RowIndexOfPar(rows, p);
            if (r < 0 || doc.IsRowEndPar(p)) {
                ++p;
                continue;
            }
            TDocRangeRec cell;
            doc.GetCellRange(p, cell);
            // Moves on to the next cell before any of the skips below, so a covered cell cannot
            // stall the loop.
            p = cell.EndPos.ParIndex + 1;
            const TTableRow& row = *rows[static_cast<size_t>(r)].Row;
            const int32_t k = doc.GetCellIndex(cell.StartPos.ParIndex);
            // The text holds more cells here than the row record does, so no edges can be read for
            // this one and the merge is refused.
            if (k >= row.GetCellCount()) {
                block.CanMerge = false;
                break;
            }
            const TTableCell& record = row.Cells[static_cast<size_t>(k)];
            // A covered cell adds nothing itself: its merge start enters the span for the rows
            // below. If the selection misses that start, the row has a gap or no entry, which the
            // checks below judge.
            if (IsCovered(record)) continue;
            const std::pair<int32_t, int32_t> span{CellLeft(row, k), record.RightX};
            spans[r].push_back(span);
            if (!record.MergeFirst) continue;
            std::unique_ptr<TList> below(doc.GetMergeContinuations(cell.StartPos.ParIndex));
            for (int j = 0; j < below->Count(); ++j) spans[r + 1 + j].push_back(span);
        }
    }
    // Happens when the selection touched nothing but covered cells and row ends; the code below
    // needs at least one entry.
    if (spans.empty()) block.CanMerge = false;
    if (!block.CanMerge) return block;
    int32_t expectedRow = spans.begin()->first;
    int32_t left = 0, right = 0;
    for (auto& [r, list] : spans) {
        // Rows must follow one another: with entries for rows 2, 3 and 5, the third finds 4
        // expected and the merge is refused.
        if (r != expectedRow++) block.CanMerge = false;
        std::sort(list.begin(), list.end());
        // Several ranges can touch the same cell, and a selected covered row can get its span
        // twice; duplicates would fail the adjacency test that follows.
        list.erase(std::unique(list.begin(), list.end()), list.end());
        for (size_t j = 1; j < list.size(); ++j)
            if (list[j].first != list[j - 1].second) block.CanMerge = false;
        // The first row sets the outer edges and the others must match them exactly, though their
        // inner edges may differ: 0-1000 and 1000-2000 above a single 0-2000 is a valid block.
        if (r == spans.begin()->first) {
            left = list.front().first;
            right = list.back().second;
        } else if (list.front().first != left || list.back().second != right) {
            block.CanMerge = false;
        }
    }
    if (!block.CanMerge) return block;
    block.FirstRow = spans.begin()->first;
    block.LastRow = spans.rbegin()->first;
    block.Left = left;
    block.Right = right;
    return block;
}

// Plans everything on copies of the row records, then joins cells within each row, applies the
// records, gathers the lower texts in the top cell and normalises. All early returns before the
// joining leave the document unchanged.
void MergeCells(TDoc& doc) {
    const TMergeBlockRec block = GetMergeBlock(doc);
    if (!block.CanMerge) return;
    TStateFlagScope cellEnds(doc, sfCellEndDeletion, true);
    const int32_t selectionPar = doc.Selection->GetRange(0)->StartPos.ParIndex;
    std::vector<TRowPars> rows = RowSpans(doc, selectionPar);
    // Continuation rows were counted from the merge start, not looked up, so the last one is
    // checked against the rows there are.
    if (block.LastRow >= static_cast<int32_t>(rows.size())) return;
    TDocRangeRec table;
    doc.GetTableRange(selectionPar, table);
    // The edits all happen at or after the table's first paragraph, so this index keeps naming the
    // table while other paragraph numbers shift.
    const int32_t tablePar = table.StartPos.ParIndex;

    std::vector<TTableRow*> blockRows;
    std::vector<TTableRowImage> images;
    for (int32_t r = block.FirstRow; r <= block.LastRow; ++r) {
        blockRows.push_back(rows[static_cast<size_t>(r)].Row);
        images.push_back(rows[static_cast<size_t>(r)].Row->GetImage());
    }
    const int32_t n = static_cast<int32_t>(blockRows.size());
    std::vector<int32_t> merged(static_cast<size_t>(n), 0);
    // The merged cell's bottom edge is that of the block's bottom-right cell.
    TCellBorderImage bottom{};
    {
        const TTableRow& last = *blockRows.back();
        int32_t e = last.GetCellCount() - 1;
        for (int32_t k = last.GetCellCount() - 2; k >= 0; --k)
            if (TwipsNearlyEqual(last.Cells[static_cast<size_t>(k)].RightX, block.Right)) {
                e = k;
                break;
            }
        bottom = images.back().Cells[std::max(e, 0)].Borders[3];
    }
    // Each row's span of cells s .. e, read from its record; a row whose text holds another number of cells than
    // its record (a damaged table) stops the merge before anything changes.
    std::vector<int32_t> first(static_cast<size_t>(n)), last(static_cast<size_t>(n));
    std::vector<TTableRow*> keepHeight;
    for (int32_t i = 0; i < n; ++i) {
        const TTableRow& row = *blockRows[static_cast<size_t>(i)];
        const int32_t count = row.GetCellCount();
        if (static_cast<int32_t>(CellSpans(doc, rows[static_cast<size_t>(block.FirstRow + i)]).size()) != count) return;
        int32_t e = count - 1;
        for (int32_t k = count - 2; k >= 0; --k)
            if (TwipsNearlyEqual(row.Cells[static_cast<size_t>(k)].RightX, block.Right)) {
                e = k;
                break;
            }
        // With right edges 1000, 2000 and 3000 and a block from 1000 to 3000, e is 2 and s stops
        // at 1, the first cell ending beyond the block's left edge. It cannot pass e.
        int32_t s = 0;
        while (s < e && TwipsDifference(row.Cells[static_cast<size_t>(s)].RightX, block.Left) <= 0) ++s;
        first[static_cast<size_t>(i)] = s;
        last[static_cast<size_t>(i)] = e;
        // A row whose other cells all belong to merges would lose its height with its last own cell: it keeps the
        // height the pages show.
        bool othersMerged = n > 1 && row.Height == 0;
        for (int32_t k = 0; k < count && othersMerged; ++k)
            if ((k < s || k > e) && !row.Cells[static_cast<size_t>(k)].Merged) othersMerged = false;
        if (othersMerged) keepHeight.push_back(blockRows[static_cast<size_t>(i)]);
    }
    if (!keepHeight.empty()) {
        const std::vector<TRowHeights> measured = MeasureRowHeights(doc, tablePar, keepHeight);
        for (size_t j = 0; j < keepHeight.size() && j < measured.size(); ++j) {
            if (measured[j].Parts <= 0 || measured[j].Height <= 0) continue;
            const auto at = std::find(blockRows.begin(), blockRows.end(), keepHeight[j]) - blockRows.begin();
            // The measured height is shared evenly over its parts: 1200 in 2 parts gives 600.
            images[static_cast<size_t>(at)].Height =
                static_cast<int32_t>(std::min<int64_t>(measured[j].Height / measured[j].Parts, 31680));
        }
    }
    // From the bottom row up, so the paragraphs of the rows above keep their places.
    for (int32_t i = n - 1; i >= 0; --i) {
        TTableRowImage& image = images[static_cast<size_t>(i)];
        const int32_t s = first[static_cast<size_t>(i)], e = last[static_cast<size_t>(i)];
        if (s < e) {
            const std::vector<TCellSpan> cells = CellSpans(doc, rows[static_cast<size_t>(block.FirstRow + i)]);
            bool keptRight = false, content = false;
            // From right to left, so deletions leave the spans still to be visited valid. The
            // rightmost kept cell keeps its cell mark and closes the merged cell; marks further
            // left become paragraph ends. With A, empty, B the middle goes and A's paragraphs run
            // on into B's. If all are empty, cell s alone stays.
            for (int32_t c = e; c >= s; --c) {
                const TCellSpan& cell = cells[static_cast<size_t>(c)];
                const bool empty = IsEmptyCell(doc, cell);
                if (empty && !(c == s && !content)) {
                    DeleteParagraphs(doc, cell.First, cell.Last);
                    continue;
                }
                if (keptRight) SetParEnd(doc, cell.Last, kClassParEnd);
                keptRight = true;
                content = content || !empty;
            }
            // The edge and border of cell e must be read before the removal drops it. For s = 1
            // and e = 3, two cells from index 2 go, matching the text.
            image.Cells[s].RightX = image.Cells[e].RightX;
            if (i == 0) image.Cells[s].Borders[2] = image.Cells[e].Borders[2];
            RemoveImageCells(image, s + 1, e - s);
        }
        // In a one-row block this marks a merge start with nothing below it; normalisation clears
        // both flags again.
        image.Cells[s].Merged = 1;
        image.Cells[s].MergeFirst = i == 0 ? 1 : 0;
        merged[static_cast<size_t>(i)] = s;
    }
    for (int32_t i = 0; i < n; ++i)
        images[static_cast<size_t>(i)].Cells[merged[static_cast<size_t>(i)]].Borders[3] = bottom;
    ApplyRowImages(doc, tablePar, blockRows, images);

    // The lower cells' texts join the top cell.
    for (int32_t i = 1; i < n; ++i) {
        // Looked up anew on each pass, because the previous one moved paragraphs and may have
        // lengthened the top cell.
        const TCellSpan top = CellAt(doc, blockRows[0], tablePar, merged[0]);
        const TCellSpan lower =
            CellAt(doc, blockRows[static_cast<size_t>(i)], tablePar, merged[static_cast<size_t>(i)]);
        if (IsEmptyCell(doc, lower) || doc.IsRowEndPar(lower.First)) continue;
        // Appending to an empty cell would leave its blank paragraph in front of the text, so the
        // two cells trade contents instead.
        if (IsEmptyCell(doc, top)) {
            TradeWithEmptyCell(doc, lower, top.First);
            continue;
        }
        TCharFormatRec charFormat;
        TParFormatRec parFormat;
        FormatsAt(doc, lower.First, charFormat, parFormat);
        SetParEnd(doc, top.Last, kClassParEnd);
        // The lower row needs a cell in place of the one that leaves, and it must be empty, or
        // NormalizeTable would no longer treat it as covered. With top 4-5 and lower 10-11, the
        // new cell takes 10, the text shifts to 11-12 and moves to 6, and its cell mark now ends
        // the top cell.
        InsertEmptyCells(doc, lower.First, 1, charFormat, parFormat);
        MoveBlock(doc, lower.First + 1, lower.Last + 1, top.Last + 1);
    }

    // Must come after the texts have moved: it deletes rows left with covered cells only.
    NormalizeTableAt(doc, tablePar);
    TPostActions& post = doc.GetPostActions();
    post.Selection->Clear();
    const std::vector<TRowPars> after = RowSpans(doc, tablePar);
    // The selection is already cleared, so leaving here selects nothing rather than a stale range.
    if (RowIndexOf(after, blockRows[0]) < 0) return;
    const TCellSpan cell = CellAt(doc, blockRows[0], tablePar, merged[0]);
    TDocRangeRec range;
    SetDocRange(cell.First, 0, cell.Last, doc.GetPar(cell.Last)->GetCharCount(), range);
    post.Selection->SetSingleRange(range.StartPos.ParIndex, 0, range.EndPos.ParIndex, range.EndPos.CharIndex);
    post.CaretPos = range.StartPos;
    post.CaretPos.LineIndex = 0;
}
