// Tables under the point: the cell and its selection strips, the cell edges a drag can move, the table near
// the point with its move and size handles, and the insert grips at row and column boundaries.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "document/Doc.h"
#include "document/tables/TableRow.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormHitTestSteps.h"
#include "docwindow/DocHitTest.h"
#include "foundation/List.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"

namespace doc_hit {

namespace {

constexpr int32_t kStripWidth = 4;        // a cell's selection strip and a column's, pixels
constexpr int32_t kLeftOfCellGap = 5;     // a point further left of a cell than this is left of it
constexpr int32_t kEdgeBand = 4;          // the band around a cell edge, centred on it
constexpr int32_t kTableSideMargin = 30;  // the table counts as near this far left and right of it
constexpr int32_t kHoverMargin = 15;      // and, while it is the hovered table, this far above and below
constexpr int32_t kGripReach = 3;         // pixels left of a row's first cell where its grip is found
constexpr int32_t kGripSnap = 4;          // pixels from a row or column boundary

TCellBox* AsCell(TBox* box) {
    return box && box->ClassIndex == bcCell ? static_cast<TCellBox*>(box) : nullptr;
}

TTableBox* AsTable(TBox* box) {
    return box && box->ClassIndex == bcTable ? static_cast<TTableBox*>(box) : nullptr;
}

bool IsPlainCell(const TBox& box) {
    return (box.Flags & bfCell) && !(box.Flags & (bfRowEnd | bfCoveredCell));
}

int32_t CellPar(const TCellBox& cell) {
    return cell.CellRange.StartPos.ParIndex;
}

bool Inactive(TDoc& doc, int32_t par) {
    return par >= 0 && par < doc.GetParCount() && doc.IsParInInactiveLayer(par);
}

// Depth first, children from the last to the first: the first cell edge band holding the point.
bool FindCellEdge(THitState& s, TBox& box) {
    for (int i = box.ChildCount() - 1; i >= 0; --i)
        if (FindCellEdge(s, *box.Child(i))) return true;
    if (box.ClassIndex != bcCell || !IsPlainCell(box)) return false;
    TDocHitTestRec& rec = s.rec;
    const TRect r = ViewRectOf(box);
    const int32_t w = r.Width(), h = r.Height();
    const int32_t half = kEdgeBand / 2;
    if (InRect(s.vx, s.vy, r.left, r.bottom - half, r.right, r.bottom - half + kEdgeBand)) {
        if (!(box.Flags & bfCellComplete)) return false;
        rec.CellEdge = cehBottom;
        rec.GrabDY = r.bottom - s.vy;
    } else {
        const int32_t top = r.top + half, height = std::max(1, h - kEdgeBand);
        if (InRect(s.vx, s.vy, r.right - half, top, r.right - half + kEdgeBand, top + height)) {
            rec.CellEdge = cehRight;
            rec.GrabDX = r.right - s.vx;
        } else if (InRect(s.vx, s.vy, r.right - half - w, top, r.right - half - w + kEdgeBand, top + height)) {
            rec.CellEdge = cehLeft;
            rec.GrabDX = r.left - s.vx;
        } else {
            return false;
        }
    }
    auto* cell = static_cast<TCellBox*>(&box);
    rec.EdgeCell = cell;
    if (Inactive(s.doc, CellPar(*cell))) {
        rec.CellEdge = cehNone;
        rec.GrabDX = rec.GrabDY = 0;
    }
    return true;
}

// The plain cell box that starts the row: its first cell, or, when that one is covered by a vertical merge,
// the merge's own cell that reaches down over the row's top.
TCellBox* FirstCellOfRow(TTableBox& table, const TCellBox& rowEnd, int32_t rowTop) {
    TCellBox* best = nullptr;
    for (int i = 0; i < table.ChildCount(); ++i) {
        TCellBox* cell = AsCell(table.Child(i));
        if (!cell || !IsPlainCell(*cell)) continue;
        const TRect r = ViewRectOf(*cell);
        const bool ofRow = cell->Row == rowEnd.Row;
        const bool spans = r.top <= rowTop && rowTop < r.bottom;
        if (!ofRow && !spans) continue;
        if (!best || cell->CellIndex < best->CellIndex) best = cell;
    }
    return best;
}

void SetGripRect(TTableGripRec& grip, int32_t left, int32_t top, int32_t size) {
    grip.Rect = TRect{left, top, left + size, top + size};
}

void FindGrips(THitState& s, TTableBox& table) {
    TDoc& doc = s.doc;
    TDocHitTestRec& rec = s.rec;
    const TTableGripRec& cached = doc.View().HoveredGrip;
    if (cached.Kind != tgkNone && InRect(s.vx, s.vy, cached.Rect)) {
        rec.Grip = cached;
        return;
    }
    const int32_t grip = DocHitMetrics().TableGrip;
    TTableGripRec& out = rec.Grip;
    // Row boundaries: each row's top, marked at its first cell's left edge.
    for (int i = table.ChildCount() - 1; i >= 0 && out.Kind == tgkNone; --i) {
        TCellBox* rowEnd = AsCell(table.Child(i));
        if (!rowEnd || !(rowEnd->Flags & bfRowEnd)) continue;
        const int32_t rowTop = ViewRectOf(*rowEnd).top;
        if (std::abs(rowTop - s.vy) >= kGripSnap) continue;
        TCellBox* first = FirstCellOfRow(table, *rowEnd, rowTop);
        if (!first) continue;
        const int32_t left = ViewRectOf(*first).left;
        if (left - kGripReach < s.vx && s.vx <= left) {
            out.Kind = tgkRow;
            out.Row = rowEnd->Row;
            SetGripRect(out, left - grip, rowTop - grip / 2, grip);
        }
    }
    // Below a finished table: the grip at its bottom-left corner adds a row at the end.
    if (table.Flags & bfTableEnd) {
        TCellBox* corner = nullptr;  // the last row's first plain cell
        for (int i = 0; i < table.ChildCount(); ++i) {
            TCellBox* cell = AsCell(table.Child(i));
            if (!cell || !IsPlainCell(*cell)) continue;
            const int32_t row = cell->RowRange.StartPos.ParIndex;
            const int32_t best = corner ? corner->RowRange.StartPos.ParIndex : 0;
            if (!corner || row > best || (row == best && cell->CellIndex < corner->CellIndex)) corner = cell;
        }
        if (corner) {
            const TRect c = ViewRectOf(*corner);
            const int32_t bx = c.left, by = c.bottom;
            if (out.Kind == tgkNone && bx - kGripReach < s.vx && s.vx <= bx && std::abs(s.vy - by) < kGripSnap) {
                out.Kind = tgkRow;
                out.Row = nullptr;
                SetGripRect(out, bx - grip, by - grip / 2, grip);
            }
            int32_t width = 0;
            for (int i = 0; i < table.ChildCount(); ++i) {
                TCellBox* cell = AsCell(table.Child(i));
                if (!cell || !IsPlainCell(*cell) || cell->Row != corner->Row) continue;
                width = std::max(width, ViewRectOf(*cell).right - c.left);
            }
            out.LineLength = width + 2;
        }
    }
    // Column boundaries along the top of a table's first part.
    if (out.Kind != tgkNone || !(table.Flags & bfTableStart)) return;
    const TRect t = ViewRectOf(table);
    if (std::abs(t.top - s.vy) > kGripSnap) return;
    bool any = false;
    int32_t origin = 0;
    for (int i = 0; i < table.ChildCount(); ++i) {
        TCellBox* cell = AsCell(table.Child(i));
        if (!cell || !IsPlainCell(*cell) || !cell->Cell) continue;
        const int32_t o = ViewRectOf(*cell).right - doc.TwipsToPixelsX(cell->Cell->RightX);
        origin = any ? std::max(origin, o) : o;
        any = true;
    }
    if (!any) return;
    std::unique_ptr<TList> edges(doc.GetTableColumnEdges(table.FirstPar, nullptr, false));
    if (!edges) return;
    for (int i = edges->Count() - 1; i >= 0; --i) {
        const int32_t edge = edges->IntAt(i);
        const int32_t px = doc.TwipsToPixelsX(edge);
        if (std::abs(px - (s.vx - origin)) >= kGripSnap) continue;
        out.Kind = tgkColumn;
        out.ColumnEdge = edge;
        SetGripRect(out, origin + px - grip / 2, t.top - grip, grip);
        break;
    }
}

}  // namespace

void HitCells(THitState& s) {
    TDoc& doc = s.doc;
    TDocHitTestRec& rec = s.rec;
    TCellBox* cell = AsCell(rec.Box->GetCellBox());
    rec.Cell = cell;
    if (cell) {
        const TRect r = ViewRectOf(*cell);
        if (cell->IsCellSelected() && InRect(s.vx, s.vy, r)) rec.OnSelection = 1;
        if (!Inactive(doc, CellPar(*cell))) {
            if (InRect(s.vx, s.vy, r.left + 2, r.top + 1, r.left + 2 + kStripWidth, r.top + 1 + r.Height() - 2))
                rec.OnCellSelectStrip = 1;
            TBox* table = cell->Parent;
            const bool firstRow =
                (cell->Flags & bfFirstRowPart) && (cell->Flags & bfNewCell) && table && (table->Flags & bfTableStart);
            if (firstRow &&
                InRect(s.vx, s.vy, r.left + 1, r.top + 1, r.left + 1 + r.Width() - 2, r.top + 1 + kStripWidth))
                rec.OnColumnSelectStrip = 1;
        }
    }
    TTableBox* table = AsTable(rec.Box);
    if (!table || Inactive(doc, table->FirstPar)) return;
    for (int i = table->ChildCount() - 1; i >= 0; --i) {
        TCellBox* c = AsCell(table->Child(i));
        if (!c || !IsPlainCell(*c)) continue;
        const TRect r = ViewRectOf(*c);
        if (s.vx + kLeftOfCellGap < r.left && r.top <= s.vy && s.vy < r.bottom) {
            rec.LeftOfCell = 1;
            rec.Cell = c;
            break;
        }
    }
}

void HitCellEdges(THitState& s) {
    FindCellEdge(s, *s.page);
}

void HitTable(THitState& s) {
    TDoc& doc = s.doc;
    TDocHitTestRec& rec = s.rec;
    // A table in the layer not being edited never counts.
    auto usable = [&doc](TTableBox* t) { return t && !Inactive(doc, t->FirstPar) ? t : nullptr; };
    TTableBox* table = nullptr;
    if (TTableBox* h = usable(AsTable(doc.View().HoveredTable)); h && h->Page == s.page) {
        const TRect r = ViewRectOf(*h);
        if (InRect(s.vx, s.vy, r.left - kTableSideMargin, r.top - kHoverMargin, r.right + kTableSideMargin,
                   r.bottom + kHoverMargin))
            table = h;
    }
    if (!table && rec.Box) {
        if (TTableBox* t = usable(AsTable(rec.Box->GetTableBox()))) {
            const TRect r = ViewRectOf(*t);
            if (InRect(s.vx, s.vy, r.left - kTableSideMargin, r.top, r.right + kTableSideMargin, r.bottom)) table = t;
        }
    }
    if (!table) return;
    rec.Table = table;
    const TPoint32 o = table->PointToView(TPoint32{0, 0});
    const TRect& cells = table->ViewCellBounds;
    const TRect& move = table->MoveHandle;
    if ((table->Flags & bfTableStart) && move.right > move.left && InRect(s.vx - o.x, s.vy - o.y, move)) {
        rec.OnTableMoveHandle = doc.ViewMode == vmPageLayout ? 1 : 0;
        rec.GrabDX = o.x + cells.left - s.vx;
        rec.GrabDY = o.y + cells.top - s.vy;
    }
    const TRect& size = table->SizeHandle;
    if ((table->Flags & bfTableEnd) && size.right > size.left && InRect(s.vx - o.x, s.vy - o.y, size)) {
        rec.OnTableSizeHandle = 1;
        rec.GrabDX = s.vx - (o.x + cells.right);
        rec.GrabDY = s.vy - (o.y + cells.bottom);
    }
    if (!rec.OnTableMoveHandle) FindGrips(s, *table);
}

}  // namespace doc_hit
