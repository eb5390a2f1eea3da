// Columns left or right of the selected cells, and cells shifting the others right or down.
//
// A column goes into every row with a boundary at the reference x (only the given row when the cells of one row
// are inserted); rows without one are left as they are. The 63-cell limit is checked for all those rows before
// anything changes.
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableGeometry.h"
#include "document/tables/TableRow.h"
#include "editing/EditPrimitives.h"
#include "editing/tables/TableConversion.h"
#include "editing/tables/TableEditSupport.h"
#include "editing/tables/TableRowFormats.h"
#include "editing/tables/TableStructure.h"
#include "foundation/interaction/AskUser.h"

using namespace tables;

namespace {

// The index at which a row with a boundary near x takes new cells; -1 without one.
int32_t IndexAfterBoundary(const TTableRow& row, int32_t x) {
    // The result may equal the cell count, meaning the new cells go after the last one. With edges
    // at 0, 1000 and 2000, an x of 1000 gives 1 and an x of 2000 gives 2.
    if (TwipsNearlyEqual(row.LeftOffset, x)) return 0;
    const int32_t k = CellWithRightNear(row, x);
    return k >= 0 ? k + 1 : -1;
}

// True when each range starts exactly at a cell's start and ends in the last paragraph of a cell.
// The end may stop one character short of the cell's end, so a selection with or without the final
// character counts as whole.
bool WholeCells(const TDoc& doc, const TCompoundFragment& list) {
    TDocRangeRec cell;
    for (int i = 0; i < list.GetCount(); ++i) {
        const TDocRangeRec& r = *list.GetRange(i);
        doc.GetCellRange(r.StartPos.ParIndex, cell);
        if (CompareDocPos(r.StartPos, cell.StartPos) != 0) return false;
        doc.GetCellRange(r.EndPos.ParIndex, cell);
        if (r.EndPos.ParIndex != cell.EndPos.ParIndex || r.EndPos.CharIndex < cell.EndPos.CharIndex - 1) return false;
    }
    return true;
}

// The cell strictly containing x grows by w and the cells after it move along; a row starting right of x moves
// whole. False when the row lies left of x.
bool WidenAcross(TTableRowImage& image, int32_t x, int32_t w) {
    if (image.LeftOffset > x + 3) {
        image.LeftOffset += w;
        for (int32_t k = 0; k < image.CellCount; ++k) image.Cells[k].RightX += w;
        return true;
    }
    bool widened = false;
    for (int32_t k = 0; k < image.CellCount; ++k) {
        // Once the spanning cell is found the flag stays set, so that cell and all later ones move
        // by w. With edges at 0, 1000 and 3000, x 2000 and w 500, the edge at 1000 stays and the
        // one at 3000 goes to 3500. The margin of 3 keeps a cell that merely touches x from being
        // widened.
        if (!widened && ImageCellLeft(image, k) < x - 3 && image.Cells[k].RightX > x + 3) widened = true;
        if (widened) image.Cells[k].RightX += w;
    }
    return widened;
}

}  // namespace

