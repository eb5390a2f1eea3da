// How text wraps around a floating shape: wrap distances, the wrap polygon's bounds and its points on screen,
// and the polygon as the rectangles (the wrap outline) that line breaking keeps text out of.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "document/Clamp32.h"
#include "document/Doc.h"
#include "document/services/ModelLayoutServices.h"
#include "document/shapes/Shape.h"
#include "foundation/Constants.h"
#include "graphics/GdiScope.h"

namespace {

constexpr int32_t kOutlineUnit = 8;  // twips per outline unit
constexpr int64_t kGdiCoordLimit = 1 << 26;
constexpr int32_t kMergeSlack = 4;   // outline units

// A polygon vertex mapped into a rectangle.
TPoint32 MapVertex(const TPoint32& v, const TRect& into) {
    return TPoint32{Clamp32(into.left + static_cast<int64_t>(v.x) * (static_cast<int64_t>(into.right) - into.left) /
                                            kWrapUnits),
                    Clamp32(into.top + static_cast<int64_t>(v.y) * (static_cast<int64_t>(into.bottom) - into.top) /
                                           kWrapUnits)};
}

// Wrap distances come from documents: a negative one would let text run into the picture, so it counts as 0.
int64_t WrapDistanceTwips(const TShapeProps& props, int32_t id) {
    const int32_t emu = props.GetProp(id);
    return emu == kUndefinedValue || emu < 0 ? 0 : emu / kEmuPerTwip;
}

// Neighbouring bands that hardly differ become one rectangle covering both, so that line breaking meets fewer
// steps. Closeness is measured from the first band of a run: measured from the growing rectangle, a gentle
// slope would be swallowed whole. For tight wrapping the gaps inside a band are closed.
void MergeBands(std::vector<TRect>& rects, bool tight) {
    std::vector<TRect> merged;
    merged.reserve(rects.size());
    TRect first{};  // the first band of the run merged.back() holds
    for (const TRect& r : rects) {
        if (!merged.empty()) {
            TRect& p = merged.back();
            const bool below = r.top == p.bottom;
            const bool same = r.left == first.left && r.right == first.right;
            const bool close = std::abs(r.left - first.left) <= kMergeSlack &&
                               std::abs(r.right - first.right) <= kMergeSlack && r.Height() <= kMergeSlack;
            if (below && (same || close)) {
                p.bottom = r.bottom;
                p.left = std::min(p.left, r.left);
                p.right = std::max(p.right, r.right);
                continue;
            }
        }
        merged.push_back(r);
        first = r;
    }
    if (tight) {
        std::vector<TRect> filled;
        filled.reserve(merged.size() * 2);
        for (const TRect& r : merged) {
            if (!filled.empty()) {
                const TRect& p = filled.back();
                if (p.top == r.top && p.bottom == r.bottom && r.left > p.right)
                    filled.push_back(TRect{p.right, r.top, r.left, r.bottom});
            }
            filled.push_back(r);
        }
        merged.swap(filled);
    }
    rects.swap(merged);
}

}  // namespace

int32_t FileWrapSide(int32_t side) {
    switch (side) {
        case wsLeftOnly: return 1;
        case wsRightOnly: return 2;
        case wsLargestSide: return 3;
        default: return 0;
    }
}

int32_t WrapSideOfFile(int32_t fileSide) {
    switch (fileSide) {
        case 1: return wsLeftOnly;
        case 2: return wsRightOnly;
        case 3: return wsLargestSide;
        default: return wsBothSides;
    }
}

void TShape::AddWrapDistances(TRect& rect, int32_t boxWidth) const {
    const int32_t kind = GetEffectiveLayout();
    const bool sides = kind == lkSquare || kind == lkTight || kind == lkThrough;
    int64_t left = rect.left, top = rect.top, right = rect.right, bottom = rect.bottom;
    const int64_t centre = (left + right) / 2;  // of the shape itself, whatever its distances
    if (sides) {
        left -= WrapDistanceTwips(*Props, spWrapDistLeft);
        right += WrapDistanceTwips(*Props, spWrapDistRight);
    }
    if (kind == lkTopAndBottom || kind == lkSquare) {
        top -= WrapDistanceTwips(*Props, spWrapDistTop);
        bottom += WrapDistanceTwips(*Props, spWrapDistBottom);
    }
    if (kind == lkTopAndBottom) {
        left = 0;
        right = boxWidth;
    }
    if (sides) {
        if (Props->WrapSide == wsRightOnly) {
            left = 0;
        } else if (Props->WrapSide == wsLeftOnly) {
            right = boxWidth;
        } else if (Props->WrapSide == wsLargestSide) {
            if (centre < boxWidth / 2)
                left = 0;
            else
                right = boxWidth;
        }
    }
    rect = TRect{Clamp32(left), Clamp32(top), Clamp32(right), Clamp32(bottom)};
}

