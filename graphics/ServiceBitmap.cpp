// The off-screen service bitmap and its direct pixel operations.
//
// The DIB is 32 bits per pixel and top-down, so pixel (x, y) is bits_[y * width_ + x]. Every operation that
// writes pixels clips against the clip rectangle (or, for single pixels, the bitmap) before it computes an
// address, and the clip rectangle can never leave the bitmap; so no coordinate a caller passes can write
// outside the pixels. GDI batches its own drawing: GdiFlush runs before the first direct write.
#include "graphics/ServiceBitmap.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "graphics/ColorReduction.h"

namespace {

int gPatternLineThickness = 1;

struct TPattern {
    int32_t period;
    uint8_t onMask;  // bit i: the pixel i after the phase start is drawn
};
constexpr TPattern kPatterns[kPatternCount] = {{2, 0x01}, {3, 0x01}, {5, 0x01}, {8, 0x09}, {8, 0x1B}};

// The remainder that is never negative, so that the phase stays right left of the origin too.
int32_t FloorMod(int64_t value, int32_t period) {
    const int64_t m = value % period;
    return static_cast<int32_t>(m < 0 ? m + period : m);
}

// A sum of coordinates held in 32 bits, saturated rather than wrapped.
int32_t Sat(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

uint32_t PixelOf(TColorValue color) {
    return static_cast<uint32_t>(SwapRedBlue(static_cast<TColorValue>(ResolveColor(color))));
}

// Along the line, the drawing starts at the clipped start moved back to the pattern's phase start
// (the last position at or before it whose distance from the origin is a multiple of the period); pixels
// before the clipped start are skipped, so the dots of neighbouring segments line up.
// Both directions share this walk: `along` runs over [from, to] (clipped), `across` over the thickness
// starting at `across` and clipped to [acrossMin, acrossMax); pixel (along, across) is at
// along * alongStride + across * acrossStride.
void DrawPatternDots(uint32_t* bits, const TPattern& p, int32_t from, int32_t to, int32_t origin, int32_t across,
                     int32_t acrossMin, int32_t acrossMax, size_t alongStride, size_t acrossStride, uint32_t pixel) {
    const int64_t phaseStart = static_cast<int64_t>(from) - FloorMod(static_cast<int64_t>(from) + origin, p.period);
    for (int64_t line = across; line < int64_t{across} + gPatternLineThickness; ++line) {
        if (line < acrossMin || line >= acrossMax) continue;
        uint32_t* base = bits + static_cast<size_t>(line) * acrossStride;
        for (int64_t start = phaseStart; start <= to; start += p.period) {
            for (int i = 0; i < p.period; ++i) {
                const int64_t at = start + i;
                if (at > to) break;
                if (at >= from && (p.onMask >> i & 1)) base[static_cast<size_t>(at) * alongStride] = pixel;
            }
        }
    }
}

std::unique_ptr<TServiceBitmap> gServiceBitmap;

}  // namespace

int PatternLineThickness() {
    return gPatternLineThickness;
}

void SetPatternLineThickness(int pixels) {
    gPatternLineThickness = std::max(1, pixels);
}

int PatternLineThicknessForDpi(int pixelsPerInch) {
    if (pixelsPerInch <= 0) return 1;
    int q = pixelsPerInch / 96;
    const int r = pixelsPerInch % 96;
    if (2 * r > 96 || (2 * r == 96 && (q & 1))) ++q;
    return std::max(1, q);
}

TServiceBitmap::TServiceBitmap()
    : TServiceBitmap(GetSystemMetrics(SM_CXSCREEN) + 32, GetSystemMetrics(SM_CYSCREEN) + 32) {}

TServiceBitmap::TServiceBitmap(int32_t width, int32_t height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
    dc_ = CreateCompatibleDC(nullptr);
    if (!dc_) return;
    initialBitmap_ = static_cast<HBITMAP>(GetCurrentObject(dc_, OBJ_BITMAP));
    SetBkMode(dc_, TRANSPARENT);
    SetStretchBltMode(dc_, HALFTONE);
    SetBrushOrgEx(dc_, 0, 0, nullptr);  // halftone stretching wants the brush origin set after the mode
}

TServiceBitmap::~TServiceBitmap() {
    if (dc_) {
        if (dib_) SelectObject(dc_, initialBitmap_);
        DeleteDC(dc_);
    }
    if (dib_) DeleteObject(dib_);
}

void TServiceBitmap::CreateDib() {
    if (!dc_) return;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(static_cast<int64_t>(width_) * height_ * 4);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib) return;
    SelectObject(dc_, dib);
    if (dib_) DeleteObject(dib_);
    dib_ = dib;
    bits_ = static_cast<uint32_t*>(bits);
    ResetClip();
}

// The DIB is asked for its own size and pixels, so a bitmap that lost track of its section is caught.
const char* TServiceBitmap::BrokenInvariant() const {
    if (width_ < 1 || height_ < 1) return "TServiceBitmap: width_ and height_ >= 1";
    if ((bits_ == nullptr) != (dib_ == nullptr)) return "TServiceBitmap: bits_ null <=> dib_ null";
    if (dib_) {
        DIBSECTION dib;
        if (GetObjectA(dib_, sizeof dib, &dib) != static_cast<int>(sizeof dib) || dib.dsBm.bmBits != bits_ ||
            dib.dsBm.bmBitsPixel != 32 || dib.dsBm.bmWidth != width_ || dib.dsBm.bmHeight != height_)
            return "TServiceBitmap: bits_ are the width_ * height_ 32-bit pixels of dib_";
    }
    if (clip_.left < 0 || clip_.top < 0 || clip_.left > clip_.right || clip_.top > clip_.bottom ||
        clip_.right > width_ || clip_.bottom > height_)
        return "TServiceBitmap: clip_ inside (0, 0, width_, height_)";
    return nullptr;
}

