// Tracing a picture's outline into a wrap polygon.
//
// The picture is looked at as a grid of cells of 2 x 2 pixels (a picture wider or higher than kMaxTraceSide is
// scaled down first, which only coarsens the result: the polygon is relative to the picture). The sampling
// radius is r = min(8, max(2, (width + height) / 200)). A cell is ink when the colour bytes of a window around
// it (pixels 2x - r/2 to 2x + r/2 + 2, likewise vertically, clipped to the picture) average below 248; other
// cells are background.
//
// The polygon that shrinks around the ink is the boundary of the cells that background cannot reach from
// outside: background cells are flooded through their sides from the grid's border, and what stays (the ink
// and any background it encloses) is the solid region. This is where peeling background cells off a polygon that
// starts as the grid's border, edge by edge, comes to rest; the flood gets there in one pass over the grid.
//
// The solid region may fall apart into several components (letters of a word). Each component, connected through
// cell sides, is traced along the cell corners with the component on the right (clockwise on screen), keeping the
// corners where the direction changes. Its ring loses its spikes (a vertex equal to a neighbour, or whose two
// neighbours are the same point), is simplified by Ramer-Douglas-Peucker over the ring closed by its first
// vertex (a vertex stays when its squared distance from the segment between the kept ends exceeds r), and loses
// spikes again. A ring left with fewer than three vertices is too small to matter. The rings are joined, the
// largest component first, into one polygon through zero-width slits between their nearest vertices: a slit's two
// sides cancel, so the slit adds no area to the region the polygon encloses. The vertices are then scaled from
// grid corners to 1/21600 of the picture.
//
// Bounds: one summed-area table of the (scaled) picture and a byte and a label per cell; the fill, the labels
// and the traces are linear in the cells; the joins are quadratic in the vertices kept, of which there are at
// most kMaxTracedPoints (beyond that the plain rectangle is the answer).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "document/shapes/DocGraphic.h"
#include "document/shapes/Shape.h"
#include "foundation/List.h"
#include "foundation/runtime/Memory.h"
#include "graphics/Bitmap.h"
#include "graphics/Jpeg.h"
#include "graphics/Png.h"

namespace {

constexpr int64_t kInkLimitPerPixel = 744;  // three colour bytes averaging below 248

enum : uint8_t { kInk = 1, kBackground = 2, kOutside = 3 };

struct TGrid {
    int w = 0, h = 0;  // pixels
    int W = 0, H = 0;  // cells
    int r = 2;
    std::vector<uint32_t> sums;  // summed-area table of b + g + r, (w + 1) x (h + 1)
    std::vector<uint8_t> state;  // per cell

