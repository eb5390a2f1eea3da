// The pure rules of the object gestures: the resized picture frame, the cells beside a dragged boundary and what a
// column-edge release does to a row image in each mode.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "document/shapes/Shape.h"
#include "document/tables/TableGeometry.h"
#include "document/tables/TableRow.h"
#include "docwindow/ObjectDrags.h"
#include "layout/boxes/Box.h"

// Handles are numbered row by row: 1 2 3 along the top, 4 and 5 at the sides, 6 7 8 along the
// bottom. A corner therefore passes two of these four tests and a side handle one.
bool HandleMovesLeft(int handle) {
    return handle == 1 || handle == 4 || handle == 6;
}
bool HandleMovesRight(int handle) {
    return handle == 3 || handle == 5 || handle == 8;
}
bool HandleMovesTop(int handle) {
    return handle == 1 || handle == 2 || handle == 3;
}
bool HandleMovesBottom(int handle) {
    return handle == 6 || handle == 7 || handle == 8;
}

namespace {

// Raised to the minimum first, then lowered to the maximum (a maximum below the minimum wins).
int32_t ClampSize(int32_t size, int32_t least, int32_t most) {
    return std::min(std::max(size, least), most);
}

// Halves to even, as the frame and the scaled widths round.
int32_t RoundEven(double v) {
    // Depends on the default floating-point rounding mode: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int32_t>(std::nearbyint(v));
}

int32_t CellLeft(const TTableRowImage& row, int cell) {
    // A cell stores just its right edge, so its left edge is read from the neighbour. Code that
    // rewrites edges one after another gets the new value here once the neighbour has been
    // changed.
    return cell == 0 ? row.LeftOffset : row.Cells[cell - 1].RightX;
}

int Count(const TTableRowImage& row) {
    return std::clamp<int32_t>(row.CellCount, 0, kMaxTableCells);
}

}  // namespace

TRect ResizePictureFrame(const TPictureResizeState& p, int32_t x, int32_t y, bool lockAspect, double ratio) {
    const TRect& s = p.StartFrame;
    TRect f = p.Frame;
    // Each size is measured from the opposite edge as it was at the press, so the limits do not
    // drift from step to step. With right 200 and MinWidth 20, a pointer at 195 puts the left edge
    // at 180.
    if (HandleMovesLeft(p.Handle)) f.left = s.right - ClampSize(s.right - x, p.MinWidth, p.MaxWidth);
    if (HandleMovesRight(p.Handle)) f.right = s.left + ClampSize(x - s.left, p.MinWidth, p.MaxWidth);
    if (HandleMovesTop(p.Handle)) f.top = s.bottom - ClampSize(s.bottom - y, p.MinHeight, p.MaxHeight);
    if (HandleMovesBottom(p.Handle)) f.bottom = s.top + ClampSize(y - s.top, p.MinHeight, p.MaxHeight);
    const bool corner = p.Handle == 1 || p.Handle == 3 || p.Handle == 6 || p.Handle == 8;
    const int32_t w = f.right - f.left, h = f.bottom - f.top;
    // A side handle never changes the other dimension; a locked corner follows the picture's own proportions.
    if (corner && lockAspect && ratio > 0 && w > 0 && h > 0) {
        // The dimension too short for the ratio grows and the other stays. With ratio 2, a 100 x
        // 80 frame gives 1.25 and becomes 160 x 80. The growth goes to the edge the handle moves,
        // so the opposite corner stays put.
        const double e = static_cast<double>(w) / h;
        if (e < ratio) {
            const int32_t width = RoundEven(ratio * h);
            if (HandleMovesLeft(p.Handle))
                f.left = f.right - width;
            else
                f.right = f.left + width;
        } else if (e > ratio) {
            const int32_t height = RoundEven(w / ratio);
            if (HandleMovesTop(p.Handle))
                f.top = f.bottom - height;
            else
                f.bottom = f.top + height;
        }
    }
    return f;
}