uint32_t TServiceBitmap::PixelAt(int32_t x, int32_t y) const {
    if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    GdiFlush();
    return bits_[static_cast<size_t>(y) * width_ + x];
}

void TServiceBitmap::SetClipRect(const TRect& rect) {
    clip_.left = std::clamp(rect.left, 0, width_);
    clip_.top = std::clamp(rect.top, 0, height_);
    clip_.right = std::clamp(rect.right, clip_.left, width_);
    clip_.bottom = std::clamp(rect.bottom, clip_.top, height_);
}

void TServiceBitmap::ResetClip() {
    clip_ = {0, 0, width_, height_};
}

bool TServiceBitmap::ClipToBitmap(TRect& rect) const {
    rect.left = std::max(rect.left, clip_.left);
    rect.top = std::max(rect.top, clip_.top);
    rect.right = std::min(rect.right, clip_.right);
    rect.bottom = std::min(rect.bottom, clip_.bottom);
    return rect.right > rect.left && rect.bottom > rect.top;
}

void TServiceBitmap::SetPatternOrigin(int32_t x, int32_t y) {
    originX_ = x;
    originY_ = y;
}

// Rows are filled from the bottom up, as the painter has always done; the order does not show.
void TServiceBitmap::FillArea(int32_t left, int32_t top, int32_t right, int32_t bottom, TColorValue color) {
    if (!bits_) return;
    TRect r = {left, top, right, bottom};
    if (!ClipToBitmap(r)) return;
    const uint32_t pixel = PixelOf(color);
    GdiFlush();
    for (int32_t y = r.bottom - 1; y >= r.top; --y) {
        uint32_t* row = bits_ + static_cast<size_t>(y) * width_;
        std::fill(row + r.left, row + r.right, pixel);
    }
}

void TServiceBitmap::FillBox(int32_t left, int32_t top, int32_t width, int32_t height, TColorValue color) {
    FillArea(left, top, Sat(int64_t{left} + width), Sat(int64_t{top} + height), color);
}

void TServiceBitmap::FillRect(const TRect& rect, TColorValue color) {
    FillArea(rect.left, rect.top, rect.right, rect.bottom, color);
}

// An empty area has no frame: its "left column" and "right column" would lie outside it.
void TServiceBitmap::FrameArea(int32_t left, int32_t top, int32_t right, int32_t bottom, TColorValue color) {
    if (right <= left || bottom <= top) return;
    FillArea(left, top, right, Sat(int64_t{top} + 1), color);
    FillArea(left, top, Sat(int64_t{left} + 1), bottom, color);
    FillArea(Sat(int64_t{right} - 1), top, right, bottom, color);
    FillArea(left, Sat(int64_t{bottom} - 1), right, bottom, color);
}

void TServiceBitmap::FrameBox(int32_t left, int32_t top, int32_t width, int32_t height, TColorValue color) {
    FrameArea(left, top, Sat(int64_t{left} + width), Sat(int64_t{top} + height), color);
}

void TServiceBitmap::FrameRect(const TRect& rect, TColorValue color) {
    FrameArea(rect.left, rect.top, rect.right, rect.bottom, color);
}

void TServiceBitmap::PutPixel(int32_t x, int32_t y, TColorValue color) {
    if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    GdiFlush();
    bits_[static_cast<size_t>(y) * width_ + x] = PixelOf(color);
}

void TServiceBitmap::DrawPatternLineH(int32_t x1, int32_t x2, int32_t y, TColorValue color, int pattern) {
    if (!bits_ || pattern < 0 || pattern >= kPatternCount) return;
    const int32_t from = std::max(x1, clip_.left);
    const int32_t to = std::min(x2, clip_.right - 1);
    if (from > to) return;
    const uint32_t pixel = PixelOf(color);
    GdiFlush();
    DrawPatternDots(bits_, kPatterns[pattern], from, to, originX_, y, clip_.top, clip_.bottom, 1,
                    static_cast<size_t>(width_), pixel);
}

void TServiceBitmap::DrawPatternLineV(int32_t x, int32_t y1, int32_t y2, TColorValue color, int pattern) {
    if (!bits_ || pattern < 0 || pattern >= kPatternCount) return;
    const int32_t from = std::max(y1, clip_.top);
    const int32_t to = std::min(y2, clip_.bottom - 1);
    if (from > to) return;
    const uint32_t pixel = PixelOf(color);
    GdiFlush();
    DrawPatternDots(bits_, kPatterns[pattern], from, to, originY_, x, clip_.left, clip_.right,
                    static_cast<size_t>(width_), 1, pixel);
}

TServiceBitmap& ServiceBitmap() {
    if (!gServiceBitmap) {
        gServiceBitmap = std::make_unique<TServiceBitmap>();
        gServiceBitmap->CreateDib();
    }
    return *gServiceBitmap;
}

HDC MeasuringDC() {
    return ServiceBitmap().DC();
}

void DestroyServiceBitmap() {
    gServiceBitmap.reset();
}
