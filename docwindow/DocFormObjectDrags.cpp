// The object gestures that need no floating shapes: arming at the press (the limits the steps keep to) and the
// release, which runs at most one undoable operation: the picture's new properties (format shapes) or the changed
// row images (format rows). A release that changes nothing runs none, so no undo step is recorded.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "document/Doc.h"
#include "document/DocPos.h"
#include "document/sections/PageParams.h"
#include "document/sections/Section.h"
#include "document/shapes/Shape.h"
#include "document/tables/TableGeometry.h"
#include "document/tables/TableRow.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormMouse.h"
#include "docwindow/DocHitTest.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/ObjectDrags.h"
#include "editing/EditOperationArgs.h"
#include "editing/shapes/ShapeCommands.h"
#include "editing/tables/TableRowFormats.h"
#include "foundation/List.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"

namespace {

// The class index is tested before the cast, so a null box, a box of another class or a cell that
// is not real all come back as nullptr.
TCellBox* AsRealCell(TBox* box) {
    return box && box->ClassIndex == bcCell && box->IsRealCell() ? static_cast<TCellBox*>(box) : nullptr;
}

// The rows of the table from its first paragraph, in order, with each row's paragraph range.
struct TTableRowsOf {
    // The first three lists run in parallel: index i means the same row in rows, ranges and
    // images. RowIndex gives that shared index.
    std::vector<TTableRow*> rows;
    std::vector<TDocRangeRec> ranges;
    std::vector<TTableRowImage> images;
    TDocRangeRec table{};
};

// Walks the paragraphs from the table's start and closes a row at each row-end paragraph. With a
// table starting at paragraph 2 and row ends at 4 and 7, the ranges are 2 to 4 and 5 to 7.
TTableRowsOf RowsOfTable(TDoc& doc, int32_t firstPar) {
    TTableRowsOf out;
    TList list;
    doc.GetTableRows(firstPar, list, out.table);
    int32_t rowStart = out.table.StartPos.ParIndex;
    for (int32_t par = rowStart; par <= out.table.EndPos.ParIndex && par < doc.GetParCount(); ++par) {
        if (!doc.IsRowEndPar(par)) continue;
        TTableRow* row = doc.GetTableRow(par);
        if (row) {
            out.rows.push_back(row);
            out.ranges.push_back(TDocRangeRec{{rowStart, 0, -1, kLineToLookUp}, {par, 0, -1, kLineToLookUp}});
            out.images.push_back(row->GetImage());
        }
        // Advances even when no row object was found, so the next range does not swallow this
        // row's paragraphs.
        rowStart = par + 1;
    }
    return out;
}

// Compares by pointer, so the row must be the same object the document handed out; -1 means it is
// not in the list.
int RowIndex(const std::vector<TTableRow*>& rows, const TTableRow* row) {
    const auto at = std::find(rows.begin(), rows.end(), row);
    return at == rows.end() ? -1 : static_cast<int>(at - rows.begin());
}

// A cell stores only its right edge, so its left edge is the neighbour's right edge, or the row's
// offset for cell 0. With LeftOffset 100 and right edges 1100 and 2100, cell 1 starts at 1100.
int32_t CellLeftOf(const TTableRowImage& row, int cell) {
    return cell == 0 ? row.LeftOffset : row.Cells[cell - 1].RightX;
}

// Heights are in twips, 1440 to the inch; a paragraph without a section gets 15840, which is 11
// inches.
int32_t PageHeightOfPar(TDoc& doc, int32_t par) {
    const TSection* section = doc.GetPageSectionOfPar(par);
    return section ? section->PageParams.PageHeight : 15840;
}

// The page height less both vertical margins, never below 0 when the margins take up more than the
// page. Without a section it is 12960 twips, or 9 inches.
int32_t TextHeightOfPar(TDoc& doc, int32_t par) {
    const TSection* section = doc.GetPageSectionOfPar(par);
    if (!section) return 12960;
    const TPageParamsRec& page = section->PageParams;
    return std::max(0, page.PageHeight - page.TopMargin - page.BottomMargin);
}

// The cell box of the row and cell index among the table box's cells; nil when this part of the table has none.
TCellBox* CellBoxOf(const TBox& table, const TTableRow* row, int cell) {
    for (int i = 0; i < table.ChildCount(); ++i) {
        TCellBox* box = AsRealCell(table.Child(i));
        if (box && box->Row == row && box->CellIndex == cell) return box;
    }
    return nullptr;
}

// The laid-out height (twips) of the row in this part of the table: its tallest cell; 0 when not laid out here.
int32_t LaidOutRowHeight(const TBox& table, const TTableRow* row) {
    int32_t height = 0;
    for (int i = 0; i < table.ChildCount(); ++i) {
        TCellBox* box = AsRealCell(table.Child(i));
        // Cells with a nonzero MergeRows are passed over, since a box reaching across several rows
        // would overstate the height of this one.
        if (box && box->Row == row && box->MergeRows == 0) height = std::max(height, box->Height());
    }
    return height;
}

}  // namespace