    uint32_t Sum(int x0, int y0, int x1, int y1) const {
        const size_t stride = static_cast<size_t>(w) + 1;
        return sums[y1 * stride + x1] - sums[y0 * stride + x1] - sums[y1 * stride + x0] + sums[y0 * stride + x0];
    }
    bool Classify(int cx, int cy) const {
        const int x0 = std::max(0, 2 * cx - r / 2), x1 = std::min(w, 2 * cx + r / 2 + 2);
        const int y0 = std::max(0, 2 * cy - r / 2), y1 = std::min(h, 2 * cy + r / 2 + 2);
        const int64_t count = static_cast<int64_t>(x1 - x0) * (y1 - y0);
        return count > 0 && static_cast<int64_t>(Sum(x0, y0, x1, y1)) < kInkLimitPerPixel * count;
    }
};

bool Same(const TPoint32& a, const TPoint32& b) {
    return a.x == b.x && a.y == b.y;
}

// Spikes and repeated vertices of a ring (no closing vertex), in one pass with a stack and a settling of the
// place where the ring's end meets its start.
void RemoveSpikes(std::vector<TPoint32>& ring) {
    std::vector<TPoint32> s;
    s.reserve(ring.size());
    for (const TPoint32& p : ring) {
        s.push_back(p);
        for (;;) {
            const size_t n = s.size();
            if (n >= 2 && Same(s[n - 1], s[n - 2])) {
                s.pop_back();
            } else if (n >= 3 && Same(s[n - 1], s[n - 3])) {
                s.pop_back();
                s.pop_back();
            } else {
                break;
            }
        }
    }
    size_t head = 0;
    for (;;) {
        const size_t n = s.size() - head;
        if (n < 3) break;
        if (Same(s.back(), s[head])) {
            s.pop_back();
        } else if (Same(s[s.size() - 2], s[head])) {  // the last vertex is a spike between them
            s.pop_back();
            s.pop_back();
        } else if (Same(s.back(), s[head + 1])) {  // the first vertex is a spike between them
            ++head;
            s.pop_back();
        } else {
            break;
        }
    }
    ring.assign(s.begin() + static_cast<std::ptrdiff_t>(head), s.end());
    if (ring.size() < 3) ring.clear();
}

double SquaredDistanceToSegment(const TPoint32& p, const TPoint32& a, const TPoint32& b) {
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double px = static_cast<double>(p.x) - a.x, py = static_cast<double>(p.y) - a.y;
    const double length = dx * dx + dy * dy;
    double t = length > 0 ? (px * dx + py * dy) / length : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = px - t * dx, ey = py - t * dy;
    return ex * ex + ey * ey;
}

// Ramer-Douglas-Peucker over the ring closed by its first vertex, with an explicit stack.
void Simplify(std::vector<TPoint32>& ring, double tolerance) {
    if (ring.size() < 3) return;
    std::vector<TPoint32> closed(ring);
    closed.push_back(ring.front());
    std::vector<uint8_t> keep(closed.size(), 0);
    keep.front() = keep.back() = 1;
    std::vector<std::pair<size_t, size_t>> stack{{0, closed.size() - 1}};
    while (!stack.empty()) {
        const auto [first, last] = stack.back();
        stack.pop_back();
        double worst = -1;
        size_t at = first;
        for (size_t i = first + 1; i < last; ++i) {
            const double d = SquaredDistanceToSegment(closed[i], closed[first], closed[last]);
            if (d > worst) {
                worst = d;
                at = i;
            }
        }
        if (at != first && worst > tolerance) {
            keep[at] = 1;
            stack.push_back({first, at});
            stack.push_back({at, last});
        }
    }
    ring.clear();
    for (size_t i = 0; i + 1 < closed.size(); ++i)
        if (keep[i]) ring.push_back(closed[i]);
}

// The ring of corners around one component, kept on the right, from the top-left corner of its first cell.
std::vector<TPoint32> TraceComponent(const std::vector<int32_t>& labels, int W, int H, int32_t label, int sx,
                                     int sy) {
    auto in = [&](int cx, int cy) {
        return cx >= 0 && cy >= 0 && cx < W && cy < H && labels[static_cast<size_t>(cy) * W + cx] == label;
    };
    static constexpr int kDx[4] = {1, 0, -1, 0}, kDy[4] = {0, 1, 0, -1};  // east, south, west, north
    std::vector<TPoint32> ring{{sx, sy}};
    int px = sx, py = sy, d = 0;
    const int64_t limit = 4 * static_cast<int64_t>(W) * H + 8;
    for (int64_t step = 0; step < limit; ++step) {
        px += kDx[d];
        py += kDy[d];
        bool aheadLeft = false, aheadRight = false;
        switch (d) {
            case 0: aheadLeft = in(px, py - 1), aheadRight = in(px, py); break;
            case 1: aheadLeft = in(px, py), aheadRight = in(px - 1, py); break;
            case 2: aheadLeft = in(px - 1, py), aheadRight = in(px - 1, py - 1); break;
            default: aheadLeft = in(px - 1, py - 1), aheadRight = in(px, py - 1); break;
        }
        const int next = aheadLeft ? (d + 3) % 4 : aheadRight ? d : (d + 1) % 4;
        if (px == sx && py == sy && next == 0) break;
        if (next != d) ring.push_back(TPoint32{px, py});
        d = next;
    }
    return ring;
}

struct TComponent {
    int64_t cells;
    std::vector<TPoint32> ring;
};

// The polygon joins the ring through a slit between their nearest vertices.
void JoinRing(std::vector<TPoint32>& polygon, const std::vector<TPoint32>& ring) {
    size_t bestI = 0, bestJ = 0;
    int64_t best = INT64_MAX;
    for (size_t i = 0; i < polygon.size(); ++i) {
        for (size_t j = 0; j < ring.size(); ++j) {
            const int64_t dx = static_cast<int64_t>(polygon[i].x) - ring[j].x;
            const int64_t dy = static_cast<int64_t>(polygon[i].y) - ring[j].y;
            if (dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                bestI = i;
                bestJ = j;
            }
        }
    }
    std::vector<TPoint32> joined;
    joined.reserve(polygon.size() + ring.size() + 2);
    joined.insert(joined.end(), polygon.begin(), polygon.begin() + static_cast<std::ptrdiff_t>(bestI) + 1);
    joined.insert(joined.end(), ring.begin() + static_cast<std::ptrdiff_t>(bestJ), ring.end());
    joined.insert(joined.end(), ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(bestJ) + 1);
    joined.push_back(polygon[bestI]);
    joined.insert(joined.end(), polygon.begin() + static_cast<std::ptrdiff_t>(bestI) + 1, polygon.end());
    polygon.swap(joined);
}

// 24- and 32-bit pictures are read where they are; others are converted (and huge ones scaled) first.
bool BuildGrid(TBitmap& bitmap, TGrid& grid) {
    if (bitmap.GetEmpty()) return false;
    TBitmap* source = &bitmap;
    std::unique_ptr<TBitmap> work;
    const int side = std::max(bitmap.GetWidth(), bitmap.GetHeight());
    if (side > kMaxTraceSide) {
        const int width = std::max(1, static_cast<int>(static_cast<int64_t>(bitmap.GetWidth()) * kMaxTraceSide / side));
        const int height =
            std::max(1, static_cast<int>(static_cast<int64_t>(bitmap.GetHeight()) * kMaxTraceSide / side));
        work = bitmap.CreateScaledCopy(width, height, false);
        source = work.get();
    }
    const int bits = source->GetBitsPerPixel();
    if (bits != 24 && bits != 32) {
        if (!work) {
            work = std::make_unique<TBitmap>();
            work->Assign(source);
            source = work.get();
        }
        work->SetPixelFormat(pf24bit);
    }
    const int step = source->GetBitsPerPixel() == 32 ? 4 : 3;
    grid.w = source->GetWidth();
    grid.h = source->GetHeight();
    if (grid.w <= 0 || grid.h <= 0) return false;
    grid.W = (grid.w + 1) / 2;
    grid.H = (grid.h + 1) / 2;
    grid.r = std::min(8, std::max(2, (grid.w + grid.h) / 200));
    TList rows;
    source->GetScanLines(rows);
    const size_t stride = static_cast<size_t>(grid.w) + 1;
    grid.sums.assign(stride * (static_cast<size_t>(grid.h) + 1), 0);
    for (int y = 0; y < grid.h; ++y) {
        const auto* p = static_cast<const uint8_t*>(rows[y]);
        const uint32_t* above = grid.sums.data() + static_cast<size_t>(y) * stride;
        uint32_t* row = grid.sums.data() + static_cast<size_t>(y + 1) * stride;
        uint32_t rowSum = 0;
        for (int x = 0; x < grid.w; ++x, p += step) {
            rowSum += static_cast<uint32_t>(p[0]) + p[1] + p[2];
            row[x + 1] = above[x + 1] + rowSum;
        }
    }
    grid.state.assign(static_cast<size_t>(grid.W) * grid.H, 0);
    for (int cy = 0; cy < grid.H; ++cy)
        for (int cx = 0; cx < grid.W; ++cx)
            grid.state[static_cast<size_t>(cy) * grid.W + cx] = grid.Classify(cx, cy) ? kInk : kBackground;
    return true;
}

// Background reachable from outside the grid through cell sides becomes outside.
void FloodOutside(TGrid& grid) {
    const int W = grid.W, H = grid.H;
    std::vector<int32_t> queue;
    auto visit = [&](int cx, int cy) {
        uint8_t& s = grid.state[static_cast<size_t>(cy) * W + cx];
        if (s != kBackground) return;
        s = kOutside;
        queue.push_back(cy * W + cx);
    };
    for (int cx = 0; cx < W; ++cx) {
        visit(cx, 0);
        visit(cx, H - 1);
    }
    for (int cy = 0; cy < H; ++cy) {
        visit(0, cy);
        visit(W - 1, cy);
    }
    while (!queue.empty()) {
        const int32_t i = queue.back();
        queue.pop_back();
        const int cx = i % W, cy = i / W;
        if (cx > 0) visit(cx - 1, cy);
        if (cx + 1 < W) visit(cx + 1, cy);
        if (cy > 0) visit(cx, cy - 1);
        if (cy + 1 < H) visit(cx, cy + 1);
    }
}

}  // namespace

