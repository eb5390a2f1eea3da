/*
 * Works on row images in which a row is a left offset plus each cell's right boundary, so widths
 * and columns are derived from these numbers on demand. The distinct cell ranges over the rows
 * make up the columns, and a cell is matched back to its column by comparing ranges with a small
 * tolerance. Vertical merge groups are followed downwards through right boundaries that agree.
 * Changes either map each x directly or turn a row into widths, adjust those and lay the
 * boundaries out again from the left edge.
 */
#include "dialogs/tables/TableColumns.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "document/tables/TableGeometry.h"

namespace {

// Loops over cells take their limit from here, so a negative count acts as an empty row and a huge
// one stops at kMaxTableCells.
int32_t CellCount(const TTableRowImage& image) {
    return std::clamp(image.CellCount, 0, kMaxTableCells);
}

// Saturates at the int32_t limits, where a plain cast of a large sum would change its sign.
int32_t ToInt32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// a x b / c rounded half away from zero; 0 for c = 0.
int32_t MulDivRound(int64_t a, int64_t b, int64_t c) {
    if (c == 0) return 0;
    const int64_t p = a * b;
    const bool negative = (p < 0) != (c < 0);
    // Doubling both sides adds the half without a fraction: 5 x 1 / 2 gives (10 + 2) / 4 = 3, and
    // -5 x 1 / 2 gives -3 once the sign is put back.
    const int64_t q = (std::llabs(p) * 2 + std::llabs(c)) / (std::llabs(c) * 2);
    return ToInt32(negative ? -q : q);
}

// Both ends must be near. Nearness does not carry over from one range to the next, so which range
// a cell matches depends on the order of the search; the callers take the first hit.
bool SameRange(const TTableColumn& a, const TTableColumn& b) {
    return TwipsDifference(a.left, b.left) == 0 && TwipsDifference(a.right, b.right) == 0;
}

void SortUnique(std::vector<TCellRef>& cells) {
    // std::unique drops only adjacent equals, so the sort has to come first; it orders by row,
    // then by cell.
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
}

// Sets the row's boundaries from its left edge and the widths.
void PlaceCells(TTableRowImage& image, const std::vector<int32_t>& widths) {
    // The running edge stays 64-bit and is clamped only when stored, so one saturated boundary
    // does not distort the sum.
    int64_t x = image.LeftOffset;
    for (size_t c = 0; c < widths.size(); ++c) {
        x += widths[c];
        image.Cells[c].RightX = ToInt32(x);
    }
}

}  // namespace

int32_t TableLeft(const TRowImages& images) {
    if (images.empty()) return 0;
    int32_t left = images[0].LeftOffset;
    for (const TTableRowImage& image : images) left = std::min(left, image.LeftOffset);
    return left;
}

int32_t TableWidth(const TRowImages& images) {
    // The extent counts from the table's left edge, not the row's own: with rows starting at -100
    // and 200 whose largest boundary is 9000, the width is 9100. Rows without cells add nothing,
    // and the result is never negative.
    const int32_t left = TableLeft(images);
    int32_t width = 0;
    for (const TTableRowImage& image : images)
        if (CellCount(image) > 0) width = std::max(width, ToInt32(int64_t{image.Cells[CellCount(image) - 1].RightX} - left));
    return width;
}

int32_t CellLeft(const TTableRowImage& image, int32_t cell) {
    return cell <= 0 ? image.LeftOffset : image.Cells[cell - 1].RightX;
}

int32_t CellWidth(const TTableRowImage& image, int32_t cell) {
    return ToInt32(int64_t{image.Cells[cell].RightX} - CellLeft(image, cell));
}

std::vector<TTableColumn> TableColumns(const TRowImages& images) {
    std::vector<TTableColumn> all;
    for (const TTableRowImage& image : images)
        for (int32_t c = 0; c < CellCount(image); ++c) all.push_back({CellLeft(image, c), image.Cells[c].RightX});
    // Sorting first makes the leftmost of several near ranges the one that is kept, and makes a
    // column's index its place from left to right.
    std::sort(all.begin(), all.end(),
              [](const TTableColumn& a, const TTableColumn& b) { return a.left != b.left ? a.left < b.left : a.right < b.right; });
    std::vector<TTableColumn> columns;
    for (const TTableColumn& range : all)
        if (std::none_of(columns.begin(), columns.end(), [&](const TTableColumn& c) { return SameRange(c, range); }))
            columns.push_back(range);
    return columns;
}

