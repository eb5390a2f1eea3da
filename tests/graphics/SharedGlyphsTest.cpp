// Glyphs of the shared strip, and PNG pictures from resources.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/runtime/Errors.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/GraphicsUnit.h"
#include "graphics/PictureResources.h"
#include "graphics/Png.h"
#include "graphics/SharedGlyphs.h"

namespace {

constexpr uint32_t kKey = 0x008080;  // the strip's background: red 128, green 128, blue 0

}  // namespace

TEST(SharedGlyphs, PngResourcesLoad) {
    TPNGImage cat;
    LoadPNGResource("CAT", cat);
    EXPECT_EQ(cat.GetWidth(), 198);
    EXPECT_EQ(cat.GetHeight(), 225);
    TPNGImage missing;
    // Both failed loads use the same image, so the emptiness check after them covers a name that
    // isn't found as well as a resource of the wrong kind.
    EXPECT_THROW(LoadPNGResource("NO_SUCH_PICTURE", missing), EAbort);
    EXPECT_THROW(LoadPNGResource("TWOGREYS", missing), EAbort);  // a JPEG resource is no PNG
    EXPECT_TRUE(missing.GetEmpty());
}

TEST(SharedGlyphs, GlyphRectanglesInTheStrip) {
    EXPECT_EQ(SharedGlyphStrip().GetWidth(), 583);
    EXPECT_EQ(SharedGlyphStrip().GetHeight(), 16);
    const struct {
        int glyph;
        // Glyphs 0 to 21 are 16 pixels wide and 22 to 32 are 21 wide: glyph 22 starts at 22 * 16 =
        // 352, and glyph 32 ends at 352 + 11 * 21 = 583, the strip's width. The cases sit on both
        // sides of the change in width and at both ends.
        TRect rect;
    } cases[] = {{0, {0, 0, 16, 16}}, {21, {336, 0, 352, 16}}, {22, {352, 0, 373, 16}}, {32, {562, 0, 583, 16}}};
    for (const auto& c : cases) EXPECT_EQ(SharedGlyphRect(c.glyph), c.rect) << c.glyph;
    EXPECT_THROW(SharedGlyphRect(-1), std::out_of_range);
    EXPECT_THROW(SharedGlyphRect(kSharedGlyphCount), std::out_of_range);
}

TEST(SharedGlyphs, GlyphAt96DpiIsTheStripWithTheBackgroundForTheKey) {
    // Must differ from kKey, or a key pixel left unreplaced would still pass.
    const uint32_t background = 0xE0F0C0;
    for (int glyph : {0, 5, 21, 22, 32}) {
        const TRect source = SharedGlyphRect(glyph);
        TBitmap bitmap;
        DrawSharedGlyphAtDpi(glyph, bitmap, static_cast<TColorValue>(background), 96);
        // The sizes are asserted, not just expected, because the loops below read pixels up to
        // them.
        ASSERT_EQ(bitmap.GetWidth(), source.Width()) << glyph;
        ASSERT_EQ(bitmap.GetHeight(), 16) << glyph;
        EXPECT_EQ(bitmap.GetPixelFormat(), pf24bit);
        int keyPixels = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < source.Width(); ++x) {
                const uint32_t strip = PixelOf(SharedGlyphStrip(), source.left + x, y);
                if (strip == kKey) ++keyPixels;
                ASSERT_EQ(PixelOf(bitmap, x, y), strip == kKey ? background : strip) << glyph << ": " << x << "," << y;
            }
        }
        // With both bounds, each glyph has key pixels and picture pixels, so neither half of the
        // comparison above goes untested.
        EXPECT_GT(keyPixels, 0) << glyph;
        EXPECT_LT(keyPixels, 16 * source.Width()) << glyph;
    }
}

TEST(SharedGlyphs, GlyphAtAnotherDpiIsResampledToTheScaledSize) {
    TBitmap bitmap;
    DrawSharedGlyphAtDpi(22, bitmap, kColorWhite, 120);
    // 120 / 96 = 1.25, so the 21 by 16 glyph becomes 26.25, cut to 26, by 20.
    EXPECT_EQ(bitmap.GetWidth(), 26);
    EXPECT_EQ(bitmap.GetHeight(), 20);
    EXPECT_EQ(bitmap.GetPixelFormat(), pf24bit);
    EXPECT_EQ(PixelOf(bitmap, 0, 0), 0xFFFFFFu);  // the corner is background, kept clean by sharpening
    TBitmap screen;
    DrawSharedGlyph(3, screen, kColorWhite);
    EXPECT_EQ(screen.GetWidth(), 16 * ScreenPixelsPerInchY() / 96);
}
