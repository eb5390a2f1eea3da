// The caret bitmap: its geometry, the cached marker image and the drawing of the caret line.
//
// The bitmap is black where it leaves the screen alone (SRCINVERT); every colour is drawn as its complement, so
// that on a white page it shows as the colour chosen. An upright caret is one rectangle; an italic one is a stack
// of 4-pixel slices, each one pixel right of the one below. Markers are discs centred on the line's two ends; the
// bitmap grows to hold them and the offsets move with the line.
#include "layout/caret/CaretBitmap.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/DrawUtils.h"

namespace {

constexpr int32_t kDefaultCaretWidth = 2;
constexpr uint32_t kDefaultCaretColor = 0xFFFFFF;
constexpr int32_t kForcedMarkerSize = 9;
constexpr int32_t kMaxCaretHeight = 0x4000;
constexpr int kMarkerDrawingSize = 64;

TBitmap* gCaretBitmap = nullptr;

struct TMarkerCache {
    uint32_t caretColor = 0;
    int32_t size = 0;
    uint32_t markerColor = 0;
    std::unique_ptr<TBitmap> image;  // size x size, 24-bit
};
TMarkerCache* gMarkerCache = nullptr;

int32_t CeilDiv(int32_t a, int32_t b) {
    return (a + b - 1) / b;
}

uint32_t DrawnColor(uint32_t color) {
    color &= 0xFFFFFF;
    return color == kDefaultCaretColor ? kDefaultCaretColor : ~color & 0xFFFFFF;
}

// A disc with a 3-pixel ring in the caret colour, drawn large on black and reduced, so its edge is smooth.
TBitmap& MarkerImage(uint32_t caretColor, int32_t size, uint32_t markerColor) {
    if (!gMarkerCache) gMarkerCache = new TMarkerCache;
    TMarkerCache& cache = *gMarkerCache;
    if (cache.image && cache.caretColor == caretColor && cache.size == size && cache.markerColor == markerColor)
        return *cache.image;
    TBitmap large;
    large.SetPixelFormat(pf24bit);
    large.SetSize(kMarkerDrawingSize, kMarkerDrawingSize);
    TCanvas& canvas = *large.GetCanvas();
    canvas.Brush().SetColor(kColorBlack);
    canvas.FillRect(TRect{0, 0, kMarkerDrawingSize, kMarkerDrawingSize});
    HDC dc = canvas.RequireHandle();
    HPEN pen = CreatePen(PS_SOLID, 3, caretColor);
    HBRUSH brush = CreateSolidBrush(markerColor);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Ellipse(dc, 2, 2, kMarkerDrawingSize - 2, kMarkerDrawingSize - 2);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
    canvas.Changed();
    auto image = std::make_unique<TBitmap>();
    image->SetPixelFormat(pf24bit);
    image->SetSize(size, size);
    large.ResampleTo(*image, false);
    cache.caretColor = caretColor;
    cache.size = size;
    cache.markerColor = markerColor;
    cache.image = std::move(image);
    return *cache.image;
}

void FillColor(TCanvas& canvas, uint32_t color, const TRect& rect) {
    canvas.Brush().SetColor(static_cast<TColorValue>(color));
    canvas.FillRect(rect);
}

}  // namespace

void BuildCaretBitmap(const TCaretOptions& options, const TCharFormatRec& caretFormat, const TCaretFontMetrics& font,
                      TCaretGeometry& geometry, uint32_t flags) {
    const bool alternative = (flags & cbAlternative) != 0;
    int32_t w = alternative ? options.altWidth : options.width;
    w = w <= 0 ? kDefaultCaretWidth : std::min(w, kMaxCaretWidth);
    const uint32_t caretColor = DrawnColor(alternative ? options.altColor : options.color);

    const bool forced = Answers<TCaretBitmapServices>().markerState && Answers<TCaretBitmapServices>().markerState();
    int32_t m = 0;
    if (forced || (options.flags & kCaretMarkersFlag)) {
        const int32_t size = forced ? kForcedMarkerSize : std::clamp(options.markerSize, 0, kMaxCaretMarkerSize);
        m = std::max(1, ScaleToScreenDpi(size * 2 + 5));
        if ((m - w) % 2 != 0) ++m;
    }

    const bool smallCaps = caretFormat[cpSmallCaps] != 0 && caretFormat[cpSmallCaps] != kUndefined;
    int32_t h = std::clamp(font.lineHeight, 0, kMaxCaretHeight);
    if (smallCaps) h = h * 100 / 80;
    h = std::max(h, 1);

    const int32_t lineWidth = w;
    int32_t slices = 0;
    int32_t x = 0;
    if (font.italic) {
        slices = CeilDiv(h, 4);
        w += slices - 1;
        x = CeilDiv(std::max(font.descent, 0), 4) + 1;
    }
    geometry.width = w;
    geometry.height = h;
    geometry.yOffset = 0;
    int32_t shift = 0;
    if (m > 0) {
        if (font.italic) {
            geometry.width = w + m + 2;
            shift = CeilDiv(m, 2);
        } else if (w < m) {
            geometry.width = m;
            shift = (m - w) / 2;
        }
        geometry.yOffset = m - 1;
        geometry.height += 2 * m - 2;
    }
    geometry.xOffset = x + shift;
    if (!(flags & cbBuildBitmap)) return;

    TBitmap& bitmap = SharedCaretBitmap();
    bitmap.SetSize(geometry.width, geometry.height);
    TCanvas& canvas = *bitmap.GetCanvas();
    FillColor(canvas, 0, TRect{0, 0, geometry.width, geometry.height});
    const int32_t top = geometry.yOffset;
    if (m > 0) {
        TBitmap& marker = MarkerImage(caretColor, m, DrawnColor(options.markerColor));
        const TRect source{0, 0, m, m};
        // The line's width and m have the same parity, so the discs centre exactly on the line's ends.
        const int32_t bottomLeft = shift + (lineWidth - m) / 2 - (font.italic && m % 2 != 0 ? 1 : 0);
        const int32_t topLeft = shift + (lineWidth - m) / 2 + (font.italic ? slices - 1 : 0);
        canvas.CopyRect(TRect{topLeft, 0, topLeft + m, m}, *marker.GetCanvas(), source);
        const int32_t bottomTop = geometry.height - m;
        canvas.CopyRect(TRect{bottomLeft, bottomTop, bottomLeft + m, bottomTop + m}, *marker.GetCanvas(), source);
    }
    if (font.italic) {
        for (int32_t n = 0; n < slices; ++n) {
            const int32_t bottom = top + h - 4 * n;
            FillColor(canvas, caretColor, TRect{shift + n, std::max(top, bottom - 4), shift + n + lineWidth, bottom});
        }
    } else {
        FillColor(canvas, caretColor, TRect{geometry.xOffset, top, geometry.xOffset + w, top + h});
    }
}

TBitmap& SharedCaretBitmap() {
    if (!gCaretBitmap) {
        gCaretBitmap = new TBitmap;
        gCaretBitmap->SetPixelFormat(pf24bit);
    }
    return *gCaretBitmap;
}

void FreeCaretBitmap() {
    delete gCaretBitmap;
    gCaretBitmap = nullptr;
    delete gMarkerCache;
    gMarkerCache = nullptr;
}
