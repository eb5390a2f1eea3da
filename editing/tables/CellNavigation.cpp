// Tab and Shift+Tab in a table: the next or previous cell is selected, covered cells give way to their merge
// start, and Tab in the table's last cell appends a row.
//
// The merge-jump memory lets Tab continue in the row of a covered cell after it jumped up to the merge start.
// A covered cell whose merge start cannot be found (a damaged table from a file) leads the walk back to a covered
// cell for ever, so the restarts are bounded by the table's cell count.
#include <algorithm>
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/services/ModelLayoutServices.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "editing/EditPrimitives.h"
#include "editing/tables/TableEditSupport.h"
#include "editing/tables/TableStructure.h"
#include "foundation/runtime/Memory.h"

using namespace tables;

namespace {

int32_t TableCellCount(const std::vector<TRowPars>& rows) {
    int32_t n = 0;
    for (const TRowPars& r : rows) n += r.Row->GetCellCount() + 1;
    return n;
}

// An empty cell gets the caret at its start; otherwise its text up to the cell mark is selected, the caret at
// the selection's start.
void SelectCell(TDoc& doc, int32_t parIndex) {
    TDocRangeRec cell;
    doc.GetCellRange(parIndex, cell);
    TStateFlagScope held(doc, sfNoSelectionRepaint, true);
    const int32_t first = cell.StartPos.ParIndex, last = cell.EndPos.ParIndex;
    const int32_t lastChar = std::max(0, doc.GetPar(last)->GetCharCount() - 1);
    if (first == last && lastChar == 0)
        doc.ClearSelection();
    else
        doc.Select(last, lastChar, first, 0);
    SetDocPos(first, 0, doc.CaretPos);
    doc.CaretPos.LineIndex = kLineToLookUp;
    if (!doc.GetStateFlag(sfHasWindow)) return;
    doc.ScrollCaretIntoView(4);
    if (const auto paint = Answers<TModelLayoutServices>().paint) paint(doc, nullptr);
}

// Tab in the table's last cell: a copy of the row without merges, each cell one empty paragraph in the formats
// of the caret's cell, goes after the table.
void AppendRow(TDoc& doc, const TRowPars& row, int32_t parIndex) {
    int32_t formatPar = parIndex;
    if (doc.IsRowEndPar(parIndex) && parIndex > row.First) formatPar = parIndex - 1;
    TDocRangeRec cell;
    doc.GetCellRange(formatPar, cell);
    TCharFormatRec charFormat;
    TParFormatRec parFormat;
    FormatsAt(doc, cell.StartPos.ParIndex, charFormat, parFormat);
    TCharFormatRec endChar;
    TParFormatRec endPar;
    FormatsAt(doc, row.RowEnd, endChar, endPar);

    auto* added = new TTableRow;
    TTableRowImage image = row.Row->GetImage();
    for (int32_t k = 0; k < image.CellCount; ++k) image.Cells[k].MergeFirst = image.Cells[k].Merged = 0;
    added->SetImage(image);
    TMemory fragment;
    for (int32_t k = 0; k < added->GetCellCount(); ++k) AppendEmptyCell(fragment, charFormat, parFormat);
    AppendRowEnd(fragment, *added, endChar, endPar);
    TDocPosRec at{};
    SetDocPos(row.RowEnd + 1, 0, at);
    doc.InsertContent(fragment, at, added->GetCellCount() + 1, doc.GetStoryOfPar(row.RowEnd), ifFormatted);
    TPostActions& post = doc.GetPostActions();
    post.Selection->Clear();
    SetDocPos(row.RowEnd + 1, 0, post.CaretPos);
}

// The first paragraph of the cell after (step 1) or before (step -1) the paragraph's, over row ends; -1 past the
// table's edge.
int32_t NeighbourCell(const TDoc& doc, const std::vector<TRowPars>& rows, int32_t parIndex, int step) {
    const int32_t r = RowIndexOfPar(rows, parIndex);
    if (r < 0) return -1;
    const std::vector<TCellSpan> cells = CellSpans(doc, rows[static_cast<size_t>(r)]);
    int32_t k = static_cast<int32_t>(cells.size());  // the row end
    for (size_t i = 0; i < cells.size(); ++i)
        if (parIndex >= cells[i].First && parIndex <= cells[i].Last) k = static_cast<int32_t>(i);
    int32_t target = k + step;
    if (target >= 0 && target < static_cast<int32_t>(cells.size())) return cells[static_cast<size_t>(target)].First;
    const int32_t next = r + step;
    if (next < 0 || next >= static_cast<int32_t>(rows.size())) return -1;
    const std::vector<TCellSpan> other = CellSpans(doc, rows[static_cast<size_t>(next)]);
    if (other.empty()) return -1;
    return step > 0 ? other.front().First : other.back().First;
}

void GoToCell(TDoc& doc, int32_t parIndex, int step) {
    if (parIndex < 0 || parIndex >= doc.GetParCount() || !doc.GetPar(parIndex)->Format.InTable) return;
    const std::vector<TRowPars> rows = RowSpans(doc, parIndex);
    if (rows.empty()) return;
    const int32_t bound = TableCellCount(rows);
    int32_t from = parIndex;
    for (int32_t restarts = 0;; ++restarts) {
        TDocRangeRec cell;
        doc.GetCellRange(from, cell);
        if (doc.MergeJumpStart >= 0 && cell.StartPos.ParIndex == doc.MergeJumpStart && doc.MergeJumpCovered >= 0 &&
            doc.MergeJumpCovered < doc.GetParCount() && RowIndexOfPar(rows, doc.MergeJumpCovered) >= 0)
            from = doc.MergeJumpCovered;
        const int32_t r = RowIndexOfPar(rows, from);
        if (step > 0 && r == static_cast<int32_t>(rows.size()) - 1) {
            const std::vector<TCellSpan> cells = CellSpans(doc, rows.back());
            if (cells.empty() || from >= cells.back().First) {
                AppendRow(doc, rows.back(), from);
                return;
            }
        }
        int32_t target = NeighbourCell(doc, rows, from, step);
        if (target < 0) return;  // the table's first cell going back
        if (doc.IsParInMergedCell(target)) {
            doc.MergeJumpCovered = target;
            target = doc.GetMergeStartPar(target);
            doc.MergeJumpStart = target;
        }
        if (!doc.IsParInMergedCell(target) || restarts >= bound) {
            SelectCell(doc, target);
            return;
        }
        from = target;
    }
}

}  // namespace

void GoToNextCell(TDoc& doc, int32_t parIndex) {
    GoToCell(doc, parIndex, 1);
}

void GoToPrevCell(TDoc& doc, int32_t parIndex) {
    GoToCell(doc, parIndex, -1);
}
