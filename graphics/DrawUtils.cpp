// Drawing services: screen scaling, rectangles, regions, points, the cursor, solid fills and scans.
#include <windows.h>

#include "graphics/DrawUtils.h"

#include <cmath>
#include <cstring>
#include <cwchar>

#include "graphics/GdiScope.h"
#include "graphics/GraphicsUnit.h"

// The resolution is the one the graphics unit read at its start, so every size the interface scales
// agrees with the fonts it made.
int ScaleToScreenDpi(int size) {
    return ScaleToDpi(size, ScreenPixelsPerInchY());
}

int ScaleToDpi(int size, int dpi) {
    return static_cast<int>(static_cast<int64_t>(size) * dpi / 96);
}

// The graphics unit owns the one 16-colour palette; a second one would only waste a handle.
HPALETTE CreateSystemPalette16() {
    return DefaultPalette16();
}

// The vertical edges are not touched when the horizontal ones already leave nothing.
bool ClipRectTo(TRect& rect, const TRect& bounds) {
    if (rect.left < bounds.left) rect.left = bounds.left;
    if (rect.right > bounds.right) rect.right = bounds.right;
    if (rect.right <= rect.left) return false;
    if (rect.top < bounds.top) rect.top = bounds.top;
    if (rect.bottom > bounds.bottom) rect.bottom = bounds.bottom;
    return rect.bottom > rect.top;
}

namespace {

void CombineRectWithRgn(const TRect& rect, HRGN region, int mode) {
    TGdiObject<HRGN> part(CreateRectRgn(rect.left, rect.top, rect.right, rect.bottom));
    if (part) CombineRgn(region, region, part, mode);
}

}  // namespace

void AddRectToRgn(const TRect& rect, HRGN region) {
    CombineRectWithRgn(rect, region, RGN_OR);
}

void ExcludeRectFromRgn(const TRect& rect, HRGN region) {
    CombineRectWithRgn(rect, region, RGN_DIFF);
}

// The nearest point of the segment is found by projecting onto it; a segment of one point has no
// direction, and t = -1 then picks its start.
bool IsPointNearSegment(TPoint32 point, TPoint32 start, TPoint32 end, double distance) {
    const double dx = static_cast<double>(end.x) - start.x;
    const double dy = static_cast<double>(end.y) - start.y;
    const double px = static_cast<double>(point.x) - start.x;
    const double py = static_cast<double>(point.y) - start.y;
    const double lengthSquared = dx * dx + dy * dy;
    const double t = lengthSquared == 0 ? -1.0 : (dx * px + dy * py) / lengthSquared;
    double nearX = start.x;
    double nearY = start.y;
    if (t > 1) {
        nearX = end.x;
        nearY = end.y;
    } else if (t >= 0) {
        nearX = start.x + t * dx;
        nearY = start.y + t * dy;
    }
    return std::hypot(point.x - nearX, point.y - nearY) <= distance;
}

TRect NormalRectToScreen(const TRect& rect, const TRect& windowNow, const TRect& windowNormal) {
    const int32_t dx = windowNow.left - windowNormal.left;
    const int32_t dy = windowNow.top - windowNormal.top;
    return TRect{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

TPoint32 GetMouseCursorPos() {
    POINT p = {};
    GetCursorPos(&p);
    return TPoint32{p.x, p.y};
}

TPoint32 GetMouseCursorPosIn(HWND control) {
    POINT p = {};
    GetCursorPos(&p);
    ScreenToClient(control, &p);
    return TPoint32{p.x, p.y};
}

// The control's extent is its outer width and height counted from its client origin, as the
// interface lays controls out.
bool IsCursorOverControl(HWND control) {
    POINT origin = {};
    RECT window = {};
    if (!ClientToScreen(control, &origin) || !GetWindowRect(control, &window)) return false;
    const TPoint32 cursor = GetMouseCursorPos();
    return cursor.x >= origin.x && cursor.x < origin.x + (window.right - window.left) && cursor.y >= origin.y &&
           cursor.y < origin.y + (window.bottom - window.top);
}

namespace {

// The context's own brush in the colour, its former colour put back at the end: a solid fill makes and frees no
// brush (painters call these for every tick and edge). Screen and memory contexts only: a metafile records fills
// with brushes of their own.
bool TakesDCBrush(HDC dc) {
    const DWORD type = GetObjectType(dc);
    return type == OBJ_DC || type == OBJ_MEMDC;
}

class TDCBrushColor {
public:
    TDCBrushColor(HDC dc, COLORREF color) : dc_(dc), old_(TakesDCBrush(dc) ? SetDCBrushColor(dc, color) : CLR_INVALID) {}
    ~TDCBrushColor() {
        if (old_ != CLR_INVALID) SetDCBrushColor(dc_, old_);
    }
    TDCBrushColor(const TDCBrushColor&) = delete;
    TDCBrushColor& operator=(const TDCBrushColor&) = delete;
    bool ok() const { return old_ != CLR_INVALID; }
    HBRUSH brush() const { return static_cast<HBRUSH>(GetStockObject(DC_BRUSH)); }

private:
    HDC dc_;
    COLORREF old_;
};

}  // namespace

void FillRectColor(HDC dc, const TRect& rect, TColorValue color) {
    const RECT r = {rect.left, rect.top, rect.right, rect.bottom};
    TDCBrushColor brush(dc, ResolveColor(color));
    if (brush.ok()) {
        FillRect(dc, &r, brush.brush());
        return;
    }
    TGdiObject<HBRUSH> made(CreateSolidBrush(ResolveColor(color)));
    if (made) FillRect(dc, &r, made);
}

void FillRectColor(HDC dc, const RECT& rect, uint32_t color) {
    FillRectColor(dc, TRect{rect.left, rect.top, rect.right, rect.bottom}, static_cast<TColorValue>(color));
}

void FrameRectColor(HDC dc, const RECT& rect, uint32_t color) {
    TDCBrushColor brush(dc, ResolveColor(static_cast<TColorValue>(color)));
    if (brush.ok()) {
        FrameRect(dc, &rect, brush.brush());
        return;
    }
    TGdiObject<HBRUSH> made(CreateSolidBrush(ResolveColor(static_cast<TColorValue>(color))));
    if (made) FrameRect(dc, &rect, made);
}

int ScanByte(const void* block, uint8_t value, int length) {
    if (length <= 0) return -1;
    const void* hit = std::memchr(block, value, static_cast<size_t>(length));
    return hit ? static_cast<int>(static_cast<const uint8_t*>(hit) - static_cast<const uint8_t*>(block)) : -1;
}

int ScanWideChar(const void* block, uint16_t value, int count) {
    const auto* units = static_cast<const uint16_t*>(block);
    for (int i = 0; i < count; ++i) {
        if (units[i] == value) return i;
    }
    return -1;
}

int ScanControlChar(const void* block, int length) {
    const auto* bytes = static_cast<const uint8_t*>(block);
    for (int i = 0; i < length; ++i) {
        if (bytes[i] < 32) return i;
    }
    return length < 0 ? 0 : length;
}