// Passing ranges limits the insertion to the row of the first range. With checkOnly set,
// everything up to the cell limit is worked out, but nothing changes and no message appears;
// InsertCells uses this as a trial run over several rows before the real calls.
bool InsertColumns(TDoc& doc, bool left, const TCompoundFragment* ranges, bool checkOnly) {
    TPooledFragment target;
    if (ranges) {
        target->Assign(*ranges);
    } else if (doc.HasSelection()) {
        std::unique_ptr<TCompoundFragment, TFragmentReleaser> split(doc.SplitFragmentAtRows(*doc.Selection));
        target->Assign(*split);
        // With an empty split, the target shrinks to the start of the paragraph where the
        // selection begins, so one column is inserted at that cell.
        if (IsFragmentEmpty(split.get()))
            target->SetSingleRange(doc.Selection->GetRange(0)->StartPos.ParIndex, 0,
                                   doc.Selection->GetRange(0)->StartPos.ParIndex, 0);
    } else {
        TDocRangeRec cell;
        const int32_t p = std::clamp(doc.CaretPos.ParIndex, 0, doc.GetParCount() - 1);
        doc.GetCellRange(p, cell);
        target->SetSingleRange(cell.StartPos.ParIndex, cell.StartPos.CharIndex, cell.EndPos.ParIndex,
                               cell.EndPos.CharIndex);
    }
    if (target->GetCount() == 0) return false;
    const int32_t anchor = target->GetRange(0)->StartPos.ParIndex;
    if (anchor < 0 || anchor >= doc.GetParCount() || !doc.GetPar(anchor)->Format.InTable) return false;
    const bool rowEnd = doc.IsRowEndPar(anchor);
    std::vector<TRowPars> rows = RowSpans(doc, anchor);
    const int32_t r0 = RowIndexOfPar(rows, anchor);
    if (r0 < 0) return false;
    const int32_t tablePar = rows.front().First;
    const TTableRow& row0 = *rows[static_cast<size_t>(r0)].Row;

    // These defaults hold for a target on the row end paragraph: one new cell is appended to each
    // row, and x plays no part in choosing the index.
    int32_t n = 1, x = 0;
    if (!rowEnd) {
        TPooledFragment cells;
        cells->Assign(*target);
        doc.ExpandToCells(*cells);
        int32_t first = -1, last = -1, inRow = 0;
        for (int i = 0; i < cells->GetCount(); ++i) {
            const int32_t p = cells->GetRange(i)->StartPos.ParIndex;
            // Only the cells in the anchor's row are counted. Two cells selected across three rows
            // therefore give n = 2, not 6.
            if (RowIndexOfPar(rows, p) != r0 || doc.IsRowEndPar(p)) continue;
            const int32_t k = doc.GetCellIndex(p);
            first = first < 0 ? k : std::min(first, k);
            last = std::max(last, k);
            ++inRow;
        }
        if (first < 0 || last >= row0.GetCellCount()) return false;
        // Selecting text inside cells asks for one column however many cells it touches; only
        // whole cells ask for as many columns as were selected.
        if (WholeCells(doc, *target)) n = inRow;
        // The outer edge of the selected cells becomes the reference x, so other rows are matched
        // by position and may hold a different number of cells before it.
        x = left ? CellLeft(row0, first) : row0.Cells[static_cast<size_t>(last)].RightX;
    }
    // Only the given row takes cells when the cells of one row are inserted.
    auto takes = [&](size_t r) -> int32_t {
        if (ranges && static_cast<int32_t>(r) != r0) return -1;
        const TTableRow& row = *rows[r].Row;
        return rowEnd ? row.GetCellCount() : IndexAfterBoundary(row, x);
    };
    // New cells are as wide as the narrowest neighbour among the rows taking them: the cell to the
    // right of the boundary when inserting left, the one before it otherwise. Neighbours of 1000
    // and 800 give 800. A left insertion at a row's right end has no such neighbour and is passed
    // over.
    int32_t w = 0x7FFFFFFF;
    for (size_t r = 0; r < rows.size(); ++r) {
        const TTableRow& row = *rows[r].Row;
        const int32_t at = takes(r);
        if (at < 0) continue;
        const int32_t side = rowEnd || !left ? at - 1 : at;
        if (side >= 0 && side < row.GetCellCount()) w = std::min(w, CellWidth(row, side));
    }
    if (w == 0x7FFFFFFF) w = row0.GetCellCount() > 0 ? CellWidth(row0, row0.GetCellCount() - 1) : 1440;
    w = std::max(w, 0);
    // All n new cells count against the limit of 63, so a row of 62 takes one more but not two.
    // Rows that take no cells are not tested.
    for (size_t r = 0; r < rows.size(); ++r)
        if (takes(r) >= 0 && rows[r].Row->GetCellCount() + n > kMaxTableCells) {
            if (!checkOnly) MsgBoxInfo(kTooManyColumnsMessage);
            return false;
        }
    if (checkOnly) return true;

    {
        // Until the images are applied, a row's paragraphs and its record disagree about the
        // number of cells, so normalization is held back for the whole block.
        TStateFlagScope waits(doc, sfTableNormalizeWaits, true);
        std::vector<TTableRow*> changed;
        std::vector<TTableRowImage> images;
        // Rows are handled from the bottom up. Inserting paragraphs renumbers everything below, so
        // the spans gathered for rows higher up still hold when their turn comes.
        for (size_t r = rows.size(); r-- > 0;) {
            const int32_t at = takes(r);
            TTableRow* row = rows[r].Row;
            TTableRowImage image = row->GetImage();
            if (at < 0) {
                // The table stays square: a row without the boundary widens the cell spanning x, or moves along
                // when it starts right of x.
                if (ranges || !WidenAcross(image, x, n * w)) continue;
                changed.push_back(row);
                images.push_back(image);
                continue;
            }
            const int32_t count = image.CellCount;
            // The neighbouring cell lends its record and formats: the one right of the boundary
            // for a left insertion, the one before it otherwise. At the row's end, where nothing
            // lies to the right, the last cell is used.
            int32_t tmpl = rowEnd ? count - 1 : left ? (at < count ? at : at - 1) : (at > 0 ? at - 1 : at);
            tmpl = std::clamp(tmpl, 0, std::max(count - 1, 0));
            const std::vector<TCellSpan> cells = CellSpans(doc, rows[r]);
            // The same index is used for the cell's text and its record, so a row where the two
            // counts differ is skipped.
            if (static_cast<int32_t>(cells.size()) != count || count == 0) continue;
            // Formats are read before the insertion, which may renumber this paragraph. They come
            // from the end of the template cell, its last character and last paragraph.
            const int32_t formatPar = cells[static_cast<size_t>(tmpl)].Last;
            TCharFormatRec charFormat;
            doc.GetCharFormatInPar(formatPar, std::max(0, doc.GetPar(formatPar)->GetCharCount() - 1), charFormat);
            const TParFormatRec parFormat = doc.GetPar(formatPar)->Format;
            const int32_t insertAt = at < count ? cells[static_cast<size_t>(at)].First : rows[r].RowEnd;
            InsertEmptyCells(doc, insertAt, n, charFormat, parFormat);
            // Old cells from this index on move by the full n * w and keep their widths, then the
            // new ones fill the gap. With edges 1000 and 2000, at 1, n 2 and w 500, the old cell
            // ends at 3000 and the new ones at 1500 and 2000.
            const int32_t base = ImageCellLeft(image, at);
            for (int32_t k = at; k < count; ++k) image.Cells[k].RightX += n * w;
            InsertImageCells(image, at, n, image.Cells[tmpl]);
            for (int32_t j = 0; j < n; ++j) image.Cells[at + j].RightX = base + (j + 1) * w;
            changed.push_back(row);
            images.push_back(image);
        }
        ApplyRowImages(doc, tablePar, changed, images);
    }
    // This has to follow the block above, once the hold is lifted and records match the text
    // again.
    NormalizeTableAt(doc, tablePar);
    doc.GetPostActions().Selection->Clear();
    return true;
}

