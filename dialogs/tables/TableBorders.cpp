// Borders of table cells by edges. A target cell's side is an outer edge when no other target cell lies
// across it, else an inner one; the table's cells across an edge hold the facing border, which is why every
// change is also offered to them (the neighbour rule keeps a partial edge from breaking a longer line).
#include "dialogs/tables/TableBorders.h"

#include <algorithm>
#include <cstdlib>

#include "dialogs/tables/CellNeighbors.h"
#include "document/formatting/BorderSet.h"

namespace {

constexpr int32_t kAutoBorderColor = static_cast<int32_t>(0xFF000000u);
// Equal to the tolerance of the neighbour search, so boundaries that count as meeting there do not
// count as reaching past here.
constexpr int32_t kBorderEdgeTolerance = 3;

// Relies on the order left, top, right, bottom: left 0 gives right 2, and bottom 3 gives (3 + 2) %
// 4 = 1, top.
int OppositeSide(int side) { return (side + 2) % 4; }

TCellBorder ImageAsCellBorder(const TCellBorderImage& b) {
    TCellBorder c;
    c.Width = b.Width;
    c.Style = b.Style;
    c.Color = b.Color;
    c.Distance = b.Distance;
    return c;
}

// Positive when a is the stronger border, negative when it is the weaker; the preview and the
// neighbour rule both read the sign this way.
int CompareBorders(const TCellBorderImage& a, const TCellBorderImage& b) {
    return CompareBorderPrecedence(ImageAsCellBorder(a), ImageAsCellBorder(b), nullptr, nullptr);
}

// The list must be sorted, as for IndexOfCell below; the callers sort their lists before using
// either.
bool IsTargetCell(const std::vector<TCellRef>& cells, const TCellRef& cell) {
    return std::binary_search(cells.begin(), cells.end(), cell);
}

int32_t IndexOfCell(const std::vector<TCellRef>& cells, const TCellRef& cell) {
    const auto at = std::lower_bound(cells.begin(), cells.end(), cell);
    return at != cells.end() && *at == cell ? static_cast<int32_t>(at - cells.begin()) : -1;
}

}  // namespace

// The range leaves out the unset and mixed markers, which are negative, as well as 0 and
// kNoBorderStyle.
bool IsRealBorder(const TCellBorderImage& border) { return border.Style >= 1 && border.Style <= 254; }

TCellBorderImage NoBorder() {
    TCellBorderImage b;
    b.Width = 0;
    b.Style = kNoBorderStyle;
    b.Color = kAutoBorderColor;
    return b;
}

TCellBorderImage SingleBorder(int32_t width, int32_t color) {
    TCellBorderImage b;
    b.Width = width;
    b.Style = kSingleBorderStyle;
    b.Color = color;
    return b;
}

// Two borders look the same: no line is no line whatever its width and colour.
bool SameBorder(const TCellBorderImage& a, const TCellBorderImage& b) {
    if (a.Style != b.Style) return false;
    if (!IsRealBorder(a)) return true;
    return a.Width == b.Width && a.Color == b.Color;
}

