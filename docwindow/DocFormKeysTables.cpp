// Keys in tables: Enter at a row's end adds a row, Tab and Shift+Tab go from cell to cell, and Shift with the
// arrows grows or shrinks a block of whole cells one cell or one row at a time.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "docwindow/DocForm.h"
#include "docwindow/DocFormKeysInternal.h"
#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "editing/EditOperationArgs.h"
#include "editing/tables/TableStructure.h"
#include "foundation/List.h"

using namespace keys_internal;

namespace {

// The paragraph the cell keys start from: a selected cell's first paragraph, else the caret's.
int32_t CellKeyPar(TDoc& doc) {
    return doc.HasSelection() ? doc.Selection->GetRange(0)->StartPos.ParIndex : doc.CaretPos.ParIndex;
}

struct TRowCell {
    int32_t firstPar, left, right;
};

// The cells of the paragraph's row, left to right, with their x spans (twips).
std::vector<TRowCell> RowCells(TDoc& doc, int32_t par) {
    std::vector<TRowCell> cells;
    TDocRangeRec row{};
    doc.GetRowRange(par, row);
    for (int32_t k = 0; k < 64; ++k) {
        TDocRangeRec cell{};
        doc.GetCellRangeFrom(row.StartPos.ParIndex, k, cell);
        const int32_t first = cell.StartPos.ParIndex;
        if (first < row.StartPos.ParIndex || first > row.EndPos.ParIndex || doc.IsRowEndPar(first)) break;
        if (!cells.empty() && first <= cells.back().firstPar) break;
        TRowCell c{first, 0, 0};
        doc.GetCellXRange(first, c.left, c.right);
        if (c.left == kCellXNone) break;
        cells.push_back(c);
    }
    return cells;
}

int ColumnOfPar(const std::vector<TRowCell>& cells, TDoc& doc, int32_t par) {
    int32_t left = 0, right = 0;
    doc.GetCellXRange(par, left, right);
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].left < right && left < cells[i].right) return static_cast<int>(i);
    return -1;
}

// The block of whole cells around the anchor: its rows and its columns (cells of the anchor's row).
struct TCellBlockBounds {
    TDocRangeRec table{};
    int32_t rowCount = 0;
    int32_t anchorRow = 0, firstRow = 0, lastRow = 0;
    int anchorColumn = 0, firstColumn = 0, lastColumn = 0;
    std::vector<TRowCell> cells;  // of the anchor's row
};

bool CellBlockBounds(TDoc& doc, TCellBlockBounds& b) {
    const int32_t anchor = doc.SelAnchor.ParIndex;
    if (!InTablePar(doc, anchor)) return false;
    TList rows;
    doc.GetTableRows(anchor, rows, b.table);
    b.rowCount = rows.Count();
    b.cells = RowCells(doc, anchor);
    if (b.cells.empty() || b.rowCount == 0) return false;
    b.anchorRow = doc.GetRowNumber(anchor);
    b.anchorColumn = ColumnOfPar(b.cells, doc, anchor);
    if (b.anchorColumn < 0) return false;
    // Rows from the ranges; columns from the x spans of the ranges' cells measured against the anchor's row.
    b.firstRow = b.lastRow = b.anchorRow;
    int32_t left = b.cells[static_cast<size_t>(b.anchorColumn)].left;
    int32_t right = b.cells[static_cast<size_t>(b.anchorColumn)].right;
    const TCompoundFragment& sel = *doc.Selection;
    for (int i = 0; i < sel.GetCount(); ++i) {
        const TDocRangeRec& range = *sel.GetRange(i);
        // Neighbouring cells of a row run together into one range: every paragraph of it counts.
        const int32_t last = range.EndPos.CharIndex == 0 ? range.EndPos.ParIndex - 1 : range.EndPos.ParIndex;
        for (int32_t par = range.StartPos.ParIndex; par <= last; ++par) {
            if (!InTablePar(doc, par) || doc.IsRowEndPar(par)) continue;
            const int32_t row = doc.GetRowNumber(par);
            b.firstRow = std::min(b.firstRow, row);
            b.lastRow = std::max(b.lastRow, row);
            int32_t l = 0, r = 0;
            doc.GetCellXRange(par, l, r);
            if (l == kCellXNone) continue;
            left = std::min(left, l);
            right = std::max(right, r);
        }
    }
    b.firstColumn = b.lastColumn = b.anchorColumn;
    for (size_t i = 0; i < b.cells.size(); ++i) {
        if (b.cells[i].right > left && b.cells[i].left < right) {
            b.firstColumn = std::min(b.firstColumn, static_cast<int>(i));
            b.lastColumn = std::max(b.lastColumn, static_cast<int>(i));
        }
    }
    return true;
}

