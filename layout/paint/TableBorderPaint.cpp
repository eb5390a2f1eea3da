// The borders of a table box.
//
// Every real cell box gives four edges, collected into chains: one chain per x for vertical edges and one per y
// for horizontal ones (pixels relative to the table box). An edge reaches past the cell's corners by half of
// the thinner of its own band and the border crossing it there, so that corners close. Along a chain a new edge
// fills the gaps between the segments already there and takes over the parts it overlaps only where its border
// wins by precedence; then touching segments with equal borders are joined into one, and all segments of all
// chains are drawn weakest first, so that where bands cross the stronger border lies on top.
//
// The edges and the merged segments live in one process-wide buffer sized by the table box's children (a cell
// gives at most four edges, and a chain of n edges at most 2n - 1 segments), which only grows.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "document/formatting/BorderSet.h"
#include "document/colors/ColorManager.h"
#include "document/Doc.h"
#include "document/tables/TableRow.h"
#include "foundation/settings/Options.h"
#include "layout/boxes/Box.h"
#include "layout/paint/BoxPaintInternal.h"
#include "layout/paint/PagePaint.h"

namespace {

constexpr int32_t kBytesPerChild = 384;
constexpr int32_t kMinBufferBytes = 0x40000;
constexpr int32_t kRecordsPerChild = 12;  // four edges and at most eight merged segments per cell
constexpr int kGridlinePattern = 2;       // a dot every fifth pixel
constexpr uint32_t kGridlineGrey = 0x808080;
constexpr uint32_t kInactiveGrey = 0xC0C0C0;
constexpr int32_t kGridlineTwips = 10;  // the band a gridline takes

struct TSegment {
    int32_t coord;  // x of a vertical chain, y of a horizontal one
    int32_t from;   // along the chain; from < to
    int32_t to;
    int32_t order;  // collection order, which settles ties
    const TCellBorder* border;
    uint8_t vertical;
};
static_assert(sizeof(TSegment) * kRecordsPerChild <= kBytesPerChild);

// The process-wide segment buffer. Main thread only.
struct TSegmentBuffer {
    std::unique_ptr<TSegment[]> records;
    int32_t bytes = 0;
    int32_t Capacity() const { return bytes / static_cast<int32_t>(sizeof(TSegment)); }
    void Reserve(int children) {
        const int64_t need = std::max<int64_t>(kMinBufferBytes, int64_t{kBytesPerChild} * std::max(children, 1));
        if (need <= bytes) return;
        const int64_t grown = bytes == 0 ? need : 2 * need;
        records = std::make_unique<TSegment[]>(static_cast<size_t>(grown / static_cast<int64_t>(sizeof(TSegment))));
        bytes = static_cast<int32_t>(grown);
    }
};
TSegmentBuffer gBuffer;

bool IsNoLine(int32_t style) {
    return style == kNoBorderLine;
}

int Compare(const TSegment& a, const TSegment& b) {
    return CompareBorderPrecedence(*a.border, *b.border, nullptr, nullptr);
}

// A chain being merged: its segments in order along it, without overlaps. Reused between paints.
std::vector<TSegment>& Chain() {
    static std::vector<TSegment> chain;
    return chain;
}
std::vector<TSegment>& Scratch() {
    static std::vector<TSegment> scratch;
    return scratch;
}

TSegment Piece(const TSegment& of, int32_t from, int32_t to) {
    TSegment piece = of;
    piece.from = from;
    piece.to = to;
    return piece;
}

void Merge(std::vector<TSegment>& chain, const TSegment& edge) {
    std::vector<TSegment>& out = Scratch();
    out.clear();
    int32_t pos = edge.from;  // where the part of the edge not yet placed begins
    for (const TSegment& s : chain) {
        if (pos >= edge.to || s.to <= pos) {
            out.push_back(s);
            continue;
        }
        if (s.from >= edge.to) {
            out.push_back(Piece(edge, pos, edge.to));
            pos = edge.to;
            out.push_back(s);
            continue;
        }
        if (s.from > pos) {
            out.push_back(Piece(edge, pos, s.from));
            pos = s.from;
        }
        const int32_t overlapTo = std::min(s.to, edge.to);
        if (Compare(edge, s) > 0) {
            if (s.from < pos) out.push_back(Piece(s, s.from, pos));
            out.push_back(Piece(edge, pos, overlapTo));
            if (s.to > overlapTo) out.push_back(Piece(s, overlapTo, s.to));
        } else {
            out.push_back(s);
        }
        pos = overlapTo;
    }
    if (pos < edge.to) out.push_back(Piece(edge, pos, edge.to));
    chain.swap(out);
}

struct TEdgeContext {
    const TDoc& doc;
    bool pageLayout;
    bool gridlines;
    bool tableStart;
};

int32_t OwnThickness(const TDoc& doc, const TCellBorder& b) {
    if (IsNoLine(b.Style) || b.Style == kUndefinedBorderStyle) return 0;
    return doc.TwipsToPixelsY(b.Width);
}

int32_t CrossWidth(const TCellBorder& b) {
    return IsNoLine(b.Style) || b.Style == kUndefinedBorderStyle ? 0 : std::max(0, b.ResolvedPixels);
}

// The four edges of a real cell box, appended at records[count].
void CollectEdges(const TEdgeContext& c, const TCellBox& cell, TSegment* records, int32_t& count, int32_t capacity) {
    const TCellBorder* borders = cell.Cell->Borders;
    const TRect& r = cell.ViewBounds;
    const bool top = c.pageLayout || (cell.Is(bfNewCell) && (!cell.Is(bfFirstRowPart) || c.tableStart));
    const bool bottom = c.pageLayout || cell.Is(bfCellComplete);
    auto add = [&](int side, bool vertical, int32_t coord, int32_t from, int32_t to, int startSide, int endSide) {
        const TCellBorder& b = borders[side];
        if (IsNoLine(b.Style) && !c.gridlines) return;
        const int32_t own = OwnThickness(c.doc, b);
        const int32_t startCross = CrossWidth(borders[startSide]), endCross = CrossWidth(borders[endSide]);
        const int32_t start = from - std::min(own, startCross) / 2;
        const int32_t end = to + std::min((own + 1) / 2, (endCross + 1) / 2);
        if (end <= start || count >= capacity) return;
        records[count] = TSegment{coord, start, end, count, &b, static_cast<uint8_t>(vertical)};
        ++count;
    };
    add(bdLeft, true, r.left, r.top, r.bottom, bdTop, bdBottom);
    add(bdRight, true, r.right, r.top, r.bottom, bdTop, bdBottom);
    if (top) add(bdTop, false, r.top, r.left, r.right, bdLeft, bdRight);
    if (bottom) add(bdBottom, false, r.bottom, r.left, r.right, bdLeft, bdRight);
}

uint32_t Grey(int level) {
    return static_cast<uint32_t>(level) * 0x010101u;
}

struct TDrawContext {
    const box_paint::TPaintTarget& t;
    int32_t x, y;             // the table box's device position
    int32_t width, height;    // its view size
    int32_t horizontalLimit;  // horizontal bands end above this (the page's bottom in normal and web view)
    bool inactive;
};

void DrawSegment(const TDrawContext& c, const TSegment& s) {
    const TDoc& doc = c.t.doc;
    const TCellBorder& b = *s.border;
    const bool undefined = b.Style == kUndefinedBorderStyle, gridline = IsNoLine(b.Style);
    const int32_t thickness = undefined ? 9 : std::max(1, doc.TwipsToPixelsY(gridline ? kGridlineTwips : b.Width));
    const int32_t across = s.vertical ? c.width : std::min(c.height, c.horizontalLimit);
    const int32_t along = s.vertical ? c.height : c.width;
    int32_t start = s.coord - thickness / 2;
    start = std::max(0, std::min(start, across - thickness));  // a band pushed outside moves back inside
    const int32_t from = std::max(s.from, 0), to = std::min(s.to, along);
    if (to <= from) return;
    auto band = [&](int32_t a, int32_t b2) {
        return s.vertical ? TRect{c.x + a, c.y + from, c.x + b2, c.y + to}
                          : TRect{c.x + from, c.y + a, c.x + to, c.y + b2};
    };
    if (gridline) {
        const uint32_t color = ColorManager().AdjustToBackground(kGridlineGrey);
        if (s.vertical)
            box_paint::DottedLineV(c.t, c.x + start, c.y + from, c.y + to - 1, color, kGridlinePattern);
        else
            box_paint::DottedLineH(c.t, c.x + from, c.x + to - 1, c.y + start, color, kGridlinePattern);
        return;
    }
    if (undefined) {
        // Takes no room on screen; printed as grey rows from 228 in the middle to 252 at the ends.
        if (!c.t.printing) return;
        for (int k = 0; k < thickness; ++k)
            box_paint::Fill(c.t, band(start + k, start + k + 1),
                            ColorManager().AdjustToBackground(Grey(228 + 6 * std::abs(k - thickness / 2))));
        return;
    }
    uint32_t color = static_cast<uint32_t>(b.Color);
    if (c.inactive)
        color = ColorManager().AdjustToBackground(kInactiveGrey);
    else if (color == 0xFF000000u)
        color = ColorManager().CurrentPalette().Color(seAutoText);
    box_paint::Fill(c.t, band(start, start + thickness), color);
}

}  // namespace

