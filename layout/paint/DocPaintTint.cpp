// The tint of the four highlight sets on the service bitmap's pixels: the selection in full, locked ranges in
// diagonal stripes, instances of the selected text and find matches in a checkerboard.
//
// A light tint keeps white as the tint and darkens towards black in proportion (text stays dark on it); a dark
// tint adds the pixel's distance from white (black text turns light on it). Text and backgrounds come in long
// runs of one colour, so a run reuses the result of its first pixel.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "document/colors/ColorManager.h"
#include "document/Doc.h"
#include "graphics/ServiceBitmap.h"
#include "layout/paint/DocPaintInternal.h"
#include "layout/view/DocView.h"
#include "layout/view/SelInstances.h"
#include "layout/paint/Painting.h"

namespace docpaint {

namespace {

struct TTint {
    int r, g, b;  // channels of the tint
    bool dark;
};

TTint MakeTint(uint32_t color) {
    TTint tint{static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
               static_cast<int>((color >> 16) & 0xFF), false};
    tint.dark = tint.r + tint.g + tint.b < 3 * 128;
    return tint;
}

inline int TintChannel(int t, int p, bool dark) {
    return dark ? std::min(255, t + 255 - p) : std::max(0, t - (255 - p) * 2 / 3);
}

// Pixels are 0x00RRGGBB.
inline uint32_t TintPixel(uint32_t pixel, const TTint& tint) {
    const int r = TintChannel(tint.r, static_cast<int>((pixel >> 16) & 0xFF), tint.dark);
    const int g = TintChannel(tint.g, static_cast<int>((pixel >> 8) & 0xFF), tint.dark);
    const int b = TintChannel(tint.b, static_cast<int>(pixel & 0xFF), tint.dark);
    return static_cast<uint32_t>(r << 16 | g << 8 | b);
}

// The last pixel tinted and its result: a run of equal pixels costs one computation.
class TRunCache {
public:
    explicit TRunCache(const TTint& tint) : tint_(tint) {}
    uint32_t operator()(uint32_t pixel) {
        if (!valid_ || pixel != in_) {
            in_ = pixel;
            out_ = TintPixel(pixel, tint_);
            valid_ = true;
        }
        return out_;
    }

private:
    const TTint& tint_;
    uint32_t in_ = 0, out_ = 0;
    bool valid_ = false;
};

void TintRect(TServiceBitmap& bitmap, const RECT& r, const TTint& tint, int pass, int32_t phase) {
    const int32_t width = bitmap.Width();
    const int32_t left = std::max<int32_t>(r.left, 0), right = std::min<int32_t>(r.right, width);
    const int32_t top = std::max<int32_t>(r.top, 0), bottom = std::min<int32_t>(r.bottom, bitmap.Height());
    if (left >= right || top >= bottom) return;
    TRunCache tinted(tint);
    for (int32_t y = top; y < bottom; ++y) {
        uint32_t* row = bitmap.Bits() + static_cast<size_t>(y) * static_cast<size_t>(width);
        const int32_t diagonal = left + y + phase;
        switch (pass) {
            case hpSelection:
                for (int32_t x = left; x < right; ++x) row[x] = tinted(row[x]);
                break;
            case hpLocked: {
                // Two diagonals of every six: (x + y + scroll) mod 6 is 0 or 1.
                int k = ((diagonal % 6) + 6) % 6;
                for (int32_t x = left; x < right; ++x) {
                    if (k < 2) row[x] = tinted(row[x]);
                    if (++k == 6) k = 0;
                }
                break;
            }
            default:
                // A checkerboard: x + y + scroll odd.
                for (int32_t x = (diagonal & 1) ? left : left + 1; x < right; x += 2) row[x] = tinted(row[x]);
                break;
        }
    }
}

}  // namespace

// The other sets are lighter than the selection, so a selection inside them still shows.
uint32_t HighlightTint(uint32_t selectionColor, int pass) {
    if (pass == hpSelection) return selectionColor & 0xFFFFFF;
    uint32_t tint = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const int c = static_cast<int>((selectionColor >> shift) & 0xFF);
        tint |= static_cast<uint32_t>(std::max(208, c + (255 - c) / 3)) << shift;
    }
    return tint;
}

void TintRegion(TServiceBitmap& bitmap, HRGN__* region, uint32_t tint, int pass, int32_t phase) {
    if (!region || !bitmap.Bits()) return;
    const DWORD size = GetRegionData(region, 0, nullptr);
    if (size < sizeof(RGNDATAHEADER)) return;
    std::vector<uint8_t> buffer(size);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    if (GetRegionData(region, size, data) == 0) return;
    GdiFlush();
    const TTint channels = MakeTint(tint);
    const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
    for (DWORD i = 0; i < data->rdh.nCount; ++i) TintRect(bitmap, rects[i], channels, pass, phase);
}

void TintHighlightSets(TDoc& doc, TServiceBitmap& bitmap, const TPaintFrame& frame) {
    TDocView& view = doc.View();
    TColorPalette& palette = ColorManager().CurrentPalette();
    const uint32_t selection = palette.Color(seSelection);
    const int32_t phase = frame.scrollX + frame.scrollY;
    for (int pass = hpSelection; pass < kHighlightPasses; ++pass) {
        HRGN region = pass == hpSelection ? view.Regions.Selection : view.Regions.Alternate[pass - 1];
        // Previewed instances look as the selection they would become.
        const int look = pass == hpInstances && SelInstancesPreviewed(view) ? hpSelection : pass;
        const uint32_t tint = HighlightTint(selection, look);
        TintRegion(bitmap, region, tint, look, phase);
        if (pass != hpSelection) continue;
        TintRegion(bitmap, view.Regions.ShapeFrame, tint, hpSelection, phase);
        // Highlight mode marks the selection's outline while it blinks.
        if (region && (view.HighlightStep == 3 || view.HighlightStep == 5))
            FrameRgn(bitmap.DC(), region, palette.Brush(seRulerNewTab), 2, 2);
    }
}

}  // namespace docpaint
