/*
 * Builds the wizard's pictures from PNG resources: a base picture is loaded at 24 bits, overlays
 * are copied onto it pixel by pixel, and the finished picture is scaled last. Scaling waits until
 * the overlays are on, because halftone stretching blends neighbouring colours while the overlays'
 * transparent colour is matched exactly. The functions share no state, and the caller owns the
 * bitmap returned.
 */
#include "print/DuplexPictures.h"

#include <string>

#include "foundation/numbers/Units.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/PictureResources.h"
#include "graphics/Png.h"

namespace {

constexpr uint32_t kOutputTrayBits = (1u << 5) | (1u << 6);

std::unique_ptr<TBitmap> Load24(const char* name) {
    TPNGImage png;
    LoadPNGResource(name, png);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(png.GetWidth(), png.GetHeight());
    bitmap->GetCanvas()->Draw(0, 0, &png);
    return bitmap;
}

// The overlay's bottom right pixel is its transparent colour.
void DrawOverlay(TBitmap& base, TBitmap& overlay, int left, int top) {
    TCanvas& from = *overlay.GetCanvas();
    TCanvas& to = *base.GetCanvas();
    const int w = overlay.GetWidth(), h = overlay.GetHeight();
    const uint32_t key = from.PickPixel(w - 1, h - 1);
    // Only an exact match with key is skipped; a pixel one shade off is drawn.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (const uint32_t c = from.PickPixel(x, y); c != key) to.PutPixel(left + x, top + y, static_cast<TColorValue>(c));
}

std::unique_ptr<TBitmap> ScaledForLargeFont(std::unique_ptr<TBitmap> bitmap) {
    const int w = ScaleForLargeFont(bitmap->GetWidth()), h = ScaleForLargeFont(bitmap->GetHeight());
    // When scaling changes neither side, the bitmap passed in is handed back without a copy.
    if (w == bitmap->GetWidth() && h == bitmap->GetHeight()) return bitmap;
    auto scaled = std::make_unique<TBitmap>();
    scaled->SetPixelFormat(pf24bit);
    scaled->SetSize(w, h);
    SetHalftoneStretchMode(scaled->GetCanvas()->RequireHandle());
    scaled->GetCanvas()->DrawStretched(TRect{0, 0, w, h}, bitmap.get());
    return scaled;
}

}  // namespace

std::unique_ptr<TBitmap> ComposeDuplexPicture(uint32_t code) {
    std::unique_ptr<TBitmap> base = Load24(code & kOutputTrayBits ? "DPLXMAIN2" : "DPLXMAIN1");
    // Rising bit order lets a later overlay cover an earlier one. Code 20 sets bits 2 and 4, so
    // DPLX3 and then DPLX5 go on DPLXMAIN1.
    for (int bit = 0; bit <= 6; ++bit) {
        if (!(code & (1u << bit))) continue;
        const std::string name = "DPLX" + std::to_string(bit + 1);
        std::unique_ptr<TBitmap> overlay = Load24(name.c_str());
        const bool topLeft = (1u << bit) & kOutputTrayBits;
        DrawOverlay(*base, *overlay, topLeft ? 1 : base->GetWidth() - overlay->GetWidth(),
                    topLeft ? 1 : base->GetHeight() - overlay->GetHeight());
    }
    return ScaledForLargeFont(std::move(base));
}

std::unique_ptr<TBitmap> LoadScaledBitmap(const char* name) {
    return ScaledForLargeFont(Load24(name));
}
