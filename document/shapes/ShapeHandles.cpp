// The sizing handles of a selected shape and the rectangle a dragged handle gives it.
#include <algorithm>
#include <climits>
#include <cmath>

#include "document/Clamp32.h"
#include "document/Doc.h"
#include "document/shapes/Shape.h"

namespace {

// The window's drag states during which no handles are shown.
constexpr uint32_t kShapeDragBits = 0x2 | 0x8;

struct THandlePlace {
    int col;  // 0 left, 1 middle, 2 right
    int row;  // 0 top, 1 middle, 2 bottom
};
constexpr THandlePlace kHandlePlaces[kSizingHandleCount] = {{0, 0}, {1, 0}, {2, 0}, {0, 1},
                                                           {2, 1}, {0, 2}, {1, 2}, {2, 2}};

}  // namespace

uint32_t TShape::GetSizingHandles(const TRect& bounds, TRect rects[kSizingHandleCount]) const {
    if (Doc && (Doc->ShapeDrag.State & kShapeDragBits)) return 0;
    const int32_t xs[3] = {bounds.left, Clamp32((static_cast<int64_t>(bounds.left) + bounds.right) / 2), bounds.right};
    const int32_t ys[3] = {bounds.top, Clamp32((static_cast<int64_t>(bounds.top) + bounds.bottom) / 2), bounds.bottom};
    const bool wide = static_cast<int64_t>(bounds.right) - bounds.left >= 3 * kHandleSize;
    const bool high = static_cast<int64_t>(bounds.bottom) - bounds.top >= 3 * kHandleSize;
    uint32_t set = 0;
    for (int i = 0; i < kSizingHandleCount; ++i) {
        const THandlePlace& place = kHandlePlaces[i];
        const int32_t x = xs[place.col], y = ys[place.row];
        rects[i] = TRect{x - kHandleSize / 2, y - kHandleSize / 2, x + kHandleSize / 2, y + kHandleSize / 2};
        const bool corner = place.col != 1 && place.row != 1;
        if (corner || (place.col == 1 && wide) || (place.row == 1 && high)) set |= 1u << i;
    }
    return set;
}

// Corner handles of a shape that keeps its aspect ratio scale both ways by the larger factor, so the shape
// never becomes smaller in one direction than the drag asks.
TRect TShape::GetResizeRect(int handle, int32_t dx, int32_t dy) const {
    if (handle < 1 || handle > kSizingHandleCount) return Rect;
    const THandlePlace& place = kHandlePlaces[handle - 1];
    const int64_t w = std::max<int64_t>(1, static_cast<int64_t>(Rect.right) - Rect.left);
    const int64_t h = std::max<int64_t>(1, static_cast<int64_t>(Rect.bottom) - Rect.top);
    const int64_t draggedW = place.col == 0 ? w - dx : place.col == 2 ? w + dx : w;
    const int64_t draggedH = place.row == 0 ? h - dy : place.row == 2 ? h + dy : h;
    double sx = static_cast<double>(draggedW) / static_cast<double>(w);
    double sy = static_cast<double>(draggedH) / static_cast<double>(h);
    const bool corner = place.col != 1 && place.row != 1;
    if (corner && Props->GetProp(spLockAspectRatio) != 0) sx = sy = std::max(sx, sy);
    const int64_t newW = std::max<int64_t>(kMinShapeSize, std::llround(static_cast<double>(w) * sx));
    const int64_t newH = std::max<int64_t>(kMinShapeSize, std::llround(static_cast<double>(h) * sy));
    TRect r = Rect;
    if (place.col == 0) r.left = Clamp32(static_cast<int64_t>(r.right) - newW);
    if (place.col == 2) r.right = Clamp32(static_cast<int64_t>(r.left) + newW);
    if (place.row == 0) r.top = Clamp32(static_cast<int64_t>(r.bottom) - newH);
    if (place.row == 2) r.bottom = Clamp32(static_cast<int64_t>(r.top) + newH);
    return r;
}

TRect TShape::GetResizeRect() const {
    if (!Doc) return Rect;
    return GetResizeRect(Doc->ShapeDrag.Handle, Doc->ShapeDrag.HandleDx, Doc->ShapeDrag.HandleDy);
}