// ---- arming

void TDocForm::ArmPictureResize(const TDocHitTestRec& r, const TPoint32& p) {
    TDoc& doc = *Doc;
    HideTextCaret();
    TPictureResizeState s;
    s.Shape = r.InlineShape;
    s.Character = r.CharPos;
    s.Handle = r.InlineHandle;
    int32_t vx = p.x, vy = p.y;
    ClientToDoc(vx, vy);
    const TRect& rect = r.InlineRect;
    // The grab offsets keep the distance between the pointer and the frame edge being moved, so
    // the edge does not jump to the pointer. With the right edge at 300 and a press at 297, GrabX
    // is 3. A handle that moves no edge on an axis gets 0 there.
    s.GrabX = HandleMovesLeft(s.Handle) ? rect.left - vx : HandleMovesRight(s.Handle) ? rect.right - vx : 0;
    s.GrabY = HandleMovesTop(s.Handle) ? rect.top - vy : HandleMovesBottom(s.Handle) ? rect.bottom - vy : 0;
    const int32_t natW = s.Shape ? s.Shape->Props->NaturalWidth : 0;
    const int32_t natH = s.Shape ? s.Shape->Props->NaturalHeight : 0;
    // The limits are the smallest and largest allowed percentages of the natural size, turned into
    // pixels. The minimum is at least one pixel and the maximum at least the minimum, so the range
    // stays valid even when the natural size is 0.
    s.MinWidth = std::max(1, doc.TwipsToPixelsX(MulDiv(natW, kPictureScaleMin, 100)));
    s.MinHeight = std::max(1, doc.TwipsToPixelsY(MulDiv(natH, kPictureScaleMin, 100)));
    s.MaxWidth = std::max(s.MinWidth, doc.TwipsToPixelsX(MulDiv(natW, kPictureScaleMax, 100)));
    s.MaxHeight = std::max(s.MinHeight, doc.TwipsToPixelsY(MulDiv(natH, kPictureScaleMax, 100)));
    s.StartFrame = s.Frame = rect;
    PictureResizeState = s;
    Flags |= dmfInlineResize;
    TrackPictureResize(p.x, p.y);  // the frame shows from the press
}