// The block of those cells becomes the selection; the caret goes to its corner away from the anchor.
void SelectCellBlock(TDocForm& form, const TCellBlockBounds& b, bool caretAtEnd) {
    TDoc& doc = *form.Doc;
    const int32_t left = b.cells[static_cast<size_t>(b.firstColumn)].left + 1;
    const int32_t right = b.cells[static_cast<size_t>(b.lastColumn)].right - 1;
    TCompoundFragment* block = doc.GetCellBlock(b.table, b.firstRow, b.lastRow, left, std::max(right, left));
    if (!block || IsFragmentEmpty(block)) {
        ReleaseFragment(block);
        return;
    }
    TPooledFragment old;
    old->Assign(*doc.Selection);
    ReleaseFragment(doc.Selection);
    doc.Selection = block;
    doc.SelectionChanged();
    TDocRangeRec span{}, oldSpan{};
    block->GetSpan(span);
    old->GetSpan(oldSpan);
    if (CompareDocPos(oldSpan.StartPos, span.StartPos) < 0) span.StartPos = oldSpan.StartPos;
    if (CompareDocPos(oldSpan.EndPos, span.EndPos) > 0) span.EndPos = oldSpan.EndPos;
    doc.RepaintRanges(&span, nullptr);
    const TDocPosRec corner = caretAtEnd ? block->GetRange(block->GetCount() - 1)->EndPos : block->GetRange(0)->StartPos;
    doc.MoveCaretWithKey(corner, mmKeepSelection, 0);
}

// Leaving the block past the table's first or last row: the selection extends as text to the paragraph before
// or after the table, at the goal x.
void LeaveTable(TDocForm& form, const TCellBlockBounds& b, bool up) {
    TDoc& doc = *form.Doc;
    const int32_t par = up ? b.table.StartPos.ParIndex - 1
                           : (b.table.EndPos.CharIndex == 0 ? b.table.EndPos.ParIndex : b.table.EndPos.ParIndex + 1);
    const TStory story = doc.GetStoryOfPar(doc.SelAnchor.ParIndex);
    if (par < doc.GetStoryFirstPar(story) || par > doc.GetStoryLastPar(story)) return;
    RememberGoalX(form, doc.CaretPos);
    TDocPosRec target = Pos(par, up ? std::max(doc.GetParLength(par) - 1, 0) : 0, up ? kLastLine : 0);
    if (TLine* line = CaretLine(doc, target)) target = Pos(par, CharAtGoalX(form, *line, false), line->Index);
    doc.MoveCaretWithKey(target, mmExtend, up ? VK_UP : VK_DOWN);
}

}  // namespace

void SelectPreviousCell(TDoc& doc) {
    const int32_t par = CellKeyPar(doc);
    if (!InTablePar(doc, par)) return;
    GoToPrevCell(doc, par);
}

namespace keys_internal {

bool EnterAtRowEnd(TDocForm& form) {
    TDoc& doc = *form.Doc;
    const int32_t par = doc.CaretPos.ParIndex;
    if (doc.HasSelection() || !InTablePar(doc, par) || !doc.IsRowEndPar(par)) return false;
    RunOperation(doc, TInsertRowsBelowArgs{});
    return true;
}

bool TabInTable(TDocForm& form, bool back) {
    TDoc& doc = *form.Doc;
    int32_t par = CellKeyPar(doc);
    if (!InTablePar(doc, par)) return false;
    if (back) {
        SelectPreviousCell(doc);
    } else {
        RunOperation(doc, TNextCellArgs{.par = par});
    }
    return true;
}

bool InCellBlockMode(TDoc& doc) {
    return doc.Selection && doc.HasSelection() && doc.IsTableCellSelection(*doc.Selection) &&
           DocPosInFragmentInclusive(doc.SelAnchor, *doc.Selection);
}

bool CellBlockKey(TDocForm& form, uint32_t key) {
    TDoc& doc = *form.Doc;
    TCellBlockBounds b;
    if (!CellBlockBounds(doc, b)) return false;
    const bool singleCell = b.firstRow == b.lastRow && b.firstColumn == b.lastColumn;
    const int lastColumn = static_cast<int>(b.cells.size()) - 1;
    bool caretAtEnd = true;
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT: {
        if (singleCell) return false;  // one cell: the keys extend as text within it
        const bool right = key == VK_RIGHT;
        // The edge away from the anchor's column moves; with the block one column wide, the key's side.
        const bool movingRight = b.lastColumn > b.anchorColumn || (b.firstColumn == b.lastColumn && right);
        if (movingRight) b.lastColumn = std::clamp(b.lastColumn + (right ? 1 : -1), b.anchorColumn, lastColumn);
        else b.firstColumn = std::clamp(b.firstColumn + (right ? 1 : -1), 0, b.anchorColumn);
        caretAtEnd = movingRight;
        break;
    }
    case VK_UP:
    case VK_DOWN: {
        const bool down = key == VK_DOWN;
        const bool movingDown = b.lastRow > b.anchorRow || (b.firstRow == b.lastRow && down);
        if (movingDown) {
            if (down && b.lastRow + 1 >= b.rowCount) {
                LeaveTable(form, b, false);
                return true;
            }
            b.lastRow = std::max(b.lastRow + (down ? 1 : -1), b.anchorRow);
        } else {
            if (!down && b.firstRow == 0) {
                LeaveTable(form, b, true);
                return true;
            }
            b.firstRow = std::min(b.firstRow + (down ? 1 : -1), b.anchorRow);
        }
        caretAtEnd = movingDown;
        break;
    }
    default: return false;
    }
    SelectCellBlock(form, b, caretAtEnd);
    return true;
}

}  // namespace keys_internal
