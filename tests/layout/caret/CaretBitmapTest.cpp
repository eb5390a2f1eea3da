// The caret bitmap: its geometry for upright, italic and marked carets, and its pixels.
#include <gtest/gtest.h>

#include <cstdlib>

#include "graphics/Bitmap.h"
#include "graphics/DrawUtils.h"
#include "layout/caret/CaretBitmap.h"

namespace caretbitmaptest {

namespace {

TCharFormatRec PlainFormat() {
    // Value-initialisation zeroes the whole record, so a format carries only what a test sets
    // explicitly.
    TCharFormatRec f{};
    return f;
}

TCharFormatRec SmallCapsFormat() {
    TCharFormatRec f{};
    f[cpSmallCaps] = 1;
    return f;
}

// The values are height, descent and whether the font is italic. The two constants differ only in
// the last, so differing results come from the slant.
constexpr TCaretFontMetrics kUpright{16, 4, false};
constexpr TCaretFontMetrics kItalic{16, 4, true};

// The marker's size for a size setting and a caret width.
int32_t MarkerSize(int32_t size, int32_t width) {
    int32_t m = ScaleToScreenDpi(size * 2 + 5);
    if ((m - width) % 2 != 0) ++m;
    return m;
}

// Reads a 24-bit pixel, stored as blue, green, red, and returns it with red in the low byte. The
// result can then be compared directly with the option colours, where 0x0000FF is red.
uint32_t Pixel(TBitmap& bitmap, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(bitmap.GetScanLine(y));
    const uint8_t* p = row + x * 3;
    return static_cast<uint32_t>(p[2] | (p[1] << 8) | (p[0] << 16));
}

// Compares channel by channel and accepts a difference of up to 40 in each. It serves the marker
// pixels; the line itself is compared exactly.
bool Near(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 40) return false;
    return true;
}

bool gMarkerState = false;

// Replaces the caret bitmap services for one scope. Install hands back the previous set, which the
// destructor reinstalls, so the replacement does not leak into later tests. Copying is deleted
// because a copy would restore a second time.
class TMarkerStateScope {
public:
    // The lambda captures nothing and reads the global when it is called, so setting the flag
    // after installing still takes effect.
    explicit TMarkerStateScope(bool on) : old_(Install<TCaretBitmapServices>({[] { return gMarkerState; }})) {
        gMarkerState = on;
    }
    ~TMarkerStateScope() { Install<TCaretBitmapServices>(old_); }
    TMarkerStateScope(const TMarkerStateScope&) = delete;
    TMarkerStateScope& operator=(const TMarkerStateScope&) = delete;

private:
    TCaretBitmapServices old_;
};

}  // namespace

TEST(CaretBitmap, Geometry) {
    TCaretOptions plain;
    TCaretOptions wide;
    wide.width = 1000;
    TCaretOptions none;
    none.width = -3;
    TCaretOptions marked;
    marked.flags = kCaretMarkersFlag;
    TCaretOptions alternative;
    alternative.altWidth = 3;
    alternative.flags = kCaretMarkersFlag;
    const int32_t m2 = MarkerSize(2, 2);
    const int32_t m3 = MarkerSize(2, 3);
    struct Case {
        const char* what;
        // A reference, so the options must be named locals that outlive the table.
        const TCaretOptions& options;
        TCharFormatRec format;
        TCaretFontMetrics font;
        uint32_t flags;
        TCaretGeometry geometry;
    };
    // Each marker overlaps the line by one row, hence a height of 16 + 2 * m - 2 and a line
    // starting at row m - 1. With m2 = 10 the upright case is 10 wide and 34 high, with offsets 4
    // and 9. An italic caret gains one column per extra slice: 16 rows make four slices and width
    // 2 + 3 = 5, and 17 rows need a fifth and width 6.
    const Case cases[] = {
        {"upright", plain, PlainFormat(), kUpright, 0, {2, 16, 0, 0}},
        {"width 0 or less", none, PlainFormat(), kUpright, 0, {2, 16, 0, 0}},
        {"huge width", wide, PlainFormat(), kUpright, 0, {kMaxCaretWidth, 16, 0, 0}},
        {"small capitals", plain, SmallCapsFormat(), kUpright, 0, {2, 20, 0, 0}},
        {"no height", plain, PlainFormat(), {0, 0, false}, 0, {2, 1, 0, 0}},
        {"italic", plain, PlainFormat(), kItalic, 0, {5, 16, 2, 0}},
        {"italic, descent 5", plain, PlainFormat(), {16, 5, true}, 0, {5, 16, 3, 0}},
        {"italic, 17 high", plain, PlainFormat(), {17, 4, true}, 0, {6, 17, 2, 0}},
        {"markers", marked, PlainFormat(), kUpright, 0, {m2, 16 + 2 * m2 - 2, (m2 - 2) / 2, m2 - 1}},
        {"italic markers", marked, PlainFormat(), kItalic, 0,
         {5 + m2 + 2, 16 + 2 * m2 - 2, 2 + (m2 + 1) / 2, m2 - 1}},
        {"alternative", alternative, PlainFormat(), kUpright, cbAlternative,
         {m3, 16 + 2 * m3 - 2, (m3 - 3) / 2, m3 - 1}},
    };
    for (const Case& c : cases) {
        TCaretGeometry g;
        // No case passes cbBuildBitmap, so only the geometry is computed.
        BuildCaretBitmap(c.options, c.format, c.font, g, c.flags);
        EXPECT_EQ(g.width, c.geometry.width) << c.what;
        EXPECT_EQ(g.height, c.geometry.height) << c.what;
        EXPECT_EQ(g.xOffset, c.geometry.xOffset) << c.what;
        EXPECT_EQ(g.yOffset, c.geometry.yOffset) << c.what;
    }
    EXPECT_EQ((m2 - 2) % 2, 0);  // the marker centres on the line
    EXPECT_EQ((m3 - 3) % 2, 0);
}

