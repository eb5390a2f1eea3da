// Rows above or below the selected rows, and the row or column the document window's table marker asks for.
//
// A column at the marker passes through every row: rows with a boundary at x get a new cell there, a row with
// none has the cell spanning x widened, rows to the right move along. A row already holding 63 cells cannot take
// one more, so the command is refused before any change when a row that would get a cell is full.
#include <algorithm>
#include <memory>
#include <vector>

#include <windows.h>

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
#include "foundation/runtime/Memory.h"

using namespace tables;

namespace {

// A copy of the source row's record before the next row (nil: after the table), each cell one empty paragraph.
void InsertMarkerRow(TDoc& doc) {
    TDoc::TTableInsertMarker& marker = doc.TableInsertMarker;
    const std::vector<TRowPars> rows = RowSpans(doc, marker.TablePar);
    // Rows are found by their pointers in freshly read spans, so the call can be repeated with one
    // marker although each insertion shifts paragraph numbers. If either row has left the table,
    // nothing is inserted.
    const int32_t source = RowIndexOf(rows, marker.SourceRow);
    const int32_t next = marker.NextRow ? RowIndexOf(rows, marker.NextRow) : -1;
    if (source < 0 || (marker.NextRow && next < 0)) return;
    const TRowPars& src = rows[static_cast<size_t>(source)];
    TTableRowImage image = src.Row->GetImage();
    // A row added after the last one starts without merge marks, so it does not carry on a merge
    // from the row it copies. Between two rows the marks are kept.
    if (!marker.NextRow)
        for (int32_t k = 0; k < image.CellCount; ++k) image.Cells[k].MergeFirst = image.Cells[k].Merged = 0;
    auto* added = new TTableRow;
    added->SetImage(image);
    TMemory fragment;
    const std::vector<TCellSpan> cells = CellSpans(doc, src);
    for (int32_t k = 0; k < added->GetCellCount(); ++k) {
        // When the record has more cells than the text, the surplus cells take their formats from
        // the row end paragraph.
        const int32_t at = k < static_cast<int32_t>(cells.size()) ? cells[static_cast<size_t>(k)].First : src.RowEnd;
        TCharFormatRec charFormat;
        TParFormatRec parFormat;
        FormatsAt(doc, at, charFormat, parFormat);
        AppendEmptyCell(fragment, charFormat, parFormat);
    }
    TCharFormatRec endChar;
    TParFormatRec endPar;
    FormatsAt(doc, src.RowEnd, endChar, endPar);
    AppendRowEnd(fragment, *added, endChar, endPar);
    // The target is the first paragraph of the next row, or the one just after the table's last
    // row end.
    const int32_t target = next >= 0 ? rows[static_cast<size_t>(next)].First : rows.back().RowEnd + 1;
    TDocPosRec pos{};
    SetDocPos(target, 0, pos);
    // The paragraph count is one for each cell plus the row end: a row of 3 cells inserts 4.
    doc.InsertContent(fragment, pos, added->GetCellCount() + 1, doc.GetStoryOfPar(target), ifFormatted);
    TPostActions& post = doc.GetPostActions();
    post.Selection->Clear();
    // The new row begins where the content went in, so this puts the caret in its first cell. With
    // repeated calls the last one decides.
    SetDocPos(target, 0, post.CaretPos);
}

// Width and place of a column at the marker: proportional when whole selected cells of equal boundaries in
// every row stand at x and are wide enough to give up a share each.
struct TColumnPlan {
    int32_t Width = 0;
    bool Proportional = false;
    int32_t FirstSelected = 0, LastSelected = -1;  // cells of each row, proportional only
    int32_t Share = 0;                             // n of n + 1
};

// Unlike NewCellIndex, this gives -1 at the row's right edge, because no cell starts there to take
// a width from.
int32_t StartCellAt(const TTableRow& row, int32_t x) {
    if (TwipsNearlyEqual(row.LeftOffset, x)) return 0;
    const int32_t k = CellWithRightNear(row, x);
    return k >= 0 && k + 1 < row.GetCellCount() ? k + 1 : -1;
}

// The cells lo..hi of both rows have near boundaries.
bool SameEdges(const TTableRow& a, const TTableRow& b, int32_t lo, int32_t hi) {
    // A row too short to hold cell hi cannot match, and the test also keeps the loop inside both
    // rows.
    if (hi >= a.GetCellCount() || hi >= b.GetCellCount()) return false;
    for (int32_t k = lo; k <= hi; ++k)
        if (!TwipsNearlyEqual(CellLeft(a, k), CellLeft(b, k)) ||
            !TwipsNearlyEqual(a.Cells[static_cast<size_t>(k)].RightX, b.Cells[static_cast<size_t>(k)].RightX))
            return false;
    return true;
}

TColumnPlan PlanColumn(TDoc& doc, const std::vector<TRowPars>& rows, int32_t x) {
    TColumnPlan plan;
    const TTableRow& first = *rows.front().Row;
    const int kind = doc.HasSelection() ? doc.GetTableSelType() : tsNone;
    if (kind == tsCells || kind == tsTable) {
        std::unique_ptr<TList> selected(doc.GetSelectedCells());
        int32_t n = 0, minWidth = 0x7FFFFFFF, total = 0, lo = -1, hi = -1;
        for (int i = 0; i < selected->Count(); ++i) {
            const int32_t par = selected->IntAt(i);
            // Measuring is done on the first row alone; SameEdges then confirms that the other
            // rows have the same cells there.
            if (RowIndexOfPar(rows, par) != 0) continue;
            const int32_t k = doc.GetCellIndex(par);
            if (k >= first.GetCellCount()) continue;
            ++n;
            minWidth = std::min(minWidth, CellWidth(first, k));
            total += CellWidth(first, k);
            lo = lo < 0 ? k : std::min(lo, k);
            hi = std::max(hi, k);
        }
        const bool atEdge = TwipsNearlyEqual(first.LeftOffset, x) || CellWithRightNear(first, x) >= 0;
        // The selected cells must be adjacent. Cells 1, 2 and 4 give n = 3 while hi - lo + 1 is 4,
        // so the proportional plan is dropped.
        bool same = n > 0 && hi - lo + 1 == n;
        for (size_t r = 1; r < rows.size() && same; ++r) same = SameEdges(first, *rows[r].Row, lo, hi);
        // The narrowest cell must still be wider than 179 after giving up its share. Three cells
        // of 1000 pass with 3000 / 4 = 750, while a single cell of 350 fails with 175. The product
        // is formed in 64 bits so that it cannot overflow.
        if (n > 0 && static_cast<int64_t>(n) * minWidth / (n + 1) > 179 && atEdge && same) {
            plan.Proportional = true;
            // The new column is as wide as an average cell among n + 1: three cells of 1000 give
            // 3000 / 4 = 750. The table so keeps its overall width, apart from rounding.
            plan.Width = total / (n + 1);
            plan.FirstSelected = lo;
            plan.LastSelected = hi;
            plan.Share = n;
            return plan;
        }
    }
    // Without a proportional plan, the narrowest cell starting at x in any row sets the width, and
    // the table grows by it.
    int32_t width = 0x7FFFFFFF;
    for (const TRowPars& span : rows) {
        const int32_t k = StartCellAt(*span.Row, x);
        if (k >= 0) width = std::min(width, CellWidth(*span.Row, k));
    }
    // No row has a cell starting at x (a column at the right edge): the first row's last cell gives the width.
    if (width == 0x7FFFFFFF) width = first.GetCellCount() > 0 ? CellWidth(first, first.GetCellCount() - 1) : 1440;
    plan.Width = std::max(width, 0);
    return plan;
}

// The cell index at which a row with a boundary at x takes the new cell; -1 when it has none there.
int32_t NewCellIndex(const TTableRow& row, int32_t x) {
    // An index equal to the cell count is valid here and appends the cell at the row's end.
    if (TwipsNearlyEqual(row.LeftOffset, x)) return 0;
    const int32_t k = CellWithRightNear(row, x);
    return k >= 0 ? k + 1 : -1;
}

void InsertMarkerColumn(TDoc& doc) {
    const TDoc::TTableInsertMarker& marker = doc.TableInsertMarker;
    std::vector<TRowPars> rows = RowSpans(doc, marker.TablePar);
    if (rows.empty()) return;
    const int32_t x = marker.X;
    for (const TRowPars& span : rows)
        if (NewCellIndex(*span.Row, x) >= 0 && span.Row->GetCellCount() >= kMaxTableCells) {
            MsgBoxInfo(kTooManyColumnsMessage);
            return;
        }
    // The plan measures the rows as they stand, so it is made before any of them changes.
    const TColumnPlan plan = PlanColumn(doc, rows, x);
    const int32_t tablePar = rows.front().First;
    const int32_t w = plan.Width;
    std::vector<TTableRow*> changed;
    std::vector<TTableRowImage> images;
    TTableRow* topmost = nullptr;
    int32_t topmostCell = 0;
    // Going from the bottom up keeps the paragraph numbers in the remaining spans valid, since
    // each insertion shifts only what follows it.
    for (size_t r = rows.size(); r-- > 0;) {
        TTableRow* row = rows[r].Row;
        TTableRowImage image = row->GetImage();
        const int32_t at = NewCellIndex(*row, x);
        // A row lying wholly to the right of x gains no cell. Its left offset and all its edges
        // move together, which keeps its cell widths.
        if (row->LeftOffset > x + 3) {
            image.LeftOffset += w;
            for (int32_t k = 0; k < image.CellCount; ++k) image.Cells[k].RightX += w;
        } else if (at < 0) {
            bool widened = false;
            for (int32_t k = 0; k < image.CellCount; ++k) {
                // Cells after the widened one only move along. The flag is tested first, so no
                // second cell is widened.
                if (widened) {
                    image.Cells[k].RightX += w;
                } else if (ImageCellLeft(image, k) < x - 3 && image.Cells[k].RightX > x + 3) {
                    image.Cells[k].RightX += w;
                    widened = true;
                }
            }
        } else {
            int32_t boundary = ImageCellLeft(image, at);
            if (plan.Proportional) {
                // The sum of what earlier cells gave up pulls each later edge left before the cell
                // itself shrinks. For edges 1000, 2000 and 3000 with a share of 3 of 4, the edges
                // become 750, 1500 and 2250. The new cell of 750 then brings the last one back to
                // 3000.
                int32_t given = 0;
                for (int32_t k = 0; k < image.CellCount; ++k) {
                    image.Cells[k].RightX -= given;
                    if (k < plan.FirstSelected || k > plan.LastSelected) continue;
                    const int32_t width = image.Cells[k].RightX - ImageCellLeft(image, k);
                    // MulDiv rounds to the nearest value while the plan's width was truncated, so
                    // the row's right edge can shift slightly.
                    const int32_t kept = MulDiv(width, plan.Share, plan.Share + 1);
                    given += width - kept;
                    image.Cells[k].RightX -= width - kept;
                }
                // The boundary has moved with the shrunken cells and must be read again.
                boundary = ImageCellLeft(image, at);
            }
            // The cell before the boundary lends its record, or the first cell when the new one
            // leads the row. The record is copied out before the insertion moves the cells.
            const TTableCellImage record = image.Cells[at > 0 ? at - 1 : 0];
            InsertImageCells(image, at, 1, record);
            image.Cells[at].RightX = boundary + w;
            for (int32_t k = at + 1; k < image.CellCount; ++k) image.Cells[k].RightX += w;
            // The spans of this row are still right, because only rows below it have received text
            // so far.
            const std::vector<TCellSpan> cells = CellSpans(doc, rows[r]);
            const int32_t formatPar =
                cells.empty() ? rows[r].RowEnd : cells[static_cast<size_t>(at > 0 ? at - 1 : 0)].First;
            const int32_t insertAt =
                at < static_cast<int32_t>(cells.size()) ? cells[static_cast<size_t>(at)].First : rows[r].RowEnd;
            TCharFormatRec charFormat;
            TParFormatRec parFormat;
            FormatsAt(doc, formatPar, charFormat, parFormat);
            InsertEmptyCells(doc, insertAt, 1, charFormat, parFormat);
            // As the loop climbs, the last assignment comes from the highest row that got a cell,
            // and the caret goes there.
            topmost = row;
            topmostCell = at;
        }
        changed.push_back(row);
        images.push_back(image);
    }
    ApplyRowImages(doc, tablePar, changed, images);
    NormalizeTableAt(doc, tablePar);
    TPostActions& post = doc.GetPostActions();
    post.Selection->Clear();
    // When no row had a boundary at x, or normalization removed the row, the caret position is not
    // set here.
    if (!topmost || RowIndexOf(RowSpans(doc, tablePar), topmost) < 0) return;
    const TCellSpan cell = CellAt(doc, topmost, tablePar, topmostCell);
    SetDocPos(cell.First, 0, post.CaretPos);
}

}  // namespace