namespace {

// Shifting down: the text and record of every cell of the column from the selected ones down move down one cell
// per selected cell above them; the column's chain must be plain cells with the same boundaries in every row,
// else that column is left alone.
struct TColumnShift {
    // A column is known by its two edges, since the same column can have a different cell index in
    // each row.
    int32_t Left = 0, Right = 0;
    std::vector<int32_t> Rows;  // selected rows, ascending
};

// Both edges must agree, so a cell that only shares its left side with the column, such as a wider
// one, does not match.
int32_t MatchingCell(const TTableRow& row, int32_t left, int32_t right) {
    for (int32_t k = 0; k < row.GetCellCount(); ++k)
        if (TwipsNearlyEqual(CellLeft(row, k), left) &&
            TwipsNearlyEqual(row.Cells[static_cast<size_t>(k)].RightX, right))
            return k;
    return -1;
}

bool PlainChain(const std::vector<TRowPars>& rows, int32_t from, int32_t left, int32_t right) {
    // The check runs from the topmost selected row to the table's last row, because every cell on
    // that way gives or receives content. Rows above take no part and may be irregular.
    for (size_t r = static_cast<size_t>(from); r < rows.size(); ++r) {
        const int32_t k = MatchingCell(*rows[r].Row, left, right);
        if (k < 0) return false;
        const TTableCell& cell = rows[r].Row->Cells[static_cast<size_t>(k)];
        if (cell.Merged || cell.MergeFirst) return false;
    }
    return true;
}

void ShiftCellsDown(TDoc& doc, const TCompoundFragment& target) {
    const int32_t anchor = target.GetRange(0)->StartPos.ParIndex;
    std::vector<TRowPars> rows = RowSpans(doc, anchor);
    if (rows.empty()) return;
    const int32_t tablePar = rows.front().First;
    TPooledFragment cells;
    cells->Assign(target);
    doc.ExpandToCells(*cells);
    std::vector<TColumnShift> columns;
    std::vector<int32_t> targetRows;
    for (int i = 0; i < cells->GetCount(); ++i) {
        const int32_t p = cells->GetRange(i)->StartPos.ParIndex;
        const int32_t r = RowIndexOfPar(rows, p);
        if (r < 0 || doc.IsRowEndPar(p)) continue;
        const TTableRow& row = *rows[static_cast<size_t>(r)].Row;
        const int32_t k = doc.GetCellIndex(p);
        if (k >= row.GetCellCount() || IsCovered(row.Cells[static_cast<size_t>(k)])) continue;
        // Distinct rows are counted over all columns, because this number decides how many rows
        // are added at the bottom. Two selected cells in one row need only one new row.
        if (std::find(targetRows.begin(), targetRows.end(), r) == targetRows.end()) targetRows.push_back(r);
        const int32_t left = CellLeft(row, k), right = row.Cells[static_cast<size_t>(k)].RightX;
        TColumnShift* column = nullptr;
        // Cells with near edges fall into one entry even when their indexes differ. The pointer is
        // used within this pass only, as a later push_back can move the entries.
        for (TColumnShift& c : columns)
            if (TwipsNearlyEqual(c.Left, left) && TwipsNearlyEqual(c.Right, right)) column = &c;
        if (!column) {
            columns.push_back({left, right, {}});
            column = &columns.back();
        }
        if (std::find(column->Rows.begin(), column->Rows.end(), r) == column->Rows.end()) column->Rows.push_back(r);
    }
    std::vector<TColumnShift> plain;
    for (TColumnShift& c : columns) {
        // PlainChain starts at the first entry and a binary search follows later, so both rely on
        // this order.
        std::sort(c.Rows.begin(), c.Rows.end());
        if (PlainChain(rows, c.Rows.front(), c.Left, c.Right)) plain.push_back(c);
    }
    // Nothing has been changed so far, so a selection without a usable column leaves the table
    // untouched.
    if (plain.empty()) return;
    std::vector<std::pair<TTableRow*, int32_t>> emptied;
    {
        TStateFlagScope waits(doc, sfTableNormalizeWaits, true);
        TStateFlagScope cellEnds(doc, sfCellEndDeletion, true);
        const int32_t added = static_cast<int32_t>(targetRows.size());
        const int32_t original = static_cast<int32_t>(rows.size());
        TDoc::TTableInsertMarker& marker = doc.TableInsertMarker;
        // The document's marker is borrowed to append rows: with no next row, each call copies the
        // last original row to the table's end. The copies have its boundaries, so the column
        // continues into them.
        marker.Kind = 1;
        marker.TablePar = tablePar;
        marker.SourceRow = rows.back().Row;
        marker.NextRow = nullptr;
        for (int32_t i = 0; i < added; ++i) InsertAtTableMarker(doc);
        // The insertions made the old spans stale. From here rows includes the added ones, while
        // original still tells where they begin.
        rows = RowSpans(doc, tablePar);

        std::map<TTableRow*, TTableRowImage> images;
        for (const TColumnShift& column : plain) {
            const int32_t top = column.Rows.front();
            std::vector<std::pair<TTableRow*, int32_t>> chain;
            for (size_t r = static_cast<size_t>(top); r < rows.size(); ++r) {
                const int32_t k = MatchingCell(*rows[r].Row, column.Left, column.Right);
                if (k < 0) break;
                chain.push_back({rows[r].Row, k});
            }
            // out[k]: the chain position whose content ends at position k, -1 for a new empty cell.
            std::vector<int32_t> out;
            // An empty position goes in before each selected cell. In a table of 4 rows with rows
            // 1 and 3 selected, top is 1, two rows are added and the chain covers rows 1 to 5; out
            // becomes -1, 0, 1, -1, 2, so the content of row 3 ends in row 5.
            for (int32_t j = 0; j + top < original && j < static_cast<int32_t>(chain.size()); ++j) {
                if (std::binary_search(column.Rows.begin(), column.Rows.end(), top + j)) out.push_back(-1);
                out.push_back(j);
            }
            // Cutting to the chain's length makes every index used below point at a real cell. A
            // column with fewer selected cells than targetRows gives a shorter list, and its
            // remaining cells in the added rows are left alone.
            out.resize(std::min(out.size(), chain.size()), -1);
            std::vector<TTableCellImage> records;
            for (const auto& [row, k] : chain) records.push_back(row->GetImage().Cells[k]);
            // Content moves only to the same or a later position, so working from the end frees
            // each cell before something is put in it. In the example above, position 2 sends its
            // text to 4 before it receives that of position 1.
            for (int32_t k = static_cast<int32_t>(out.size()) - 1; k >= 0; --k) {
                const int32_t j = out[static_cast<size_t>(k)];
                // All columns share one image per row. try_emplace keeps an image that is already
                // there, so a second column adds to the first one's changes.
                auto& image = images
                                  .try_emplace(chain[static_cast<size_t>(k)].first,
                                               chain[static_cast<size_t>(k)].first->GetImage())
                                  .first->second;
                TTableCellImage& cell = image.Cells[chain[static_cast<size_t>(k)].second];
                // This cell keeps its own record and is remembered for the selection made at the
                // end.
                if (j < 0) {
                    emptied.push_back(chain[static_cast<size_t>(k)]);
                    continue;
                }
                if (j == k) continue;
                // The moved record brings its look but not its place: the receiving cell keeps its
                // own right edge, so the column stays straight. Merge marks are cleared because
                // the chain holds plain cells only.
                const int32_t right = cell.RightX;
                cell = records[static_cast<size_t>(j)];
                cell.RightX = right;
                cell.MergeFirst = cell.Merged = 0;
                const TCellSpan from =
                    CellAt(doc, chain[static_cast<size_t>(j)].first, tablePar, chain[static_cast<size_t>(j)].second);
                const TCellSpan to =
                    CellAt(doc, chain[static_cast<size_t>(k)].first, tablePar, chain[static_cast<size_t>(k)].second);
                // Empty text needs no move, and the trade relies on an empty cell at the receiving
                // end.
                if (IsEmptyCell(doc, from) || !IsEmptyCell(doc, to)) continue;
                TradeWithEmptyCell(doc, from, to.First);
            }
        }
        std::vector<TTableRow*> changed;
        std::vector<TTableRowImage> list;
        for (auto& [row, image] : images) {
            changed.push_back(row);
            list.push_back(image);
        }
        ApplyRowImages(doc, tablePar, changed, list);
    }
    NormalizeTableAt(doc, tablePar);
    TPostActions& post = doc.GetPostActions();
    post.Selection->SetCount(0);
    for (const auto& [row, k] : emptied) {
        // Normalization may have dropped the row, and paragraph numbers have changed, so each cell
        // is looked up again through its row.
        if (RowIndexOf(RowSpans(doc, tablePar), row) < 0) continue;
        const TCellSpan cell = CellAt(doc, row, tablePar, k);
        if (doc.IsRowEndPar(cell.First)) continue;
        TDocRangeRec range;
        SetDocRange(cell.First, 0, cell.Last, doc.GetPar(cell.Last)->GetCharCount(), range);
        post.Selection->Add(range);
    }
    // Cells were recorded column by column and from the bottom up, so the ranges need sorting.
    if (post.Selection->GetCount() == 0)
        post.Selection->Clear();
    else
        post.Selection->SortAndMerge();
}

}  // namespace