std::pair<int, int> FindBorderCells(const TTableRowImage& row, int32_t boundary) {
    const int n = Count(row);
    for (int i = 0; i <= n; ++i) {
        // A row of n cells has n + 1 boundaries, and boundary i is the left edge of cell i. With
        // three cells, boundary 0 gives {-1, 0} and boundary 3 gives {2, -1}; when two lie nearly
        // together the left one wins.
        const int32_t at = i == 0 ? row.LeftOffset : row.Cells[i - 1].RightX;
        if (TwipsNearlyEqual(at, boundary)) return {i - 1, i == n ? -1 : i};
    }
    return {-1, -1};
}

bool InColumnRanges(const TColumnRanges& ranges, int32_t right) {
    // A range excludes its start and includes its end: a right edge at the start belongs to the
    // column before the range, one at the end to the range's last column.
    for (const auto& [from, to] : ranges)
        if (TwipsDifference(right, from) > 0 && TwipsDifference(right, to) <= 0) return true;
    return false;
}

// Scaling shrinks the counted cells by one common factor, so the narrowest one sets the limit.
// Widths 1000 and 500 sum to 1500; the smallest allowed sum is 1500 * 180 / 500 = 540, which
// leaves room for 960, and a delta of 1200 is cut to that.
int32_t LimitScaledDelta(const TTableRowImage& row, int32_t boundary, int32_t delta, const TColumnRanges* ranges) {
    if (delta == 0) return 0;
    int64_t sum = 0;
    int32_t narrowest = 0;
    for (int j = 0; j < Count(row); ++j) {
        const int32_t right = row.Cells[j].RightX;
        if (ranges && !InColumnRanges(*ranges, right)) continue;
        const int32_t d = TwipsDifference(right, boundary);
        // A move to the left shrinks the cells ending at or before the boundary, a move to the
        // right those ending after it.
        if (delta < 0 ? d > 0 : d <= 0) continue;  // not on the shrinking side
        const int32_t w = right - CellLeft(row, j);
        sum += w;
        if (narrowest == 0 || w < narrowest) narrowest = w;
    }
    if (sum <= 0 || narrowest <= 0) return delta;
    // The 64-bit sum is capped because MulDiv takes 32-bit values.
    const int32_t s = static_cast<int32_t>(std::min<int64_t>(sum, 0x7FFFFFFF));
    // When the narrowest cell is already under the minimum the product exceeds the sum, and the
    // room becomes 0 instead of negative.
    const int32_t room = std::max(0, s - MulDiv(s, kCellMinimum, narrowest));
    const int32_t magnitude = std::min(std::abs(delta), room);
    return delta < 0 ? -magnitude : magnitude;
}