void TraceBitmapOutline(TBitmap& bitmap, std::vector<TPoint32>& polygon) {
    polygon.clear();
    TGrid grid;
    if (!BuildGrid(bitmap, grid)) return;
    FloodOutside(grid);
    const int W = grid.W, H = grid.H;
    std::vector<int32_t> labels(static_cast<size_t>(W) * H, 0);
    std::vector<TComponent> components;
    std::vector<int32_t> queue;
    int64_t keptVertices = 0;
    for (int sy = 0; sy < H; ++sy) {
        for (int sx = 0; sx < W; ++sx) {
            const size_t start = static_cast<size_t>(sy) * W + sx;
            if (grid.state[start] == kOutside || labels[start] != 0) continue;
            const int32_t label = static_cast<int32_t>(components.size()) + 1;
            int64_t cells = 0;
            labels[start] = label;
            queue.assign(1, static_cast<int32_t>(start));
            while (!queue.empty()) {
                const int32_t i = queue.back();
                queue.pop_back();
                ++cells;
                const int cx = i % W, cy = i / W;
                const int nx[4] = {cx - 1, cx + 1, cx, cx}, ny[4] = {cy, cy, cy - 1, cy + 1};
                for (int k = 0; k < 4; ++k) {
                    if (nx[k] < 0 || ny[k] < 0 || nx[k] >= W || ny[k] >= H) continue;
                    const size_t j = static_cast<size_t>(ny[k]) * W + nx[k];
                    if (grid.state[j] == kOutside || labels[j] != 0) continue;
                    labels[j] = label;
                    queue.push_back(static_cast<int32_t>(j));
                }
            }
            TComponent component{cells, TraceComponent(labels, W, H, label, sx, sy)};
            RemoveSpikes(component.ring);
            Simplify(component.ring, grid.r);
            RemoveSpikes(component.ring);
            if (component.ring.size() < 3) continue;
            keptVertices += static_cast<int64_t>(component.ring.size()) + 2;
            if (keptVertices > kMaxTracedPoints) return;
            components.push_back(std::move(component));
        }
    }
    if (components.empty()) return;
    std::stable_sort(components.begin(), components.end(),
                     [](const TComponent& a, const TComponent& b) { return a.cells > b.cells; });
    polygon = components.front().ring;
    for (size_t k = 1; k < components.size(); ++k) JoinRing(polygon, components[k].ring);
    RemoveSpikes(polygon);
    if (polygon.size() < 3) {
        polygon.clear();
        return;
    }
    for (TPoint32& p : polygon) {
        p.x = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(p.x) * kWrapUnits / W, 0,
                                                        kWrapUnits));
        p.y = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(p.y) * kWrapUnits / H, 0,
                                                        kWrapUnits));
    }
}

// A decoded PNG or JPEG is traced where it is; only a metafile is drawn into a bitmap first.
void TDocGraphic::TraceWrapPolygon(TMemory& out) {
    std::vector<TPoint32> polygon;
    try {
        TPictureUse use(*this);
        if (use.Loaded()) {
            TBitmap* source = png_ ? static_cast<TBitmap*>(png_.get()) : jpeg_ ? &jpeg_->Bitmap() : nullptr;
            std::unique_ptr<TBitmap> drawn;
            if (!source || source->GetEmpty()) {
                drawn = GetBitmap();
                source = drawn.get();
            }
            if (source) TraceBitmapOutline(*source, polygon);
        }
    } catch (...) {
        polygon.clear();
    }
    if (polygon.size() <= 2) polygon.assign(std::begin(kDefaultWrapPolygon), std::end(kDefaultWrapPolygon));
    out.SetData(polygon.data(), static_cast<int32_t>(polygon.size() * sizeof(TPoint32)));
}
