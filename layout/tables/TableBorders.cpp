// Shared border widths of a table's cells.
//
// Every border has an own width (its width when its style draws a line, else 0). Neighbouring cells draw one
// line where they meet, so the space kept for it is shared: at each vertical x (equal within TwipsNearlyEqual)
// the widest own left or right border there; at each boundary between rows (and at the table's top and bottom)
// the widest own bottom of the row above or own top of the row below. Inside a vertical merge there is no
// boundary: its continuation cells have no own top or bottom, and the last of them takes the merge's bottom.
#include <algorithm>
#include <vector>

#include "document/formatting/BorderSet.h"
#include "document/Doc.h"
#include "document/tables/TableRow.h"
#include "foundation/List.h"
#include "layout/caret/Snapping.h"
#include "layout/tables/TableLayout.h"
#include "layout/tables/TableLayoutInternal.h"
#include "layout/tables/TableWidths.h"

using table_layout::IsCoveredCell;
using table_layout::RowAt;

namespace {

bool DrawsLine(int32_t style) {
    return style != kNoBorderLine && style != kUndefinedBorderStyle;
}

int32_t OwnWidth(const TCellBorder& border) {
    return DrawsLine(border.Style) ? std::max(0, border.Width) : 0;
}

int32_t CellLeftX(const TTableRow& row, size_t k) {
    return k == 0 ? row.LeftOffset : row.Cells[k - 1].RightX;
}

// The widest own width kept at each x. Main thread only; reused so a layout allocates nothing once warm.
struct TXWidth {
    int32_t x, width;
};
std::vector<TXWidth>& XWidths() {
    static std::vector<TXWidth> widths;
    return widths;
}

void KeepWidthAt(int32_t x, int32_t width) {
    for (TXWidth& e : XWidths())
        if (TwipsNearlyEqual(e.x, x)) {
            e.width = std::max(e.width, width);
            return;
        }
    XWidths().push_back(TXWidth{x, width});
}

int32_t WidthAt(int32_t x, int32_t own) {
    for (const TXWidth& e : XWidths())
        if (TwipsNearlyEqual(e.x, x)) return e.width;
    return own;
}

bool NeedsResolving(TList& rows, int32_t width) {
    bool changed = false;
    for (int i = 0; i < rows.Count(); ++i) {
        TTableRow& row = RowAt(rows, i);
        const THandle prev = i > 0 ? RowAt(rows, i - 1).Handle() : kNoHandle;
        const THandle next = i + 1 < rows.Count() ? RowAt(rows, i + 1).Handle() : kNoHandle;
        if (row.PrevRow != prev || row.NextRow != next) changed = true;
        if (row.DistributedWidth != width || row.WidthsDirty) changed = true;
        row.PrevRow = prev;
        row.NextRow = next;
    }
    return changed;
}

void ResolveVertical(TList& rows) {
    XWidths().clear();
    for (int i = 0; i < rows.Count(); ++i) {
        TTableRow& row = RowAt(rows, i);
        for (size_t k = 0; k < row.Cells.size(); ++k) {
            TTableCell& cell = row.Cells[k];
            cell.Borders[bdLeft].ResolvedTwips = OwnWidth(cell.Borders[bdLeft]);
            cell.Borders[bdRight].ResolvedTwips = OwnWidth(cell.Borders[bdRight]);
            if (IsCoveredCell(cell)) continue;
            KeepWidthAt(CellLeftX(row, k), cell.Borders[bdLeft].ResolvedTwips);
            KeepWidthAt(cell.RightX, cell.Borders[bdRight].ResolvedTwips);
        }
    }
    for (int i = 0; i < rows.Count(); ++i) {
        TTableRow& row = RowAt(rows, i);
        for (size_t k = 0; k < row.Cells.size(); ++k) {
            TTableCell& cell = row.Cells[k];
            cell.EffectiveLeftBorder = WidthAt(CellLeftX(row, k), cell.Borders[bdLeft].ResolvedTwips);
            cell.EffectiveRightBorder = WidthAt(cell.RightX, cell.Borders[bdRight].ResolvedTwips);
        }
    }
}

TTableCell* CoveredCellAt(TTableRow& row, int32_t rightX) {
    for (TTableCell& c : row.Cells)
        if (IsCoveredCell(c) && TwipsNearlyEqual(c.RightX, rightX)) return &c;
    return nullptr;
}

void ResolveMerges(TList& rows) {
    for (int i = 0; i < rows.Count(); ++i)
        for (TTableCell& cell : RowAt(rows, i).Cells) cell.Borders[bdTop].ResolvedTwips = cell.Borders[bdBottom].ResolvedTwips = 0;
    for (int i = 0; i < rows.Count(); ++i) {
        for (TTableCell& cell : RowAt(rows, i).Cells) {
            if (IsCoveredCell(cell)) continue;
            cell.Borders[bdTop].ResolvedTwips = OwnWidth(cell.Borders[bdTop]);
            cell.Borders[bdBottom].ResolvedTwips = OwnWidth(cell.Borders[bdBottom]);
            if (!cell.MergeFirst) continue;
            TTableCell* last = nullptr;
            for (int r = i + 1; r < rows.Count(); ++r) {
                TTableCell* below = CoveredCellAt(RowAt(rows, r), cell.RightX);
                if (!below) break;
                below->Borders[bdTop].ResolvedTwips = below->Borders[bdBottom].ResolvedTwips = 0;
                last = below;
            }
            if (last) last->Borders[bdBottom].ResolvedTwips = cell.Borders[bdBottom].ResolvedTwips;
        }
    }
}

// Boundary b lies above row b; boundary rows.Count() is the table's bottom edge.
void ResolveHorizontal(TList& rows) {
    for (int b = 0; b <= rows.Count(); ++b) {
        TTableRow* upper = b > 0 ? &RowAt(rows, b - 1) : nullptr;
        TTableRow* lower = b < rows.Count() ? &RowAt(rows, b) : nullptr;
        int32_t w = 0;
        if (upper)
            for (const TTableCell& c : upper->Cells) w = std::max(w, c.Borders[bdBottom].ResolvedTwips);
        if (lower)
            for (const TTableCell& c : lower->Cells) w = std::max(w, c.Borders[bdTop].ResolvedTwips);
        if (upper)
            for (TTableCell& c : upper->Cells) c.EffectiveBottomBorder = w;
        if (lower)
            for (TTableCell& c : lower->Cells) c.EffectiveTopBorder = w;
    }
}

int32_t AtLeastOnePixel(int32_t twips, int32_t pixels) {
    return twips != 0 && pixels < 1 ? 1 : pixels;
}

void UpdatePixels(TDoc& doc, TList& rows) {
    for (int i = 0; i < rows.Count(); ++i) {
        for (TTableCell& cell : RowAt(rows, i).Cells) {
            for (int side = bdLeft; side <= bdBottom; ++side) {
                TCellBorder& b = cell.Borders[side];
                const bool horizontal = side == bdLeft || side == bdRight;
                const int32_t px = horizontal ? doc.TwipsToPixelsX(b.ResolvedTwips) : doc.TwipsToPixelsY(b.ResolvedTwips);
                b.ResolvedPixels = AtLeastOnePixel(b.ResolvedTwips, px);
            }
        }
    }
}

}  // namespace

void ResolveTableBorders(TDoc& doc, TList& rows, int32_t width) {
    if (rows.Count() == 0 || !NeedsResolving(rows, width)) return;
    // Rows with a relative width follow the width they are laid out for.
    DistributeTableCellWidths(rows, width, false);
    ResolveVertical(rows);
    ResolveMerges(rows);
    ResolveHorizontal(rows);
    UpdatePixels(doc, rows);
    for (int i = 0; i < rows.Count(); ++i) RowAt(rows, i).WidthsDirty = 0;
}