namespace box_paint {

void PaintTableBorders(const TPaintTarget& t, const TTableBox& table, const std::vector<TBox*>& cells, int32_t x,
                       int32_t y) {
    TDoc& doc = t.doc;
    const bool pageLayout = doc.ViewMode == vmPageLayout;
    const TEdgeContext context{doc, pageLayout,
                               (t.onScreen && !t.preview && (Options().viewFlags & vfGridlines)) || doc.ForceGridlines,
                               table.Is(bfTableStart)};
    const int children = static_cast<int>(cells.size());
    gBuffer.Reserve(children);
    TSegment* records = gBuffer.records.get();
    const int32_t capacity = gBuffer.Capacity();

    // The edges first, then, from edgeCount on, the merged segments.
    int32_t edgeCount = 0;
    const int32_t edgeLimit = std::min<int32_t>(capacity, 4 * children);
    for (const TBox* box : cells)
        if (box->ClassIndex == bcCell && box->IsRealCell() && static_cast<const TCellBox*>(box)->Cell)
            CollectEdges(context, *static_cast<const TCellBox*>(box), records, edgeCount, edgeLimit);
    if (edgeCount == 0) return;
    std::stable_sort(records, records + edgeCount, [](const TSegment& a, const TSegment& b) {
        if (a.vertical != b.vertical) return a.vertical > b.vertical;
        return a.coord < b.coord;
    });

    int32_t count = edgeCount;
    for (int32_t i = 0; i < edgeCount;) {
        int32_t end = i;
        while (end < edgeCount && records[end].vertical == records[i].vertical &&
               records[end].coord == records[i].coord)
            ++end;
        std::vector<TSegment>& chain = Chain();
        chain.clear();
        for (int32_t k = i; k < end; ++k) Merge(chain, records[k]);
        for (size_t k = 0; k < chain.size(); ++k) {
            if (count > edgeCount && k > 0) {
                TSegment& last = records[count - 1];
                if (last.to == chain[k].from && Compare(last, chain[k]) == 0) {
                    last.to = chain[k].to;
                    continue;
                }
            }
            if (count >= capacity) break;
            records[count++] = chain[k];
        }
        i = end;
    }

    TSegment* segments = records + edgeCount;
    const int32_t segmentCount = count - edgeCount;
    std::stable_sort(segments, segments + segmentCount,
                     [](const TSegment& a, const TSegment& b) { return Compare(a, b) < 0; });
    int32_t limit = table.ViewBounds.Height();
    if (!pageLayout && table.Page) limit = table.Page->ViewBounds.Height() - table.PointToPage(TPoint32{0, 0}).y;
    const TDrawContext draw{
        t, x, y, table.ViewBounds.Width(), table.ViewBounds.Height(), limit, doc.IsParInInactiveLayer(table.FirstPar)};
    for (int32_t k = 0; k < segmentCount; ++k) DrawSegment(draw, segments[k]);
}

}  // namespace box_paint

int32_t BorderSegmentBufferBytes() {
    return gBuffer.bytes;
}