void ApplyColumnEdgeDrag(uint8_t mode, int32_t boundary, int32_t delta, TTableRowImage& row,
                         const TColumnRanges* ranges) {
    const auto [l, r] = FindBorderCells(row, boundary);
    // A row without this boundary is left unchanged.
    if (l == -1 && r == -1) return;
    const int n = Count(row);
    auto moveBoundary = [&] {
        if (l == -1)
            row.LeftOffset += delta;
        else
            row.Cells[l].RightX += delta;
    };
    if (mode == cdmPlain || mode == cdmShift) {
        moveBoundary();
        // With the row's left edge dragged, l is -1 and the loop starts at cell 0, so the whole
        // row moves and keeps its widths.
        if (mode == cdmShift)
            for (int j = l + 1; j < n; ++j) row.Cells[j].RightX += delta;
        return;
    }
    // The old widths are taken before any edge is written; the scaling below needs them after
    // neighbouring edges have changed.
    std::vector<int32_t> w(static_cast<size_t>(n));
    std::vector<bool> marked(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
        w[j] = row.Cells[j].RightX - CellLeft(row, j);
        marked[j] = mode == cdmScale || !ranges || InColumnRanges(*ranges, row.Cells[j].RightX);
    }
    // A single cell on this side needs no scaling, as moving the boundary resizes it.
    if (l > 0) {
        // When no column on this side is selected, they all share the change; otherwise the cell
        // at the boundary would take the whole of it.
        if (std::none_of(marked.begin(), marked.begin() + l + 1, [](bool b) { return b; }))
            std::fill(marked.begin(), marked.begin() + l + 1, true);
        int64_t total = 0;
        for (int j = 0; j <= l; ++j)
            if (marked[j]) total += w[j];
        // Widths 1000 and 500 with delta 150 give a factor of 1.1, hence 1100 and 550.
        const double k = total > 0 ? static_cast<double>(delta) / static_cast<double>(total) + 1 : 1;
        // Runs left to right because CellLeft must read the edge just written. Cell l is left out:
        // its right edge is the boundary, moved by exactly delta below, so it takes up the
        // rounding.
        for (int j = 0; j < l; ++j)
            row.Cells[j].RightX = CellLeft(row, j) + (marked[j] ? RoundEven(w[j] * k) : w[j]);
    }
    moveBoundary();
    if (r != -1 && r < n - 1) {
        if (std::none_of(marked.begin() + r, marked.end(), [](bool b) { return b; }))
            std::fill(marked.begin() + r, marked.end(), true);
        int64_t total = 0;
        for (int j = r; j < n; ++j)
            if (marked[j]) total += w[j];
        const double k = total > 0 ? 1 - static_cast<double>(delta) / static_cast<double>(total) : 1;
        // Works back from the row's right end, which is never written and so stays fixed. Widths
        // 600 and 300 with delta 90 give a factor of 0.9: the last cell gets 270 and cell r keeps
        // the remaining 540.
        for (int j = n - 2; j >= r; --j)
            row.Cells[j].RightX = row.Cells[j + 1].RightX - (marked[j + 1] ? RoundEven(w[j + 1] * k) : w[j + 1]);
    }
}

bool SameRangeLists(const TColumnRanges& a, const TColumnRanges& b) {
    if (a.size() != b.size()) return false;
    // Ranges are compared by position, so the same ranges in another order count as different.
    for (size_t i = 0; i < a.size(); ++i)
        if (!TwipsNearlyEqual(a[i].first, b[i].first) || !TwipsNearlyEqual(a[i].second, b[i].second)) return false;
    return true;
}

bool IsContinuationCell(const TTableRowImage& row, int cell) {
    // An index out of range, such as the -1 of a failed CellAtRight, gives false, and that ends
    // the walks of MergeSpan.
    return cell >= 0 && cell < Count(row) && row.Cells[cell].Merged && !row.Cells[cell].MergeFirst;
}

bool IsVerticallyMerged(const TTableRowImage& row, int cell) {
    return cell >= 0 && cell < Count(row) && (row.Cells[cell].Merged || row.Cells[cell].MergeFirst);
}

namespace {

// The cell of the row whose right boundary is nearly the value; -1 none.
int CellAtRight(const TTableRowImage& row, int32_t right) {
    for (int j = 0; j < Count(row); ++j)
        if (TwipsNearlyEqual(row.Cells[j].RightX, right)) return j;
    return -1;
}

}  // namespace

// Cells are matched by right edge, not by index, since rows may be divided differently. If row 2
// starts a merge and rows 3 and 4 continue it, a call for row 3 climbs to 2, descends to 4 and
// returns {2, 4}. An invalid cell gives just its own row.
std::pair<int, int> MergeSpan(const std::vector<TTableRowImage>& table, int r, int c) {
    const int rows = static_cast<int>(table.size());
    if (r < 0 || r >= rows || c < 0 || c >= Count(table[r])) return {r, r};
    const int32_t right = table[r].Cells[c].RightX;
    int first = r;
    while (first > 0 && IsContinuationCell(table[first], CellAtRight(table[first], right))) --first;
    int last = r;
    while (last + 1 < rows && IsContinuationCell(table[last + 1], CellAtRight(table[last + 1], right))) ++last;
    return {first, last};
}

// The sign of the old field survives the drag: an old -400 dragged to 100 in a fully merged row is
// first raised to 180 and stored as -180.
int32_t DraggedRowHeight(int32_t oldHeight, int32_t h, bool allMerged, bool down) {
    if (h < std::abs(oldHeight) && allMerged) h = std::max(h, kCellMinimum);
    if (oldHeight < 0) return -h;
    if (oldHeight > 0) return h;
    return down ? h : 0;  // an automatic height dragged up stays automatic
}

