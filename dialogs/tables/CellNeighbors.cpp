/*
 * Finds which cells of a list touch by comparing their left and right boundaries and the rows they
 * cover. ComputeCellNeighbors first turns each reference into a place (boundaries, row span,
 * continuation flag), files the places by row, then tests each cell against those in and next to
 * its rows. The row spans come from CellRowSpan, which follows a vertical merge up and down by
 * matching right boundaries, since rows may hold different numbers of cells. The images are only
 * read, and each reference must name an existing row and cell.
 */
#include "dialogs/tables/CellNeighbors.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The limit is inclusive: boundaries at 1000 and 1003 meet, 1000 and 1004 do not.
constexpr int32_t kNeighbourTolerance = 3;  // twips

int32_t RowCellCount(const TTableRowImage& image) { return std::clamp(image.CellCount, 0, kMaxTableCells); }

// Widened to 64 bits before subtracting, so boundaries far apart cannot overflow.
bool EdgesMeet(int32_t a, int32_t b) { return std::llabs(int64_t{a} - b) <= kNeighbourTolerance; }

// The cell of the row whose right boundary is the same (within the tolerance) and that is merged; -1 when none.
int32_t MergedCellWithRight(const TTableRowImage& image, int32_t right) {
    for (int32_t c = 0; c < RowCellCount(image); ++c)
        if (image.Cells[c].Merged != 0 && EdgesMeet(image.Cells[c].RightX, right)) return c;
    return -1;
}

}  // namespace

bool IsMergeContinuation(const TRowImages& images, const TCellRef& cell) {
    const TTableCellImage& c = images[cell.row].Cells[cell.cell];
    return c.Merged != 0 && c.MergeFirst == 0;
}

TRowSpan CellRowSpan(const TRowImages& images, const TCellRef& cell) {
    TRowSpan span{cell.row, cell.row};
    const TTableCellImage& c = images[cell.row].Cells[cell.cell];
    if (c.Merged == 0 && c.MergeFirst == 0) return span;
    const int32_t right = c.RightX;
    if (IsMergeContinuation(images, cell)) {
        // Upward to the start: a merged cell with the same right boundary in each row above.
        for (int32_t r = cell.row - 1; r >= 0; --r) {
            // The climb takes a merged cell or a start, and a start ends it. From a continuation
            // in row 4 of a group begun in row 2, row 3 sets first to 3, then row 2 sets it to 2
            // and stops.
            int32_t k = -1;
            for (int32_t i = 0; i < RowCellCount(images[r]) && k < 0; ++i) {
                const TTableCellImage& above = images[r].Cells[i];
                if ((above.Merged != 0 || above.MergeFirst != 0) && EdgesMeet(above.RightX, right)) k = i;
            }
            if (k < 0) break;
            span.first = r;
            if (images[r].Cells[k].MergeFirst != 0) break;
        }
    }
    for (int32_t r = cell.row + 1; r < static_cast<int32_t>(images.size()); ++r) {
        const int32_t below = MergedCellWithRight(images[r], right);
        // A start with the same right boundary opens another group, so the span ends above it.
        if (below < 0 || images[r].Cells[below].MergeFirst != 0) break;
        span.last = r;
    }
    return span;
}

std::vector<TCellNeighbors> ComputeCellNeighbors(const TRowImages& images, const std::vector<TCellRef>& cells) {
    struct TPlace {
        int32_t left, right;
        TRowSpan span;
        bool continuation;
    };
    std::vector<TPlace> places;
    places.reserve(cells.size());
    for (const TCellRef& ref : cells)
        places.push_back({CellLeft(images[ref.row], ref.cell), images[ref.row].Cells[ref.cell].RightX,
                          CellRowSpan(images, ref), IsMergeContinuation(images, ref)});
    // Only cells in the rows of a cell's span, or just above or below it, can touch it.
    std::vector<std::vector<size_t>> byRow(images.size());
    for (size_t j = 0; j < cells.size(); ++j)
        for (int32_t r = std::max(0, places[j].span.first); r <= places[j].span.last && r < static_cast<int32_t>(images.size()); ++r)
            byRow[static_cast<size_t>(r)].push_back(j);
    // Holds the last cell that examined each candidate; cells.size() is no index, so nothing
    // counts as seen at first. Without it a neighbour spanning three rows would be added up to
    // three times.
    std::vector<size_t> seenBy(cells.size(), cells.size());
    std::vector<TCellNeighbors> out(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        const TPlace& a = places[i];
        if (a.continuation) continue;
        TCellNeighbors& n = out[i];
        const int32_t lastRow = static_cast<int32_t>(images.size()) - 1;
        for (int32_t r = std::max(0, a.span.first - 1); r <= std::min(lastRow, a.span.last + 1); ++r) {
            for (const size_t j : byRow[static_cast<size_t>(r)]) {
                if (j == i || seenBy[j] == i) continue;
                seenBy[j] = i;
                const TPlace& b = places[j];
                const bool rowsOverlap = b.span.first <= a.span.last && b.span.last >= a.span.first;
                // Overlap must exceed the tolerance: next to a cell ending at 1000, one starting
                // at 997 does not overlap it, one starting at 996 may.
                const bool xOverlap = b.left < a.right - kNeighbourTolerance && b.right > a.left + kNeighbourTolerance;
                int side = -1;
                if (!b.continuation && rowsOverlap && EdgesMeet(b.right, a.left)) side = csLeft;
                else if (!b.continuation && rowsOverlap && EdgesMeet(b.left, a.right)) side = csRight;
                else if (xOverlap && b.span.last == a.span.first - 1) side = csTop;
                else if (xOverlap && b.span.first == a.span.last + 1) side = csBottom;
                if (side < 0) continue;
                n.sides = static_cast<uint8_t>(n.sides | (1 << side));
                n.cells[side].push_back(cells[j]);
            }
        }
        for (std::vector<TCellRef>& side : n.cells) std::sort(side.begin(), side.end());
    }
    return out;
}