void InsertCells(TDoc& doc, bool shiftDown) {
    TPooledFragment target;
    if (doc.HasSelection()) {
        std::unique_ptr<TCompoundFragment, TFragmentReleaser> split(doc.SplitFragmentAtRows(*doc.Selection));
        target->Assign(IsFragmentEmpty(split.get()) ? *doc.Selection : *split);
    } else {
        TDocRangeRec cell;
        const int32_t p = std::clamp(doc.CaretPos.ParIndex, 0, doc.GetParCount() - 1);
        doc.GetCellRange(p, cell);
        target->SetSingleRange(cell.StartPos.ParIndex, cell.StartPos.CharIndex, cell.EndPos.ParIndex,
                               cell.EndPos.CharIndex);
    }
    if (target->GetCount() == 0) return;
    const int32_t anchor = target->GetRange(0)->StartPos.ParIndex;
    if (anchor < 0 || anchor >= doc.GetParCount() || !doc.GetPar(anchor)->Format.InTable) return;
    // The row end paragraph is not a cell that could move down, so a caret there takes the path to
    // the right even when shiftDown is set.
    const bool caretOnRowEnd = !doc.HasSelection() && doc.IsRowEndPar(anchor);
    if (shiftDown && !caretOnRowEnd) {
        ShiftCellsDown(doc, *target);
        return;
    }
    const std::vector<TRowPars> rows = RowSpans(doc, anchor);
    const int32_t tablePar = rows.empty() ? anchor : rows.front().First;
    // The map orders the groups by row, which the backward loop further down depends on. Ranges in
    // none of the table's rows are dropped.
    std::map<int32_t, std::vector<TDocRangeRec>> groups;
    for (int i = 0; i < target->GetCount(); ++i) {
        const TDocRangeRec& r = *target->GetRange(i);
        const int32_t row = RowIndexOfPar(rows, r.StartPos.ParIndex);
        if (row >= 0) groups[row].push_back(r);
    }
    std::vector<TCompoundFragment*> lists;
    for (auto& [row, list] : groups) {
        TCompoundFragment* fragment = AcquireFragment();
        fragment->SetCount(0);
        for (const TDocRangeRec& r : list) fragment->Add(r);
        lists.push_back(fragment);
    }
    bool fits = true;
    // Every row is tried before any is changed, so either all rows get their cells or none does.
    for (TCompoundFragment* list : lists) fits = fits && InsertColumns(doc, true, list, true);
    if (!fits) {
        MsgBoxInfo(kTooManyColumnsMessage);
    } else {
        TStateFlagScope waits(doc, sfTableNormalizeWaits, true);
        // The lists hold paragraph numbers taken before any insertion. Starting with the lowest
        // row keeps those of the rows above correct.
        for (size_t i = lists.size(); i-- > 0;) InsertColumns(doc, true, lists[i], false);
    }
    // The fragments are released on both paths, whether or not the cells fitted.
    for (TCompoundFragment* list : lists) ReleaseFragment(list);
    if (fits) NormalizeTableAt(doc, tablePar);
}
