// Splitting cells into rows and columns. Rows first: a cell that a vertical merge stretches over enough rows
// hands its rows out as parts; otherwise rows are added below and the other columns stretch over them. Then each
// part, with the covered cells of its own merge, is cut into columns. The cell's paragraphs are shared out in
// order over the parts, the first parts taking the remainder.
//
// Every row keeps at most 63 cells: the split is refused before any change when some row would pass that.
#include <algorithm>
#include <cmath>
#include <cstdlib>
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
#include "editing/tables/TableStructure.h"
#include "foundation/interaction/AskUser.h"
#include "foundation/runtime/Memory.h"

using namespace tables;

int32_t CellPartSize(int32_t part, int32_t count, int32_t parts) {
    if (parts <= 0) return std::max(1, count);
    return std::max(1, count / parts + (part < count % parts ? 1 : 0));
}

namespace {

struct TCellRef {
    TTableRow* Row = nullptr;
    int32_t Cell = 0;
};

// The paragraphs from `from` to the source cell's last (sourceLast) move into the cell target, which lies below.
// The moved block keeps the cell mark of the source's last paragraph; the source gets one at its new end, and the
// target's own empty paragraph goes (text the target had stays after the moved block).
void MoveTailInto(TDoc& doc, int32_t from, int32_t sourceLast, const TCellSpan& target) {
    MoveBlock(doc, from, sourceLast, target.First);
    SetParEnd(doc, from - 1, kClassCellEnd);
    const TCellSpan old{target.First, target.Last};
    if (IsEmptyCell(doc, old))
        DeleteParagraphs(doc, old.First, old.Last);
    else
        SetParEnd(doc, old.First - 1, kClassParEnd);
}

// Parts 1 .. of the source cell's paragraphs go to the cells of targets (part k to targets[k - 1]), the last part
// first so that each takes the tail of what is left.
void ShareParagraphs(TDoc& doc, int32_t tablePar, const TCellRef& source, const std::vector<TCellRef>& targets,
                     int32_t parts) {
    const TCellSpan cell = CellAt(doc, source.Row, tablePar, source.Cell);
    const int32_t n = cell.Last - cell.First + 1;
    std::vector<int32_t> starts(static_cast<size_t>(parts), n);
    int32_t offset = 0;
    for (int32_t k = 0; k < parts; ++k) {
        starts[static_cast<size_t>(k)] = std::min(offset, n);
        offset += CellPartSize(k, n, parts);
    }
    int32_t end = n;  // one past the last paragraph still in the source
    for (int32_t k = std::min(parts - 1, static_cast<int32_t>(targets.size())); k >= 1; --k) {
        const int32_t start = starts[static_cast<size_t>(k)];
        if (start >= end || start <= 0) continue;
        const TCellSpan now = CellAt(doc, source.Row, tablePar, source.Cell);
        const TCellSpan target =
            CellAt(doc, targets[static_cast<size_t>(k - 1)].Row, tablePar, targets[static_cast<size_t>(k - 1)].Cell);
        if (doc.IsRowEndPar(target.First)) continue;
        MoveTailInto(doc, now.First + start, now.Last, target);
        end = start;
    }
}

// A row below `above`, copying it: the cell at x (the split cell's right boundary) stands on its own, every other
// cell is covered; in `above` the cells not in a merge, but for that column, become merge starts.
TTableRow* AddRowBelow(TDoc& doc, int32_t tablePar, TTableRow* above, int32_t x) {
    const std::vector<TRowPars> rows = RowSpans(doc, tablePar);
    const int32_t r = RowIndexOf(rows, above);
    if (r < 0) return nullptr;
    TTableRowImage upper = above->GetImage();
    TTableRowImage image = upper;
    for (int32_t k = 0; k < image.CellCount; ++k) {
        const bool column = TwipsNearlyEqual(image.Cells[k].RightX, x);
        image.Cells[k].MergeFirst = 0;
        image.Cells[k].Merged = column ? 0 : 1;
        if (!column && !upper.Cells[k].Merged && !upper.Cells[k].MergeFirst)
            upper.Cells[k].MergeFirst = upper.Cells[k].Merged = 1;
    }
    ApplyRowImages(doc, tablePar, {above}, {upper});
    const TRowPars& span = rows[static_cast<size_t>(r)];
    TCharFormatRec charFormat, endChar;
    TParFormatRec parFormat, endPar;
    FormatsAt(doc, span.First, charFormat, parFormat);
    FormatsAt(doc, span.RowEnd, endChar, endPar);
    auto* added = new TTableRow;
    added->SetImage(image);
    TMemory fragment;
    for (int32_t k = 0; k < added->GetCellCount(); ++k) AppendEmptyCell(fragment, charFormat, parFormat);
    AppendRowEnd(fragment, *added, endChar, endPar);
    TDocPosRec at{};
    SetDocPos(span.RowEnd + 1, 0, at);
    doc.InsertContent(fragment, at, added->GetCellCount() + 1, doc.GetStoryOfPar(span.RowEnd), ifFormatted);
    return added;
}

void SetCellFlags(TDoc& doc, int32_t tablePar, TTableRow* row, int32_t k, uint8_t mergeFirst, uint8_t merged) {
    TTableRowImage image = row->GetImage();
    if (k < 0 || k >= image.CellCount) return;
    image.Cells[k].MergeFirst = mergeFirst;
    image.Cells[k].Merged = merged;
    ApplyRowImages(doc, tablePar, {row}, {image});
}

double RoundToEvenTwips(double v) {
    return std::nearbyint(v);
}

// Step one: the cells that receive the parts below the split cell (part 0 stays in it).
std::vector<TCellRef> SplitIntoRows(TDoc& doc, int32_t tablePar, const TCellRef& source, int32_t parts) {
    std::vector<TCellRef> receivers;
    std::vector<TRowPars> rows = RowSpans(doc, tablePar);
    const int32_t r0 = RowIndexOf(rows, source.Row);
    if (r0 < 0) return receivers;
    const int32_t right = source.Row->Cells[static_cast<size_t>(source.Cell)].RightX;
    const TCellSpan cell = CellAt(doc, source.Row, tablePar, source.Cell);
    std::unique_ptr<TList> below(doc.GetMergeContinuations(cell.First));
    const int32_t s = below->Count();
    if (s < parts - 1) {
        const int32_t extra = parts - 1 - s;
        for (int32_t k = s; k >= 0; --k) {
            const int32_t add = extra / (s + 1) + (k < extra % (s + 1) ? 1 : 0);
            TTableRow* above = rows[static_cast<size_t>(r0 + k)].Row;
            for (int32_t i = 0; i < add && above; ++i) above = AddRowBelow(doc, tablePar, above, right);
        }
        rows = RowSpans(doc, tablePar);
    }
    const double d = static_cast<double>(parts) / (s + 1);
    int32_t p = 1;
    const int32_t span = std::max(parts - 1, s);
    for (int32_t i = 0; i < span; ++i) {
        const size_t at = static_cast<size_t>(r0 + 1 + i);
        if (at >= rows.size()) break;
        TTableRow* row = rows[at].Row;
        const int32_t k = CellWithRightNear(*row, right);
        if (k < 0) continue;
        const double w = RoundToEvenTwips((i + 1) * d), a = RoundToEvenTwips((i + 2) * d);
        const bool skip = parts - 1 < s && (p > parts - 1 || w != p ||
                                            (w >= a && std::fabs(w - (i + 1) * d) >= std::fabs(a - (i + 2) * d)));
        if (skip) continue;
        SetCellFlags(doc, tablePar, row, k, 1, 1);
        receivers.push_back({row, k});
        ++p;
    }
    ShareParagraphs(doc, tablePar, source, receivers, parts);
    return receivers;
}

// One cell of one row into columns: the width's remainder goes to the first new cell.
void SplitOneCell(TDoc& doc, int32_t tablePar, const TCellRef& ref, int32_t columns) {
    TTableRowImage image = ref.Row->GetImage();
    if (ref.Cell < 0 || ref.Cell >= image.CellCount || image.CellCount + columns - 1 > kMaxTableCells) return;
    const int32_t right = image.Cells[ref.Cell].RightX;
    const int32_t width = std::max(0, right - ImageCellLeft(image, ref.Cell));
    const int32_t step = width / columns;
    InsertImageCells(image, ref.Cell + 1, columns - 1, image.Cells[ref.Cell]);
    for (int32_t j = 0; j < columns; ++j) image.Cells[ref.Cell + j].RightX = right - (columns - 1 - j) * step;
    const TCellSpan cell = CellAt(doc, ref.Row, tablePar, ref.Cell);
    TCharFormatRec charFormat;
    TParFormatRec parFormat;
    FormatsAt(doc, cell.First, charFormat, parFormat);
    InsertEmptyCells(doc, cell.Last + 1, columns - 1, charFormat, parFormat);
    ApplyRowImages(doc, tablePar, {ref.Row}, {image});
    std::vector<TCellRef> receivers;
    for (int32_t j = 1; j < columns; ++j) receivers.push_back({ref.Row, ref.Cell + j});
    ShareParagraphs(doc, tablePar, ref, receivers, columns);
}

// The cell and the covered cells of its merge, each in its own row, from the bottom.
void SplitIntoColumns(TDoc& doc, int32_t tablePar, const TCellRef& ref, int32_t columns) {
    std::vector<TCellRef> cells{ref};
    const TCellSpan first = CellAt(doc, ref.Row, tablePar, ref.Cell);
    std::unique_ptr<TList> below(doc.GetMergeContinuations(first.First));
    const std::vector<TRowPars> rows = RowSpans(doc, tablePar);
    const int32_t r = RowIndexOf(rows, ref.Row);
    for (int i = 0; i < below->Count() && r >= 0; ++i)
        cells.push_back({rows[static_cast<size_t>(r + 1 + i)].Row, below->IntAt(i)});
    for (size_t i = cells.size(); i-- > 0;) SplitOneCell(doc, tablePar, cells[i], columns);
}

// Per row, the cells a split would add; false when a row would pass the limit.
bool SplitFits(const TDoc& doc, const std::vector<TRowPars>& rows, const std::vector<TCellRef>& targets,
               int32_t columns) {
    std::vector<int32_t> split(rows.size(), 0);
    for (const TCellRef& t : targets) {
        const int32_t r = RowIndexOf(rows, t.Row);
        if (r < 0) continue;
        ++split[static_cast<size_t>(r)];
        const std::vector<TCellSpan> cells = CellSpans(doc, rows[static_cast<size_t>(r)]);
        if (t.Cell >= static_cast<int32_t>(cells.size())) continue;
        std::unique_ptr<TList> below(doc.GetMergeContinuations(cells[static_cast<size_t>(t.Cell)].First));
        for (int i = 0; i < below->Count(); ++i)
            if (static_cast<size_t>(r + 1 + i) < split.size()) ++split[static_cast<size_t>(r + 1 + i)];
    }
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].Row->GetCellCount() + static_cast<int64_t>(columns - 1) * split[r] > kMaxTableCells) return false;
    return true;
}

}  // namespace