TEST(CaretBitmap, TheCommandManagersMarkerStateForcesLargeMarkers) {
    TCaretOptions plain;
    TCaretGeometry g;
    {
        // The options ask for no markers, so the larger size can only come from the installed
        // state. The block ends this scope before the next one begins.
        TMarkerStateScope state(true);
        BuildCaretBitmap(plain, PlainFormat(), kUpright, g, 0);
    }
    // Size 9 gives 23 before scaling, which width 2 rounds up to 24 if scaling leaves it
    // unchanged.
    const int32_t m = MarkerSize(9, 2);
    EXPECT_EQ(g.width, m);
    EXPECT_EQ(g.height, 16 + 2 * m - 2);
    TMarkerStateScope state(false);
    BuildCaretBitmap(plain, PlainFormat(), kUpright, g, 0);
    EXPECT_EQ(g.width, 2);
}

TEST(CaretBitmap, AnUprightCaretInvertsOrShowsItsColour) {
    TCaretOptions options;
    TCaretGeometry g;
    BuildCaretBitmap(options, PlainFormat(), kUpright, g, cbBuildBitmap);
    // The reference stays in use across later builds, which redraw this same shared bitmap.
    TBitmap& bitmap = SharedCaretBitmap();
    // The size is asserted first, so the loops below cannot read outside the bitmap.
    ASSERT_EQ(bitmap.GetWidth(), 2);
    ASSERT_EQ(bitmap.GetHeight(), 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(Pixel(bitmap, x, y), 0xFFFFFFu) << x << "," << y;

    // A chosen colour is drawn as its complement: inverting white paper shows the colour.
    options.color = 0x0000FF;
    options.width = 3;
    BuildCaretBitmap(options, PlainFormat(), kUpright, g, cbBuildBitmap);
    ASSERT_EQ(bitmap.GetWidth(), 3);
    EXPECT_EQ(Pixel(bitmap, 1, 8), 0xFFFF00u);
    EXPECT_EQ(0xFFFFFFu ^ Pixel(bitmap, 1, 8), 0x0000FFu);

    // Without cbBuildBitmap the bitmap is left as it was.
    options.width = 7;
    BuildCaretBitmap(options, PlainFormat(), kUpright, g, 0);
    EXPECT_EQ(bitmap.GetWidth(), 3);
}

TEST(CaretBitmap, AnItalicCaretSlantsInSlices) {
    TCaretOptions options;
    TCaretGeometry g;
    BuildCaretBitmap(options, PlainFormat(), kItalic, g, cbBuildBitmap);
    TBitmap& bitmap = SharedCaretBitmap();
    ASSERT_EQ(bitmap.GetWidth(), 5);
    // Four slices of 4 rows, each one pixel right of the one below.
    for (int n = 0; n < 4; ++n)
        for (int y = 15 - 4 * n; y > 11 - 4 * n; --y)
            for (int x = 0; x < 5; ++x) {
                // The bottom slice, n = 0, covers rows 15 to 12 in columns 0 and 1. The top one, n
                // = 3, covers rows 3 to 0 in columns 3 and 4.
                const bool inside = x >= n && x < n + 2;
                EXPECT_EQ(Pixel(bitmap, x, y), inside ? 0xFFFFFFu : 0u) << x << "," << y;
            }
}

TEST(CaretBitmap, MarkersSitOnBothEnds) {
    TCaretOptions options;
    options.flags = kCaretMarkersFlag;
    options.markerColor = 0x0000FF;  // drawn as its complement
    TCaretGeometry g;
    BuildCaretBitmap(options, PlainFormat(), kUpright, g, cbBuildBitmap);
    TBitmap& bitmap = SharedCaretBitmap();
    // For an upright caret with markers the bitmap is exactly as wide as a marker.
    const int32_t m = g.width;
    ASSERT_GE(m, 9);
    ASSERT_EQ(bitmap.GetHeight(), g.height);
    const int32_t centre = m / 2;
    EXPECT_TRUE(Near(Pixel(bitmap, centre, m / 2), 0xFFFF00)) << std::hex << Pixel(bitmap, centre, m / 2);
    // The bottom marker's centre mirrors the top one's: with m = 10 and height 34 they lie at rows
    // 28 and 5.
    EXPECT_TRUE(Near(Pixel(bitmap, centre, g.height - 1 - m / 2), 0xFFFF00));
    // Opposite corners stay black, which leaves the screen unchanged when the bitmap is inverted
    // onto it.
    EXPECT_TRUE(Near(Pixel(bitmap, 0, 0), 0));
    EXPECT_TRUE(Near(Pixel(bitmap, m - 1, g.height - 1), 0));
    // Between the markers only the line is drawn.
    const int32_t middle = g.height / 2;
    EXPECT_EQ(Pixel(bitmap, g.xOffset, middle), 0xFFFFFFu);
    EXPECT_EQ(Pixel(bitmap, g.xOffset + 1, middle), 0xFFFFFFu);
    EXPECT_EQ(Pixel(bitmap, 0, middle), 0u);
    EXPECT_EQ(Pixel(bitmap, m - 1, middle), 0u);

    // Another marker colour makes the cached marker again.
    options.markerColor = 0xFFFFFF;
    BuildCaretBitmap(options, PlainFormat(), kUpright, g, cbBuildBitmap);
    EXPECT_TRUE(Near(Pixel(bitmap, centre, m / 2), 0xFFFFFF));
    // Comes after the last pixel is read, since bitmap refers to the shared bitmap until then.
    FreeCaretBitmap();
}

}  // namespace caretbitmaptest