TTableBorderPreview TableBorderPreview(const TRowImages& images, const std::vector<TCellRef>& cells) {
    TTableBorderPreview preview;
    // The unset marker lets the first border that reaches a slot fill it, and a slot no cell
    // reaches keeps it.
    for (TCellBorderImage& slot : preview.slots) slot.Style = kUnsetBorderStyle;
    if (cells.empty()) return preview;
    std::vector<TCellRef> all = AllCells(images);
    std::sort(all.begin(), all.end());
    const std::vector<TCellNeighbors> across = ComputeCellNeighbors(images, all);
    // The whole table as the targets (the common case of a table selected) needs one set, not two.
    const std::vector<TCellNeighbors> among = cells == all ? across : ComputeCellNeighbors(images, cells);
    bool rows = false, columns = false;
    for (size_t i = 0; i < cells.size(); ++i) {
        const TCellRef& cell = cells[i];
        rows = rows || among[i].Has(csTop) || among[i].Has(csBottom);
        columns = columns || among[i].Has(csLeft) || among[i].Has(csRight);
        const int32_t inAll = IndexOfCell(all, cell);
        for (int side = 0; side < 4; ++side) {
            // Of two cells side by side, the left one's right side and the right one's left side
            // both go to slotInsideV, while their other sides go to the outer slots.
            const int slot = !among[i].Has(side)                       ? side
                             : (side == csTop || side == csBottom) ? slotInsideH
                                                                   : slotInsideV;
            TCellBorderImage shown = images[cell.row].Cells[cell.cell].Borders[side];
            if (inAll >= 0)
                for (const TCellRef& n : across[static_cast<size_t>(inAll)].cells[side]) {
                    const TCellBorderImage& facing = images[n.row].Cells[n.cell].Borders[OppositeSide(side)];
                    // Both cells at an edge store a border for it, so the stronger of the two
                    // stands for the edge.
                    if (CompareBorders(facing, shown) > 0) shown = facing;
                }
            TCellBorderImage& s = preview.slots[slot];
            // Once mixed, a slot stays mixed: widths 10, 20, 10 end as mixed although the last
            // equals the first. Only the style is overwritten, so the slot's width and colour
            // remain those of the first border.
            if (s.Style == kUnsetBorderStyle) s = shown;
            else if (s.Style != kMixedBorderStyle && !SameBorder(s, shown)) s.Style = kMixedBorderStyle;
        }
    }
    // The two bits add up to the shape: rows alone 1, columns alone 2, both 3, which is psGrid.
    preview.shape = (rows ? psTwoRows : 0) | (columns ? psTwoColumns : 0);
    return preview;
}

TTableBorderClipboard::TTableBorderClipboard() {
    // Every entry starts unset, so there is nothing to paste until something has been copied.
    for (TCellBorderImage& b : borders) b.Style = kUnsetBorderStyle;
}

TTableBorderClipboard& TableBorderClipboard() {
    static TTableBorderClipboard clipboard;
    return clipboard;
}

