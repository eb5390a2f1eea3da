// Conversions between twips and device pixels at the document's resolutions and zoom, and font heights.
//
// Products are taken in 64 bits. Twips round half up for non-negative values and truncate toward zero for
// negative ones (the remainder of a negative product is never positive), so layout and painting agree.
#include <windows.h>

#include <algorithm>

#include "document/Clamp32.h"
#include "document/Doc.h"

namespace {

int32_t TwipsToDevice(int32_t t, int32_t pixelsPerInch) {
    const int64_t n = static_cast<int64_t>(t) * pixelsPerInch;
    return Clamp32(n / kTwipsPerInch + (n % kTwipsPerInch >= kTwipsPerInch / 2 ? 1 : 0));
}

int32_t ScaledTwipsToDevice(int32_t t, int32_t percent, int32_t pixelsPerInch) {
    constexpr int64_t kDivisor = 100LL * kTwipsPerInch;
    const int64_t n = static_cast<int64_t>(t) * percent * pixelsPerInch;
    return Clamp32(n / kDivisor + (n % kDivisor > kDivisor / 2 - 1 ? 1 : 0));
}

int32_t ScaleByPercent(int32_t v, int32_t percent) {
    if (percent == 100) return v;
    const int64_t n = static_cast<int64_t>(v) * percent;
    return Clamp32(n / 100 + (n % 100 >= 50 ? 1 : 0));
}

}  // namespace

int32_t TDoc::TwipsToPixelsX(int32_t t) const {
    return TwipsToDevice(t, PixelsPerInchX);
}

int32_t TDoc::TwipsToPixelsY(int32_t t) const {
    return TwipsToDevice(t, PixelsPerInchY);
}

void TDoc::TwipsRectToPixels(RECT& rect) const {
    rect.left = TwipsToPixelsX(rect.left);
    rect.right = TwipsToPixelsX(rect.right);
    rect.top = TwipsToPixelsY(rect.top);
    rect.bottom = TwipsToPixelsY(rect.bottom);
}

int32_t TDoc::ScaledTwipsToPixelsX(int32_t t, int32_t percent) const {
    return ScaledTwipsToDevice(t, percent, PixelsPerInchX);
}

int32_t TDoc::ScaledTwipsToPixelsY(int32_t t, int32_t percent) const {
    return ScaledTwipsToDevice(t, percent, PixelsPerInchY);
}

// A resolution of 0 (never set) would make MulDiv answer -1; the screen's resolution stands in for it.
int32_t TDoc::PixelsToTwipsY(int32_t p) const {
    const int32_t dpi = PixelsPerInchY > 0 ? PixelsPerInchY : ScreenDpi();
    return MulDiv(p, kTwipsPerInch, dpi);
}

int32_t TDoc::ScaleByZoomX(int32_t v) const {
    return ScaleByPercent(v, ZoomX);
}

int32_t TDoc::ScaleByZoomY(int32_t v) const {
    return ScaleByPercent(v, zoom);
}

// The negative height selects a font by its character height; at least 3 pixels.
int32_t TDoc::FontHeightForSize(int32_t halfPoints) const {
    const int64_t n = static_cast<int64_t>(halfPoints) * PixelsPerInchY;
    const int64_t h = n / 144 + (n % 144 >= 72 ? 1 : 0);
    return -Clamp32(std::max<int64_t>(3, h));
}