TRect TShape::GetWrapPolygonBounds() const {
    std::vector<TPoint32> polygon;
    Props->GetWrapPolygon(polygon);
    TRect bounds = Rect;
    for (const TPoint32& v : polygon) {
        const TPoint32 p = MapVertex(v, Rect);
        bounds.left = std::min(bounds.left, p.x);
        bounds.top = std::min(bounds.top, p.y);
        bounds.right = std::max(bounds.right, p.x);
        bounds.bottom = std::max(bounds.bottom, p.y);
    }
    return bounds;
}

// The window drags polygon vertices in polygon units; an index outside the polygon is held to its ends.
void TShape::GetWrapPolygonPoints(std::vector<TPoint32>& points) const {
    points.clear();
    const int32_t kind = GetEffectiveLayout();
    if ((kind != lkTight && kind != lkThrough) || !IsPlaced()) return;
    std::vector<TPoint32> polygon;
    Props->GetWrapPolygon(polygon);
    if (Doc && Doc->ShapeDrag.VertexShape == this) {
        const TPoint32 dragged{Doc->ShapeDrag.VertexX, Doc->ShapeDrag.VertexY};
        const int32_t v = Doc->ShapeDrag.Vertex;
        const int32_t n = static_cast<int32_t>(polygon.size());
        if (v >= 0)
            polygon[static_cast<size_t>(std::min(v, n - 1))] = dragged;
        else
            polygon.insert(polygon.begin() + std::min<int64_t>(-static_cast<int64_t>(v), n), dragged);
    }
    polygon.push_back(polygon.front());
    TRect screen;
    const auto viewRect = Answers<TModelLayoutServices>().shapeViewRect;
    if (!viewRect || !viewRect(const_cast<TShape&>(*this), screen)) screen = GetPixelBounds();
    points.reserve(polygon.size());
    for (const TPoint32& v : polygon) points.push_back(MapVertex(v, screen));
}

// The outline is kept per shape, together with the size it was made for, so a shape whose rectangle changed
// is never wrapped by another size's outline.
int TShape::UpdateWrapOutline() {
    const int32_t width = std::max(0, Rect.right - Rect.left), height = std::max(0, Rect.bottom - Rect.top);
    if ((Flags & shfOutlineCurrent) && width == outlineWidth_ && height == outlineHeight_)
        return WrapOutline.Length() / static_cast<int32_t>(sizeof(TRect));
    std::vector<TPoint32> polygon;
    Props->GetWrapPolygon(polygon);
    std::vector<POINT> points;
    points.reserve(polygon.size());
    constexpr int64_t kScale = static_cast<int64_t>(kWrapUnits) * kOutlineUnit;
    for (const TPoint32& v : polygon)
        points.push_back(POINT{static_cast<LONG>(std::clamp<int64_t>(v.x * static_cast<int64_t>(width) / kScale,
                                                                     -kGdiCoordLimit, kGdiCoordLimit)),
                               static_cast<LONG>(std::clamp<int64_t>(v.y * static_cast<int64_t>(height) / kScale,
                                                                     -kGdiCoordLimit, kGdiCoordLimit))});
    std::vector<TRect> rects;
    TGdiObject<HRGN> region(CreatePolygonRgn(points.data(), static_cast<int>(points.size()), WINDING));
    if (region) {
        const DWORD size = GetRegionData(region, 0, nullptr);
        if (size >= sizeof(RGNDATAHEADER)) {
            std::vector<uint8_t> buffer(size);
            auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
            if (GetRegionData(region, size, data) == size) {
                const auto* r = reinterpret_cast<const RECT*>(data->Buffer);
                const DWORD count = std::min<DWORD>(data->rdh.nCount, (size - sizeof(RGNDATAHEADER)) / sizeof(RECT));
                for (DWORD i = 0; i < count; ++i) rects.push_back(TRect{r[i].left, r[i].top, r[i].right, r[i].bottom});
            }
        }
    }
    MergeBands(rects, GetEffectiveLayout() == lkTight);
    WrapOutline.SetData(rects.data(), static_cast<int32_t>(rects.size() * sizeof(TRect)));
    Flags |= shfOutlineCurrent;
    outlineWidth_ = width;
    outlineHeight_ = height;
    return static_cast<int>(rects.size());
}