int32_t ColumnOfCell(const std::vector<TTableColumn>& columns, const TTableRowImage& image, int32_t cell) {
    const TTableColumn range{CellLeft(image, cell), image.Cells[cell].RightX};
    for (size_t i = 0; i < columns.size(); ++i)
        if (SameRange(columns[i], range)) return static_cast<int32_t>(i);
    return -1;
}

std::vector<int32_t> ColumnsOfCells(const TRowImages& images, const std::vector<TCellRef>& cells) {
    const std::vector<TTableColumn> columns = TableColumns(images);
    std::vector<int32_t> found;
    for (const TCellRef& ref : cells) {
        if (ref.row < 0 || ref.row >= static_cast<int32_t>(images.size()) || ref.cell >= CellCount(images[ref.row]))
            continue;
        const int32_t column = ColumnOfCell(columns, images[ref.row], ref.cell);
        if (column >= 0) found.push_back(column);
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    // The result is never empty, so the dialog may call front() and back() on it when it steps
    // through the columns.
    if (found.empty()) found.push_back(0);
    return found;
}

std::vector<TCellRef> ColumnCells(const TRowImages& images, const std::vector<int32_t>& columns) {
    const std::vector<TTableColumn> all = TableColumns(images);
    std::vector<TCellRef> cells;
    for (int32_t r = 0; r < static_cast<int32_t>(images.size()); ++r)
        for (int32_t c = 0; c < CellCount(images[r]); ++c) {
            // The given indexes count in the column list of the images as they are now; a change
            // of boundaries can renumber that list.
            const int32_t column = ColumnOfCell(all, images[r], c);
            if (std::find(columns.begin(), columns.end(), column) != columns.end()) cells.push_back({r, c});
        }
    return cells;
}

std::vector<TCellRef> AllCells(const TRowImages& images) {
    std::vector<TCellRef> cells;
    for (int32_t r = 0; r < static_cast<int32_t>(images.size()); ++r)
        for (int32_t c = 0; c < CellCount(images[r]); ++c) cells.push_back({r, c});
    return cells;
}

std::vector<TCellRef> WithoutMergeContinuations(const TRowImages& images, const std::vector<TCellRef>& cells) {
    std::vector<TCellRef> kept;
    for (const TCellRef& ref : cells)
        if (images[ref.row].Cells[ref.cell].Merged == 0) kept.push_back(ref);
    return kept;
}

std::vector<TCellRef> WithMergeContinuations(const TRowImages& images, const std::vector<TCellRef>& cells) {
    std::vector<TCellRef> all = cells;
    for (const TCellRef& ref : cells) {
        if (images[ref.row].Cells[ref.cell].MergeFirst == 0) continue;
        // Only the right boundary ties a continuation to its merge start; the left one is not
        // compared.
        const int32_t right = images[ref.row].Cells[ref.cell].RightX;
        for (int32_t r = ref.row + 1; r < static_cast<int32_t>(images.size()); ++r) {
            int32_t below = -1;
            for (int32_t c = 0; c < CellCount(images[r]) && below < 0; ++c)
                if (images[r].Cells[c].Merged != 0 && TwipsDifference(images[r].Cells[c].RightX, right) == 0) below = c;
            // The first row without a continuation at this boundary ends the group. For a start in
            // row 1 ending at 3000, with continuations ending there in rows 2, 3 and 5, rows 2 and
            // 3 are added and row 5 is not.
            if (below < 0) break;
            all.push_back({r, below});
        }
    }
    // The given cells may already include continuations, which the walk then adds a second time.
    SortUnique(all);
    return all;
}

void ScaleTable(TRowImages& images, float factor) {
    const int32_t left = TableLeft(images);
    // The table's left edge is the fixed point: with left 100 and factor 1.5, a boundary at 1100
    // moves to 1000 x 1.5 + 100 = 1600, and a row indented to 300 moves to 400.
    const auto scaled = [&](int32_t x) {
        return ToInt32(std::lround(static_cast<double>(int64_t{x} - left) * static_cast<double>(factor)) + int64_t{left});
    };
    for (TTableRowImage& image : images) {
        image.LeftOffset = scaled(image.LeftOffset);
        for (int32_t c = 0; c < CellCount(image); ++c) image.Cells[c].RightX = scaled(image.Cells[c].RightX);
    }
}

void ShiftTable(TRowImages& images, int32_t shift) {
    for (TTableRowImage& image : images) {
        image.LeftOffset = ToInt32(int64_t{image.LeftOffset} + shift);
        for (int32_t c = 0; c < CellCount(image); ++c)
            image.Cells[c].RightX = ToInt32(int64_t{image.Cells[c].RightX} + shift);
    }
}

void SetCellWidths(TRowImages& images, const std::vector<TCellRef>& targets, int32_t value, bool relative) {
    // Measured once before a row changes, so a percentage means the same length in each row.
    const int32_t tableWidth = TableWidth(images);
    for (int32_t r = 0; r < static_cast<int32_t>(images.size()); ++r) {
        TTableRowImage& image = images[r];
        const int32_t n = CellCount(image);
        std::vector<bool> target(static_cast<size_t>(n), false);
        int32_t count = 0;
        // A cell listed twice is counted once, since the count multiplies the share and divides
        // the total below.
        for (const TCellRef& ref : targets)
            if (ref.row == r && ref.cell >= 0 && ref.cell < n && !target[ref.cell]) {
                target[ref.cell] = true;
                ++count;
            }
        if (count == 0) continue;
        std::vector<int32_t> widths(static_cast<size_t>(n));
        int64_t rowWidth = 0;
        for (int32_t c = 0; c < n; ++c) rowWidth += widths[c] = CellWidth(image, c);
        if (!relative) {
            for (int32_t c = 0; c < n; ++c)
                if (target[c]) widths[c] = value;
            PlaceCells(image, widths);
            continue;
        }
        // The value is each target's share: in a table 10000 wide, two targets at 250 (25.0%) ask
        // for 10000 x 500 / 1000 = 5000 together.
        int64_t total = MulDivRound(tableWidth, int64_t{count} * value, 1000);
        // Leaves kMinCellWidth for each other cell: in a row 10000 wide with four cells and two
        // targets, the targets get at most 10000 - 360 = 9640.
        total = std::min<int64_t>(total, rowWidth - int64_t{kMinCellWidth} * (n - count));
        // The cap above can fall to zero or below in a narrow row; this keeps at least one twip
        // for each target.
        total = std::max<int64_t>(total, count);
        const int32_t each = ToInt32(total / count);
        int32_t first = -1;
        for (int32_t c = 0; c < n; ++c)
            if (target[c]) {
                widths[c] = each;
                if (first < 0) first = c;
            }
        int64_t sum = 0;
        for (int32_t width : widths) sum += width;
        // The other cells, nearest first: those to the right of the targets, then those to their left.
        std::vector<int32_t> others;
        for (int32_t c = first + 1; c < n; ++c)
            if (!target[c]) others.push_back(c);
        for (int32_t c = first - 1; c >= 0; --c)
            if (!target[c]) others.push_back(c);
        int64_t excess = sum - rowWidth;
        if (excess > 0) {
            for (int32_t c : others) {
                // A cell gives only what it has above the minimum: at 1000 wide with 900 to find,
                // it gives 820 and the next cell is asked for 80. One already narrower gives
                // nothing.
                const int64_t give = std::clamp<int64_t>(widths[c] - kMinCellWidth, 0, excess);
                widths[c] = ToInt32(widths[c] - give);
                excess -= give;
                if (excess == 0) break;
            }
        } else if (excess < 0 && !others.empty()) {
            // The excess is negative here, so subtracting it widens the nearest other cell by the
            // whole gap, including twips lost in the division by count.
            widths[others.front()] = ToInt32(widths[others.front()] - excess);
        }
        PlaceCells(image, widths);
    }
}