// Builds the drag in a local state and stores it only once it is complete, so a false return
// leaves TableDragState and Flags as they were. The limits set here depend on what was grabbed:
// the move handle, the size handle, a cell's bottom edge or a column boundary.
bool TDocForm::ArmTableDrag(const TDocHitTestRec& r, const TPoint32& p, uint32_t keys) {
    TDoc& doc = *Doc;
    HideTextCaret();
    TTableDragState t;
    t.GrabX = r.GrabDX;
    t.GrabY = r.GrabDY;
    int32_t vx = p.x, vy = p.y;
    ClientToDoc(vx, vy);
    // The start point is the grabbed edge, not the pointer. Both limits begin at that point, so an
    // axis that no branch below widens stays fixed, such as the vertical one for a table move.
    t.StartX = t.MinX = t.MaxX = vx + t.GrabX;
    t.StartY = t.MinY = t.MaxY = vy + t.GrabY;
    const bool handle = r.OnTableMoveHandle || r.OnTableSizeHandle;
    if (handle) {
        TTableBox* table = r.Table;
        if (!table) return false;
        t.Table = table;
        const TTableRowsOf rows = RowsOfTable(doc, table->FirstPar);
        t.Rows = rows.rows;
        // The table box spans its column; the table itself is its cells' extent.
        const TBox* flow = table->GetFlowBox();
        const TRect& cellsPx = table->ViewCellBounds;
        if (r.OnTableMoveHandle) {
            t.Kind = tdkMove;
            const TPoint32 topLeft = table->PointToAncestor({cellsPx.left, cellsPx.top}, flow);
            // The table may travel left until its cells meet the flow box's left edge. If they
            // already stick out past it, the limit stays at the start point.
            t.MinX = t.StartX - std::max(0, topLeft.x);
        } else {
            t.Kind = tdkSize;
            int32_t cells = 0;
            // The row with the most cells decides how narrow the table may become, because each of
            // its cells needs the minimum width.
            for (const TTableRowImage& image : rows.images) cells = std::max(cells, image.CellCount);
            const TRect& cellsTw = table->CellBounds;
            t.MinX = t.StartX - std::max(0, doc.TwipsToPixelsX(cellsTw.right - cellsTw.left - kCellMinimum * cells));
            // The height limit keeps one cell minimum for the table as a whole, not one for each
            // row. The lower end then lies one page height below that point.
            t.MinY = t.StartY - std::max(0, doc.TwipsToPixelsY(cellsTw.bottom - cellsTw.top - kCellMinimum));
            t.MaxY = t.MinY + doc.TwipsToPixelsY(PageHeightOfPar(doc, table->FirstPar));
        }
        const TPoint32 bottomRight = table->PointToAncestor({cellsPx.right, cellsPx.bottom}, flow);
        const int32_t flowWidth = flow ? flow->ViewBounds.right - flow->ViewBounds.left : 0;
        // The room on the right is what the flow box has left beyond the cells, and it serves both
        // the move and the size handle.
        t.MaxX = t.StartX + std::max(0, flowWidth - bottomRight.x);
    } else {
        TCellBox* cell = r.EdgeCell;
        const TBox* tableBox = cell ? cell->GetTableBox() : nullptr;
        if (!cell || !tableBox || !cell->Row) return false;
        t.Kind = tdkCellEdge;
        t.EdgeCell = cell;
        t.Edge = r.CellEdge;
        const TTableRowsOf table = RowsOfTable(doc, static_cast<const TTableBox*>(tableBox)->FirstPar);
        const int edgeRow = RowIndex(table.rows, cell->Row);
        // The edge cell's row must be among the rows just read from the document, since edgeRow
        // indexes the images below.
        if (edgeRow < 0) return false;
        if (t.Edge == cehBottom) {
            // The row to size is the last the edge cell spans; its first cell that is not a continuation gives
            // the row's top (rows above are tried when every cell continues a merge).
            int target = edgeRow;
            // When the edge cell starts a vertical merge, its bottom edge belongs to the last row
            // of the merge. A merge over rows 2 to 4 therefore makes row 4 the one to size.
            if (cell->CellIndex >= 0 && cell->CellIndex < table.images[edgeRow].CellCount &&
                table.images[edgeRow].Cells[cell->CellIndex].MergeFirst)
                target = MergeSpan(table.images, edgeRow, cell->CellIndex).second;
            TCellBox* top = nullptr;
            // Only the first cell that is not a continuation is tried in a row; if it has no box
            // in this part of the table, the search moves one row up. The row found becomes the
            // only entry in Rows, and the release counts on that when it edits Images[0].
            for (int row = target; row >= 0 && !top; --row) {
                const TTableRowImage& image = table.images[row];
                for (int c = 0; c < image.CellCount; ++c) {
                    if (IsContinuationCell(image, c)) continue;
                    top = CellBoxOf(*tableBox, table.rows[row], c);
                    if (top) t.Rows = {table.rows[row]};
                    break;
                }
            }
            if (!top) return false;
            const int32_t cellBottom =
                cell->PointToView({0, cell->ViewBounds.bottom - cell->ViewBounds.top}).y;
            const int32_t rowTop = top->PointToView({0, 0}).y;
            // The edge can rise no higher than the top of the row being sized, and from there it
            // can go down by at most the text height of the page.
            t.MinY = t.StartY - (cellBottom - rowTop);
            t.MaxY = t.MinY + doc.TwipsToPixelsY(TextHeightOfPar(doc, top->CellRange.StartPos.ParIndex));
        } else {
            int32_t left = 0, right = 0;
            cell->GetCellXRange(left, right);
            t.Boundary = t.Edge == cehLeft ? left : right;
            doc.PaginateThroughPar(table.table.EndPos.ParIndex);
            // With a cell selection, only the rows it touches seed the drag; otherwise every row
            // of the table does.
            const bool cellSelection = doc.IsTableCellSelection(*doc.Selection);
            const int n = static_cast<int>(table.rows.size());
            // Tells whether the row has, on either side of the boundary, a cell that continues a
            // vertical merge from the row above.
            auto continues = [&](int row) {
                const auto [l, rc] = FindBorderCells(table.images[row], t.Boundary);
                return IsContinuationCell(table.images[row], l) || IsContinuationCell(table.images[row], rc);
            };
            for (int row = 0; row < n; ++row) {
                bool counts = !cellSelection;
                for (int k = 0; !counts && k < doc.Selection->GetCount(); ++k)
                    counts = IntersectDocRanges(nullptr, *doc.Selection->GetRange(k), table.ranges[row]);
                if (!counts) continue;
                const auto [l, rc] = FindBorderCells(table.images[row], t.Boundary);
                if (l == -1 && rc == -1) continue;
                // A merged cell cannot have its edge moved in some of its rows only, so the span
                // grows to the whole merge. If a merge beside the boundary starts in row 1 and
                // continues in rows 2 and 3, selecting row 2 gives first 1 and last 3.
                int first = row, last = row;
                while (first > 0 && continues(first)) --first;
                while (last + 1 < n && continues(last + 1)) ++last;
                // Spans grown from different rows can overlap, so a row already listed is not
                // added again.
                for (int k = first; k <= last; ++k)
                    if (RowIndex(t.Rows, table.rows[k]) < 0) t.Rows.push_back(table.rows[k]);
            }
            if (t.Rows.empty()) return false;
            bool hasLeft = false, hasRight = false;
            int32_t leftLimit = 0, rightLimit = 0;
            // Finds the tightest limits over the dragged rows: the rightmost left edge among the
            // cells before the boundary and the leftmost right edge among those after it. If the
            // cells before it start at 1000 and 1500, leftLimit is 1500.
            for (TTableRow* row : t.Rows) {
                const TTableRowImage& image = table.images[RowIndex(table.rows, row)];
                const auto [l, rc] = FindBorderCells(image, t.Boundary);
                if (l >= 0) {
                    leftLimit = hasLeft ? std::max(leftLimit, CellLeftOf(image, l)) : CellLeftOf(image, l);
                    hasLeft = true;
                }
                if (rc >= 0) {
                    rightLimit = hasRight ? std::min(rightLimit, image.Cells[rc].RightX) : image.Cells[rc].RightX;
                    hasRight = true;
                }
            }
            const int32_t docWidth = doc.View().DocWidth;
            // The boundary may approach each limit until the tightest cell is down to the minimum
            // width. The clamp to 0 keeps the limit at the start point when that cell is already
            // narrower. With no cell on a side, the limit is the document's edge.
            t.PlainMinX = hasLeft ? t.StartX - doc.TwipsToPixelsX(std::max(0, t.Boundary - (leftLimit + kCellMinimum)))
                                  : 0;
            t.PlainMaxX = hasRight
                              ? t.StartX + doc.TwipsToPixelsX(std::max(0, rightLimit - kCellMinimum - t.Boundary))
                              : docWidth;
            // The keys held at the press choose the limits: Shift frees the right side and Control
            // frees both. The release reads its own keys to choose the mode, so the plain limits
            // are stored as well for its fallback.
            if (keys & MK_SHIFT) {
                t.MinX = t.PlainMinX;
                t.MaxX = std::max(docWidth, t.StartX);
            } else if (keys & MK_CONTROL) {
                t.MinX = 0;
                t.MaxX = std::max(docWidth, t.StartX);
            } else {
                t.MinX = t.PlainMinX;
                t.MaxX = t.PlainMaxX;
            }
        }
    }
    if (!handle && t.Rows.empty()) return false;
    TableDragState = std::move(t);
    Flags |= dmfTableDrag;
    TrackBorderDrag(p.x, p.y);  // the first feedback at the press
    return true;
}

