// Table normalisation: the repair every structural table edit ends with. Rows that only hold covered cells go;
// the rest snap to the table's column edges, share the first row's cell margins, and have their vertical merges
// and header rows made consistent: a merge start has a continuation below it, a covered cell has a merge above it,
// and a header row only follows header rows.
#include "editing/tables/NormalizeTable.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableGeometry.h"
#include "document/tables/TableRow.h"
#include "editing/tables/TableRowFormats.h"
#include "editing/tables/TableWalk.h"
#include "foundation/List.h"

namespace {

bool CoveredByMerge(const TTableCellImage& cell) {
    return cell.Merged && !cell.MergeFirst;
}

bool CoveredByMerge(const TTableCell& cell) {
    return cell.Merged && !cell.MergeFirst;
}

bool AllCovered(const TTableRow& row) {
    if (row.Cells.empty()) return false;
    return std::all_of(row.Cells.begin(), row.Cells.end(), [](const TTableCell& c) { return CoveredByMerge(c); });
}

// The row's cell whose right boundary is near x, or nil.
const TTableCell* CellEndingNear(const TTableRow& row, int32_t x) {
    for (const TTableCell& cell : row.Cells)
        if (TwipsNearlyEqual(cell.RightX, x)) return &cell;
    return nullptr;
}

bool SameBorder(const TCellBorderImage& a, const TCellBorder& b) {
    return a.Width == b.Width && a.Style == b.Style && a.Color == b.Color && a.Distance == b.Distance;
}

TCellBorderImage BorderImage(const TCellBorder& b) {
    return {b.Width, b.Style, b.Color, b.Distance};
}

void DeleteRow(TDoc& doc, const TRowPars& row) {
    TDocPosRec start{}, end{};
    start.ParIndex = row.First;
    const TStory story = doc.GetStoryOfPar(row.RowEnd);
    if (row.RowEnd < doc.GetStoryLastPar(story)) {
        end.ParIndex = row.RowEnd + 1;
    } else {
        end.ParIndex = row.RowEnd;
        end.CharIndex = 1;
    }
    doc.DeleteText(nullptr, start, end, 0);
}

// Steps 1 to 5 on the image of row i; the rows above are already normalised, those below not yet.
void NormalizeRowImage(const TDoc& doc, const std::vector<TRowPars>& rows, size_t i, const TList& edges,
                       TTableRowImage& image) {
    const int32_t n = ImageCellCount(image);
    image.CellCount = n;
    image.LeftOffset = SnapToFirstNear(image.LeftOffset, edges);
    for (int32_t c = 0; c < n; ++c) image.Cells[c].RightX = SnapToFirstNear(image.Cells[c].RightX, edges);
    const TTableRow& top = *rows.front().Row;
    std::copy(std::begin(top.DefaultInsets), std::end(top.DefaultInsets), image.DefaultInsets);
    if (image.Height == 0 && n > 0 &&
        std::all_of(image.Cells, image.Cells + n, [](const TTableCellImage& c) { return c.Merged != 0; }))
        image.Height = 360;
    const TTableRow* above = i > 0 ? rows[i - 1].Row : nullptr;
    const TTableRow* below = i + 1 < rows.size() ? rows[i + 1].Row : nullptr;
    for (int32_t c = n - 1; c >= 0; --c) {
        TTableCellImage& cell = image.Cells[c];
        if (cell.MergeFirst && cell.Merged) {
            for (size_t j = i + 1; j < rows.size(); ++j) {
                const TTableCell* next = CellEndingNear(*rows[j].Row, cell.RightX);
                if (!next || !CoveredByMerge(*next)) break;
                cell.Borders[3] = BorderImage(next->Borders[3]);
            }
        } else if (CoveredByMerge(cell)) {
            const TTableCell* up = above ? CellEndingNear(*above, cell.RightX) : nullptr;
            if (up && up->Merged && IsEmptyCell(doc, rows[i], c)) {
                for (int b = 0; b < 4; ++b)
                    if (!SameBorder(cell.Borders[b], up->Borders[b])) cell.Borders[b] = BorderImage(up->Borders[b]);
            } else {
                cell.MergeFirst = 1;
            }
        }
        if (cell.MergeFirst && cell.Merged) {
            const TTableCell* next = below ? CellEndingNear(*below, cell.RightX) : nullptr;
            if (!next || !CoveredByMerge(*next)) cell.MergeFirst = cell.Merged = 0;
        }
    }
    if (above) {
        if (!above->HeadingRow)
            image.HeadingRow = 0;
        else if (std::any_of(image.Cells, image.Cells + n, [](const TTableCellImage& c) { return CoveredByMerge(c); }))
            image.HeadingRow = 1;
    }
}

}  // namespace

bool NormalizeTable(TDoc& doc, int32_t parIndex) {
    if (doc.GetStateFlag(sfTableNormalizeWaits)) return false;
    if (parIndex < 0 || parIndex >= doc.GetParCount() || doc.GetPar(parIndex)->Format.InTable <= 0) return false;
    TStateFlagScope waits(doc, sfTableNormalizeWaits, true);
    TStateFlagScope normalizing(doc, sfTableNormalizing, true);
    std::unique_ptr<TList> edges(doc.GetTableColumnEdges(parIndex, nullptr, true));
    std::vector<TRowPars> rows = CollectTableRows(doc, parIndex);
    if (rows.empty()) return false;
    const int32_t first = rows.front().First;
    bool deleted = false;
    for (size_t r = rows.size(); r-- > 0;) {
        if (!AllCovered(*rows[r].Row)) continue;
        DeleteRow(doc, rows[r]);
        deleted = true;
    }
    if (deleted) {
        if (first >= doc.GetParCount() || doc.GetPar(first)->Format.InTable <= 0) return true;
        rows = CollectTableRows(doc, first);
        if (rows.empty()) return true;
    }
    // Reformatting a row leaves the caret where the window has it; the edit being repaired has put it elsewhere
    // (a deletion of several ranges at its first), and that is where it stays.
    TPostActions& post = doc.GetPostActions();
    const TDocPosRec caret = post.CaretPos;
    TPooledFragment selection;
    selection->Assign(*post.Selection);
    bool formatted = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        TTableRow* row = rows[i].Row;
        const TTableRowImage before = row->GetImage();
        TTableRowImage image = before;
        NormalizeRowImage(doc, rows, i, *edges, image);
        if (std::memcmp(&image, &before, sizeof image) != 0)
            formatted = SetRowRecord(doc, row, rows[i].First, image) || formatted;
    }
    if (formatted) {
        post.CaretPos = caret;
        post.Selection->Assign(*selection);
    }
    return deleted;
}