// Between two equal distances the nearer-left choice wins: a shape as far from the left edge as from the centre
// stays left unless the right edge is strictly nearer.
uint8_t ColumnAlignment(int32_t dLeft, int32_t dCentre, int32_t dRight) {
    // Right must be strictly nearest, while centre wins a tie with right: distances 9, 4, 4 give
    // 2, and 5, 5, 9 give 1.
    if (dRight < dCentre && dRight < dLeft) return 3;
    if (dCentre <= dRight && dCentre < dLeft) return 2;
    return 1;
}

int32_t ResizedShapeSide(int32_t snappedTwips, int32_t oldTwips, bool moves) {
    return moves ? std::max(kMinShapeSize, snappedTwips) : oldTwips;
}

namespace {

void AddSnapEdges(const TBox& box, int32_t start, int32_t end, int32_t size, bool vertical,
                  std::vector<int32_t>& out) {
    const int32_t innerStart = start + (vertical ? box.Insets.top : box.Insets.left);
    const int32_t innerEnd = end - (vertical ? box.Insets.bottom : box.Insets.right);
    // For a box from 1000 to 5000 with insets of 100 and a shape of 800, the start edge yields
    // 1000 and 200, the inner end 4900 and 4100.
    for (const int32_t edge : {start, end, innerStart, innerEnd})
        for (const int32_t at : {edge, edge - size})
            if (std::find(out.begin(), out.end(), at) == out.end()) out.push_back(at);
}

// origin: the box's top-left (twips) on the page.
void WalkSnapEdges(const TBox& box, TPoint32 origin, int32_t size, bool vertical, std::vector<int32_t>& out) {
    const int32_t start = vertical ? origin.y : origin.x;
    AddSnapEdges(box, start, start + (vertical ? box.Height() : box.Width()), size, vertical, out);
    for (int i = 0; i < box.ChildCount(); ++i) {
        const TBox* child = box.Child(i);
        if (!child) continue;
        // A child's bounds count from its parent's corner, so the origins add up on the way down
        // to page coordinates.
        WalkSnapEdges(*child, TPoint32{origin.x + child->Bounds.left, origin.y + child->Bounds.top}, size, vertical,
                      out);
    }
}

}  // namespace

// The page's own rectangle starts at its corner, whatever its bounds say about where it lies in the document.
std::vector<int32_t> CollectSnapEdges(const TBox& page, int32_t size, bool vertical) {
    std::vector<int32_t> out;
    WalkSnapEdges(page, TPoint32{0, 0}, size, vertical, out);
    return out;
}

// A point dragged far outside the shape stays where a stored polygon may reach, so the release always stores it.
std::vector<TPoint32> DragWrapVertex(std::vector<TPoint32> polygon, int32_t vertex, TPoint32 point) {
    point.x = std::clamp(point.x, -kWrapCoordLimit, kWrapCoordLimit);
    point.y = std::clamp(point.y, -kWrapCoordLimit, kWrapCoordLimit);
    const auto n = static_cast<int64_t>(polygon.size());
    if (vertex >= 0) {
        // A vertex past the end changes nothing.
        if (vertex < n) polygon[static_cast<size_t>(vertex)] = point;
    } else {
        // On a square, -2 inserts between vertices 1 and 2, and -4 appends, which puts the point
        // on the closing edge. Widening before the negation keeps the lowest 32-bit value from
        // overflowing.
        const int64_t at = std::min<int64_t>(-static_cast<int64_t>(vertex), n);
        polygon.insert(polygon.begin() + at, point);
    }
    return polygon;
}

bool DeleteWrapVertex(std::vector<TPoint32>& polygon, bool own, int32_t vertex) {
    // A negative number names an edge rather than a stored vertex, so there is nothing to delete.
    if (vertex < 0 || vertex >= static_cast<int64_t>(polygon.size())) return false;
    if (own && polygon.size() <= 3) return false;
    polygon.erase(polygon.begin() + vertex);
    return true;
}