// Works on each target in turn: its outer sides follow slots 0 to 3, its inner sides the two
// inside slots, and each changed side is also offered to the cells across it. Targets that are all
// the table's cells replace the passed list when wholeTable is set.
void ApplyTableBorders(TRowImages& images, const std::vector<TCellRef>& targetCells, const TBorderApplication& how) {
    std::vector<TCellRef> targets = how.wholeTable ? AllCells(images) : WithMergeContinuations(images, targetCells);
    // Sorted for the binary searches in IsTargetCell, and without duplicates so that each target
    // is handled once.
    std::sort(targets.begin(), targets.end());
    targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
    if (targets.empty()) return;
    const std::vector<TCellNeighbors> among = ComputeCellNeighbors(images, targets);
    std::vector<TCellRef> all = AllCells(images);
    std::sort(all.begin(), all.end());
    const std::vector<TCellNeighbors> across = ComputeCellNeighbors(images, all);
    // A copy taken before any change: the strength comparisons must see the old borders, not those
    // already rewritten for an earlier target or slot.
    const TRowImages before = images;
    const auto border = [&images](const TCellRef& c, int side) -> TCellBorderImage& {
        return images[c.row].Cells[c.cell].Borders[side];
    };

    // The neighbour rule for cell n, whose side `side` faces the edge that changed.
    const auto offer = [&](const TCellRef& n, int side, const TCellBorderImage& fresh) {
        const int32_t at = IndexOfCell(all, n);
        if (at < 0) return;
        const std::vector<TCellRef>& facing = across[static_cast<size_t>(at)].cells[side];
        bool take = how.wholeTable;
        if (!take) {
            // First way to take the change: all cells facing this edge of n are targets, so the
            // whole edge is being changed.
            take = !facing.empty() &&
                   std::all_of(facing.begin(), facing.end(), [&](const TCellRef& f) { return IsTargetCell(targets, f); });
            if (take && (side == csTop || side == csBottom)) {
                // n must not reach past the targets at the ends of its row.
                int32_t left = INT32_MAX, right = INT32_MIN;
                for (const TCellRef& f : facing) {
                    left = std::min(left, CellLeft(images[f.row], f.cell));
                    right = std::max(right, images[f.row].Cells[f.cell].RightX);
                }
                const TTableRowImage& row = images[n.row];
                // Only the first and last cells of a row can stick out past the facing cells. If
                // the targets cover 1000 to 2000 and n is the first cell, starting at 0, then 0 <
                // 1000 - 3 and n does not take the change on this ground.
                if (n.cell == 0 && CellLeft(row, n.cell) < left - kBorderEdgeTolerance) take = false;
                if (n.cell == std::clamp(row.CellCount, 0, kMaxTableCells) - 1 && row.Cells[n.cell].RightX > right + kBorderEdgeTolerance)
                    take = false;
            }
            if (!take) {
                // Second way: the new border is weaker than the one n had and no stronger than any
                // old border facing it.
                take = CompareBorders(fresh, before[n.row].Cells[n.cell].Borders[side]) < 0 &&
                       std::all_of(facing.begin(), facing.end(), [&](const TCellRef& f) {
                           return CompareBorders(fresh, before[f.row].Cells[f.cell].Borders[OppositeSide(side)]) <= 0;
                       });
            }
        }
        if (take) border(n, side) = fresh;
    };
    // The cell's own side and, across it, the facing sides of the table's cells.
    const auto set = [&](const TCellRef& cell, int side, const TCellBorderImage& fresh) {
        border(cell, side) = fresh;
        const int32_t at = IndexOfCell(all, cell);
        // A target outside the table's cell list has no known neighbours, so only its own side
        // changes.
        if (at < 0) return;
        for (const TCellRef& n : across[static_cast<size_t>(at)].cells[side]) offer(n, OppositeSide(side), fresh);
    };

    const TTableBorderClipboard& clipboard = TableBorderClipboard();
    for (size_t i = 0; i < targets.size(); ++i) {
        const TCellRef& cell = targets[i];
        // A continuation has an empty neighbour entry, so all four of its sides would pass for
        // outer edges and get lines inside the merged cell. It stays in the targets so that
        // IsTargetCell finds it.
        if (IsMergeContinuation(images, cell)) continue;
        for (int slot = 0; slot < kBorderSlotCount; ++slot) {
            const uint8_t bit = SlotBit(slot);
            if (!((how.removeSet | how.applySet) & bit)) continue;
            TCellBorderImage fresh;
            // Removal wins when a slot is in both sets.
            if (how.removeSet & bit) {
                fresh = NoBorder();
            } else if (how.fromClipboard) {
                const TCellBorderImage& stored = clipboard.borders[slot];
                // An edge copied as unset or mixed has no single border to give, so the slot's
                // edges stay as they are.
                if (stored.Style == kUnsetBorderStyle || stored.Style == kMixedBorderStyle) continue;
                fresh = IsRealBorder(stored) ? stored : NoBorder();
            } else {
                fresh = SingleBorder(how.width, how.color);
            }
            // Slots 0 to 3 have the same values as the cell sides, so the slot serves as the side
            // here.
            if (slot < 4) {
                if (!among[i].Has(slot)) set(cell, slot, fresh);
            } else {
                const int first = slot == slotInsideH ? csTop : csLeft;
                // The pair is top and bottom (1, 3) or left and right (0, 2). An edge between two
                // targets is therefore set from both of its cells.
                for (int side : {first, first + 2})
                    if (among[i].Has(side)) set(cell, side, fresh);
            }
        }
    }
}