void InsertAtTableMarker(TDoc& doc) {
    const TDoc::TTableInsertMarker& marker = doc.TableInsertMarker;
    // The marker is kept in the document between commands, so its paragraph is checked against the
    // present text before use.
    if (marker.TablePar < 0 || marker.TablePar >= doc.GetParCount() || !doc.GetPar(marker.TablePar)->Format.InTable)
        return;
    // Kind 1 asks for a row and 2 for a column; any other value does nothing.
    if (marker.Kind == 1)
        InsertMarkerRow(doc);
    else if (marker.Kind == 2)
        InsertMarkerColumn(doc);
}

bool CanInsertColumns(TDoc& doc) {
    const TDoc::TTableInsertMarker& marker = doc.TableInsertMarker;
    if (marker.TablePar < 0 || marker.TablePar >= doc.GetParCount()) return false;
    // This is stricter than the check in InsertMarkerColumn: one row of 63 cells is enough to
    // refuse, even if it has no boundary at the marker's x. The user is told right here.
    for (const TRowPars& span : RowSpans(doc, marker.TablePar))
        if (span.Row->GetCellCount() > kMaxTableCells - 1) {
            MsgBoxInfo(kTooManyColumnsMessage);
            return false;
        }
    return true;
}

// The rows of the selection's cells (or the caret's row) get as many new rows as each run of adjacent ones has.
bool InsertRows(TDoc& doc, bool above) {
    const int32_t start = doc.HasSelection() ? doc.Selection->GetRange(0)->StartPos.ParIndex : doc.CaretPos.ParIndex;
    if (start < 0 || start >= doc.GetParCount() || !doc.GetPar(start)->Format.InTable) return false;
    const std::vector<TRowPars> rows = RowSpans(doc, start);
    if (rows.empty()) return false;
    const int32_t tablePar = rows.front().First;
    std::vector<int32_t> chosen;
    // A paragraph outside the table is ignored, and a row reached through several of its cells is
    // chosen once.
    auto choose = [&](int32_t par) {
        const int32_t r = RowIndexOfPar(rows, par);
        if (r >= 0 && std::find(chosen.begin(), chosen.end(), r) == chosen.end()) chosen.push_back(r);
    };
    if (doc.HasSelection()) {
        std::unique_ptr<TCompoundFragment, TFragmentReleaser> split(doc.SplitFragmentAtRows(*doc.Selection));
        doc.ExpandToCells(*split);
        for (int i = 0; i < split->GetCount(); ++i) choose(split->GetRange(i)->EndPos.ParIndex);
    }
    // If the selection yields no row, the row where it starts is used; without a selection this is
    // the caret's row.
    if (chosen.empty()) choose(start);
    // Runs of adjacent rows are recognised by comparing neighbouring entries, which needs
    // ascending order.
    std::sort(chosen.begin(), chosen.end());
    bool deleted = false;
    {
        TStateFlagScope waits(doc, sfTableNormalizeWaits, true);
        TDoc::TTableInsertMarker& marker = doc.TableInsertMarker;
        marker.Kind = 1;
        marker.TablePar = tablePar;
        // Runs are taken from the bottom up. With rows 1, 2 and 4 chosen, the first pass handles
        // row 4 with one new row, the second rows 1 and 2 with two.
        for (size_t end = chosen.size(); end > 0;) {
            size_t begin = end - 1;
            while (begin > 0 && chosen[begin - 1] + 1 == chosen[begin]) --begin;
            const int32_t firstRow = chosen[begin], lastRow = chosen[end - 1];
            const int32_t count = lastRow - firstRow + 1;
            if (above) {
                // The first row of the run is both the model and the place to insert before, so
                // every new row copies it and they stack up directly above it.
                marker.SourceRow = marker.NextRow = rows[static_cast<size_t>(firstRow)].Row;
            } else {
                // Below a run, its last row is the model. A null next row tells InsertMarkerRow to
                // append after the table.
                marker.SourceRow = rows[static_cast<size_t>(lastRow)].Row;
                marker.NextRow = static_cast<size_t>(lastRow + 1) < rows.size()
                                     ? rows[static_cast<size_t>(lastRow + 1)].Row
                                     : nullptr;
            }
            // The marker stays the same for the whole run, because its row pointers remain good
            // while paragraph numbers shift. The table's first paragraph number also holds, as
            // nothing is inserted before it.
            for (int32_t k = 0; k < count; ++k) InsertAtTableMarker(doc);
            end = begin;
        }
    }
    // The returned value is what normalization reports, not whether rows were added.
    deleted = NormalizeTableAt(doc, tablePar);
    return deleted;
}