void SplitCells(TDoc& doc, int32_t columns, int32_t rowCount) {
    columns = std::max(1, columns);
    rowCount = std::max(1, rowCount);
    if (columns == 1 && rowCount == 1) return;
    std::unique_ptr<TList> selected(doc.GetSelectedCells());
    if (selected->Count() == 0) return;
    TDocRangeRec table;
    doc.GetTableRange(selected->IntAt(0), table);
    const int32_t tablePar = table.StartPos.ParIndex;
    const std::vector<TRowPars> rows = RowSpans(doc, tablePar);
    std::vector<TCellRef> targets;
    for (int i = 0; i < selected->Count(); ++i) {
        const int32_t par = selected->IntAt(i);
        const int32_t r = RowIndexOfPar(rows, par);
        if (r < 0) continue;
        TTableRow* row = rows[static_cast<size_t>(r)].Row;
        const int32_t k = doc.GetCellIndex(par);
        if (k >= row->GetCellCount() || IsCovered(row->Cells[static_cast<size_t>(k)])) continue;
        targets.push_back({row, k});
    }
    if (targets.empty()) return;
    if (columns > kMaxTableCells || !SplitFits(doc, rows, targets, columns)) {
        MsgBoxInfo(kTooManyColumnsMessage);
        return;
    }

    TStateFlagScope cellEnds(doc, sfCellEndDeletion, true);
    std::vector<TCellRef> collected;
    for (size_t t = targets.size(); t-- > 0;) {
        const TCellRef& target = targets[t];
        std::vector<TCellRef> parts{target};
        if (rowCount > 1) {
            const std::vector<TCellRef> receivers = SplitIntoRows(doc, tablePar, target, rowCount);
            parts.insert(parts.end(), receivers.begin(), receivers.end());
        }
        if (columns > 1)
            for (size_t i = parts.size(); i-- > 0;) SplitIntoColumns(doc, tablePar, parts[i], columns);
        collected.push_back(target);
    }
    const bool deleted = NormalizeTableAt(doc, tablePar);
    TPostActions& post = doc.GetPostActions();
    post.Selection->Clear();
    if (deleted) return;
    post.Selection->SetCount(0);
    for (const TCellRef& ref : collected) {
        if (RowIndexOf(RowSpans(doc, tablePar), ref.Row) < 0) continue;
        const TCellSpan first = CellAt(doc, ref.Row, tablePar, ref.Cell);
        const TCellSpan last = CellAt(doc, ref.Row, tablePar, ref.Cell + columns - 1);
        if (doc.IsRowEndPar(first.First) || doc.IsRowEndPar(last.Last)) continue;
        TDocRangeRec range;
        SetDocRange(first.First, 0, last.Last, doc.GetPar(last.Last)->GetCharCount(), range);
        post.Selection->Add(range);
    }
    if (post.Selection->GetCount() == 0) {
        post.Selection->Clear();
        return;
    }
    post.Selection->SortAndMerge();
    post.CaretPos = post.Selection->GetRange(0)->StartPos;
    post.CaretPos.LineIndex = 0;
}
