// The shared glyph strip: small interface glyphs drawn on a chosen background at the screen's resolution.
#include "graphics/SharedGlyphs.h"

#include <memory>
#include <stdexcept>

#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/DrawUtils.h"
#include "graphics/GraphicsUnit.h"
#include "graphics/PictureResources.h"
#include "graphics/Png.h"

namespace {

constexpr int kGlyphHeight = 16;
constexpr int kNarrowGlyphs = 22;
// The strip's key colour (red 128, green 128, blue 0), which the background replaces.
constexpr TColorValue kGlyphKeyColor = 0x008080;

}  // namespace

TBitmap& SharedGlyphStrip() {
    static TPNGImage* strip = nullptr;  // never freed: glyphs are drawn until the process ends
    if (!strip) {
        auto loaded = std::make_unique<TPNGImage>();
        LoadPNGResource("SHAREDGLYPHS", *loaded);
        strip = loaded.release();
    }
    return *strip;
}

TRect SharedGlyphRect(int glyph) {
    if (glyph < 0 || glyph >= kSharedGlyphCount) throw std::out_of_range("Shared glyph number out of range");
    if (glyph < kNarrowGlyphs) return TRect{16 * glyph, 0, 16 * glyph + 16, kGlyphHeight};
    const int left = 21 * glyph - 110;
    return TRect{left, 0, left + 21, kGlyphHeight};
}

void DrawSharedGlyph(int glyph, TBitmap& bitmap, TColorValue background) {
    DrawSharedGlyphAtDpi(glyph, bitmap, background, ScreenPixelsPerInchY());
}

// Glyphs are designed at 96 dots per inch; elsewhere they are resampled and sharpened rather than
// stretched, which would double some pixels and drop others.
void DrawSharedGlyphAtDpi(int glyph, TBitmap& bitmap, TColorValue background, int dpi) {
    const TRect source = SharedGlyphRect(glyph);
    TBitmap& strip = SharedGlyphStrip();
    auto drawGlyph = [&](TBitmap& into) {
        into.SetPixelFormat(pf24bit);
        into.SetSize(source.Width(), source.Height());
        TCanvas* canvas = into.GetCanvas();
        canvas->Brush().SetColor(background);
        canvas->CopyWithTransparentColor(TRect{0, 0, source.Width(), source.Height()}, &strip, source,
                                         kGlyphKeyColor);
    };
    if (dpi == 96) {
        drawGlyph(bitmap);
        return;
    }
    TBitmap original;
    drawGlyph(original);
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(ScaleToDpi(source.Width(), dpi), ScaleToDpi(source.Height(), dpi));
    original.ResampleTo(bitmap, true);
}