// ---- releases

namespace {

void ReleasePictureResize(TDocForm& form) {
    TDoc& doc = *form.Doc;
    const TPictureResizeState& p = form.PictureResizeState;
    if (!p.Shape) return;
    const TShapeProps& now = *p.Shape->Props;
    // A natural size of 0 is raised to 1 because it is the divisor in the percentages below.
    const int32_t natW = std::max(1, now.NaturalWidth), natH = std::max(1, now.NaturalHeight);
    const int32_t h = std::clamp(MulDiv(doc.PixelsToTwipsY(p.Frame.right - p.Frame.left), 100, natW),
                                 kPictureScaleMin, kPictureScaleMax);
    // The frame's size is expressed as a percentage of the natural size and kept within the
    // allowed scales. A frame 1440 twips high on a picture with a natural height of 2880 gives 50.
    const int32_t v = std::clamp(MulDiv(doc.PixelsToTwipsY(p.Frame.bottom - p.Frame.top), 100, natH),
                                 kPictureScaleMin, kPictureScaleMax);
    // The changes go into a copy, so the shape keeps its present properties until the operation
    // runs and the two can be compared.
    auto copy = std::make_unique<TShapeProps>();
    copy->Assign(now);
    // The scale stays uniform only if it was so before and both percentages come out equal;
    // otherwise each axis gets its own scale.
    if (copy->UniformScale && h == v) {
        copy->CommonScale = h;
    } else {
        copy->UniformScale = 0;
        copy->ScaleX = h;
        copy->ScaleY = v;
    }
    if (copy->Equals(now)) return;
    TList shapes, props;
    shapes.Add(p.Shape);
    // The list gets a bare pointer while the unique_ptr keeps ownership, so the copy lives until
    // the operation has returned.
    props.Add(copy.get());
    RunOperation(doc, TFormatShapesArgs{.shapes = &shapes, .kind = sfkProperties, .data = &props});
}

// Whether the column mode can be carried out (a vertically merged cell that changes must have every row of its
// merge in the drag; the rows' ends must agree when such a cell is scaled), the mode turned into 3 when the
// selection picks the same columns in every row, and delta limited so no scaled cell goes under the minimum.
bool CheckColumnDragMode(TDoc& doc, const TTableDragState& t, const TTableRowsOf& table, uint8_t& mode,
                         int32_t& delta, std::vector<TColumnRanges>& ranges) {
    const bool left = t.CurrentX < t.StartX;
    bool metMerged = false;
    for (TTableRow* row : t.Rows) {
        const int ri = RowIndex(table.rows, row);
        const TTableRowImage& image = table.images[ri];
        for (int c = 0; c < image.CellCount; ++c) {
            if (!IsVerticallyMerged(image, c)) continue;
            // Shifting, or scaling to the right, affects cells whose right edge is at or beyond
            // the boundary. Scaling to the left affects those whose left edge is at or before it.
            const bool affected = mode == cdmShift || !left
                                      ? TwipsDifference(image.Cells[c].RightX, t.Boundary) >= 0
                                      : TwipsDifference(CellLeftOf(image, c), t.Boundary) <= 0;
            if (!affected) continue;
            metMerged = true;
            // Changing only some rows of a merge would tear the cell apart, so one row outside the
            // drag is enough to refuse the mode. The caller then does a plain move.
            const auto [first, last] = MergeSpan(table.images, ri, c);
            for (int k = first; k <= last; ++k)
                if (RowIndex(t.Rows, table.rows[k]) < 0) return false;
        }
    }
    // One list for each dragged row, in the order of t.Rows, so the caller can pair ranges[i] with
    // Images[i].
    ranges.assign(t.Rows.size(), {});
    if (mode == cdmScale && doc.HasSelection() && doc.SelectionInOneTable()) {
        for (size_t i = 0; i < t.Rows.size(); ++i) {
            const int ri = RowIndex(table.rows, t.Rows[i]);
            const TTableRowImage& image = table.images[ri];
            // A row without cells must be skipped, as the clamps below would otherwise have an
            // upper bound of -1.
            if (image.CellCount <= 0) continue;
            for (int k = 0; k < doc.Selection->GetCount(); ++k) {
                TDocRangeRec part{};
                if (!IntersectDocRanges(&part, *doc.Selection->GetRange(k), table.ranges[ri])) continue;
                const int from = std::clamp<int>(doc.GetCellIndex(part.StartPos.ParIndex), 0, image.CellCount - 1);
                const int to = std::clamp<int>(doc.GetCellIndex(part.EndPos.ParIndex), 0, image.CellCount - 1);
                // Each selected stretch is kept as a pair of edges. With LeftOffset 0 and right
                // edges 1000, 2000 and 3000, selecting cells 1 and 2 gives 1000 to 3000.
                ranges[i].push_back({CellLeftOf(image, from), image.Cells[to].RightX});
            }
        }
        // The selected mode is taken on trial when the first row has a selected stretch, and
        // dropped again as soon as another row's list differs.
        if (!ranges.empty() && !ranges[0].empty()) mode = cdmSelected;
        for (size_t i = 1; mode == cdmSelected && i < ranges.size(); ++i)
            if (!SameRangeLists(ranges[i], ranges[0])) mode = cdmScale;
    }
    // Tested after the selection step, so a drag that has become cdmSelected does not need
    // matching row ends.
    if (metMerged && mode == cdmScale) {
        const TTableRowImage& first = table.images[RowIndex(table.rows, t.Rows[0])];
        for (TTableRow* row : t.Rows) {
            const TTableRowImage& image = table.images[RowIndex(table.rows, row)];
            if (image.CellCount == 0 || first.CellCount == 0) return false;
            if (!TwipsNearlyEqual(image.LeftOffset, first.LeftOffset) ||
                !TwipsNearlyEqual(image.Cells[image.CellCount - 1].RightX, first.Cells[first.CellCount - 1].RightX))
                return false;
        }
    }
    // Each row's result is fed into the next call, so the one delta that comes out has been held
    // to the limits of all the dragged rows.
    if (mode == cdmScale || mode == cdmSelected)
        for (size_t i = 0; i < t.Rows.size(); ++i)
            delta = LimitScaledDelta(table.images[RowIndex(table.rows, t.Rows[i])], t.Boundary, delta,
                                     mode == cdmSelected ? &ranges[i] : nullptr);
    return true;
}

void ReleaseTableDrag(TDocForm& form, uint32_t keys) {
    TDoc& doc = *form.Doc;
    TTableDragState& t = form.TableDragState;
    // Nothing is done when tracking never set a current point, when the drag ended where it
    // started, or when there are no rows.
    if (t.CurrentX == kUnsetDragPoint || (t.CurrentX == t.StartX && t.CurrentY == t.StartY) || t.Rows.empty())
        return;
    const TBox* tableBox = t.Kind == tdkCellEdge ? (t.EdgeCell ? t.EdgeCell->GetTableBox() : nullptr) : t.Table;
    if (!tableBox) return;
    const int32_t firstPar = static_cast<const TTableBox*>(tableBox)->FirstPar;
    const TTableRowsOf table = RowsOfTable(doc, firstPar);
    TFormatRowsRec rec;
    rec.Rows = t.Rows;
    // These images are the working copies the drag edits; Images[i] belongs to Rows[i] throughout.
    for (TTableRow* row : t.Rows) rec.Images.push_back(row->GetImage());
    rec.Alignment = -1;
    rec.TablePar = firstPar;
    if (t.Kind == tdkCellEdge && t.Edge == cehBottom) {
        TTableRowImage& image = rec.Images[0];
        // Starts false for a row without cells, so such a row does not count as fully merged.
        bool allMerged = image.CellCount > 0;
        for (int c = 0; c < image.CellCount; ++c) allMerged = allMerged && IsVerticallyMerged(image, c);
        image.Height = DraggedRowHeight(image.Height, t.NewHeight, allMerged, t.CurrentY > t.StartY);
        rec.TablePar = t.EdgeCell->RowRange.StartPos.ParIndex;
    } else if (t.Kind == tdkCellEdge) {
        uint8_t mode = (keys & MK_SHIFT) ? cdmShift : (keys & MK_CONTROL) ? cdmScale : cdmPlain;
        int32_t delta = t.NewValue - t.Boundary;
        std::vector<TColumnRanges> ranges;
        // The check may also change mode and delta, so both must be read only after it.
        if (mode != cdmPlain && !CheckColumnDragMode(doc, t, table, mode, delta, ranges)) {
            // Falls back to a plain boundary move within the plain limits, without a message.
            mode = cdmPlain;
            // The Shift and Control limits are wider than the plain ones, so the current point may
            // lie outside them and is pulled back in. The inner max keeps the upper bound from
            // falling below the lower one.
            t.CurrentX = std::clamp(t.CurrentX, t.PlainMinX, std::max(t.PlainMinX, t.PlainMaxX));
            delta = doc.PixelsToTwipsY(t.CurrentX - t.StartX);
        }
        for (size_t i = rec.Images.size(); i-- > 0;)
            ApplyColumnEdgeDrag(mode, t.Boundary, delta, rec.Images[i],
                                mode == cdmSelected && i < ranges.size() ? &ranges[i] : nullptr);
    } else {
        // The leftmost row offset stands for the table's left edge; both the move and the scaling
        // are measured from it.
        int32_t m = rec.Images[0].LeftOffset;
        for (const TTableRowImage& image : rec.Images) m = std::min(m, image.LeftOffset);
        if (t.Kind == tdkMove) {
            // One delta for all rows keeps their indents relative to each other. Offsets 100 and
            // 300 with a new value of 500 give a delta of 400, hence 500 and 700. The right edges
            // are positions, not widths, so they move by the same amount.
            const int32_t delta = t.NewValue - m;
            for (TTableRowImage& image : rec.Images) {
                image.Alignment = 0;  // a moved table's rows align left
                image.LeftOffset += delta;
                for (int c = 0; c < ImageCellCount(image); ++c) image.Cells[c].RightX += delta;
            }
        } else {
            const int32_t left = t.Table->PointToView({t.Table->ViewCellBounds.left, 0}).x;
            // The ratio of the new width to the old, measured from the left edge of the cells.
            // With the left edge at 100, a start at 500 and a current point at 300, it is 0.5. A
            // start on the left edge would divide by zero, so it counts as no scaling.
            const double rx = t.StartX != left ? static_cast<double>(t.CurrentX - left) / (t.StartX - left) : 1.0;
            int64_t total = 0;
            std::vector<int32_t> heights;
            for (TTableRow* row : t.Rows) {
                heights.push_back(LaidOutRowHeight(*t.Table, row));
                total += heights.back();
            }
            // The vertical ratio compares the height after the drag with the laid-out height of
            // the dragged rows. A total of 2000 twips pulled down by 500 gives 1.25.
            const double ry =
                total > 0 ? (doc.PixelsToTwipsY(t.CurrentY - t.StartY) + static_cast<double>(total)) / total : 1.0;
            const int32_t cap = PageHeightOfPar(doc, firstPar);
            for (size_t i = 0; i < rec.Images.size(); ++i) {
                TTableRowImage& image = rec.Images[i];
                // Scaling about m leaves the leftmost edge in place: with m at 100 and a ratio of
                // 0.5, an offset of 300 becomes 200.
                image.LeftOffset = static_cast<int32_t>(std::nearbyint((image.LeftOffset - m) * rx)) + m;
                // A row not laid out in this part of the table has height 0 here and keeps its
                // stored height, as do all rows when the drag was purely horizontal.
                if (heights[i] > 0 && t.CurrentY != t.StartY) {
                    // No row may grow past the page height, and a negative stored height keeps its
                    // sign.
                    const int32_t h = std::min(static_cast<int32_t>(std::nearbyint(heights[i] * ry)), cap);
                    image.Height = image.Height < 0 ? -h : h;  // an automatic height becomes an at-least height
                }
                for (int c = 0; c < ImageCellCount(image); ++c)
                    image.Cells[c].RightX = static_cast<int32_t>(std::nearbyint((image.Cells[c].RightX - m) * rx)) + m;
            }
        }
    }
    // Images that change nothing the drags change run no operation, so no undo step is recorded.
    bool changed = false;
    for (size_t i = 0; i < rec.Rows.size() && !changed; ++i) {
        // The row is read again because rec.Images has been edited and no longer holds the
        // starting values.
        const TTableRowImage now = rec.Rows[i]->GetImage();
        const TTableRowImage& to = rec.Images[i];
        changed = now.Alignment != to.Alignment || now.LeftOffset != to.LeftOffset || now.Height != to.Height;
        for (int c = 0; c < ImageCellCount(to) && !changed; ++c) changed = now.Cells[c].RightX != to.Cells[c].RightX;
    }
    if (changed) RunOperation(doc, TFormatRowsArgs{.format = &rec});
}

}  // namespace

// Works from the flags passed in and does not touch the Flags member. At most one of the two
// releases runs, with the picture resize taking precedence.
void TDocForm::ReleaseObjectDrag(uint32_t flags, const TPoint32& p, uint32_t keys) {
    (void)p;
    if (flags & dmfInlineResize) {
        ShowDocWindowStatus("");
        ReleasePictureResize(*this);
    } else if (flags & dmfTableDrag) {
        ReleaseTableDrag(*this, keys);
    }
    // Both states are reset whichever gesture ended, even if nothing changed, so no pointers to
    // shapes, rows or boxes are kept past the release.
    PictureResizeState = TPictureResizeState{};
    TableDragState = TTableDragState{};
}
