// The off-screen service bitmap: its DIB and device context, clipped fills and frames, single pixels, the
// dotted pattern lines with their phase and thickness, and the thickness from the screen's resolution.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "graphics/ServiceBitmap.h"

namespace {

constexpr TColorValue kRed = 0x0000FF;    // COLORREF
constexpr uint32_t kRedPixel = 0xFF0000;  // the same in the DIB's byte order
// The two notations mirror each other: kBlue is the same number as kRedPixel, and kBluePixel the
// same as kRed. Passing one kind for the other compiles and silently picks the wrong colour.
constexpr TColorValue kBlue = 0xFF0000;
constexpr uint32_t kBluePixel = 0x0000FF;

// The bitmap's pixels of one row (or column) as a string: '#' for the colour, '.' for anything else.
std::string Row(const TServiceBitmap& b, int32_t y, int32_t from, int32_t to, uint32_t pixel = kRedPixel) {
    std::string s;
    // Both ends are included, so 0 to 29 gives 30 characters. The full 32-bit value is compared,
    // top byte too, so a pixel matches only if that byte is 0.
    for (int32_t x = from; x <= to; ++x) s += b.PixelAt(x, y) == pixel ? '#' : '.';
    return s;
}
std::string Column(const TServiceBitmap& b, int32_t x, int32_t from, int32_t to) {
    std::string s;
    for (int32_t y = from; y <= to; ++y) s += b.PixelAt(x, y) == kRedPixel ? '#' : '.';
    return s;
}

// Visits the whole bitmap whatever the clip rectangle is, so drawing that escaped the clip is
// counted as well.
int CountPixels(const TServiceBitmap& b, uint32_t pixel) {
    int n = 0;
    for (int32_t y = 0; y < b.Height(); ++y)
        for (int32_t x = 0; x < b.Width(); ++x) n += b.PixelAt(x, y) == pixel;
    return n;
}

// Gives each test its own 40x20 bitmap, so clip rectangle, pattern origin and pixels do not carry
// over. The line thickness is not part of the bitmap but shared by the process, so it is set back
// both before and after a test.
class ServiceBitmapFixture : public testing::Test {
protected:
    void SetUp() override {
        bitmap_.CreateDib();
        SetPatternLineThickness(1);
    }
    void TearDown() override { SetPatternLineThickness(1); }
    // The constructor alone makes no DIB. SetUp has to call CreateDib before anything can be
    // drawn.
    TServiceBitmap bitmap_{40, 20};
};

}  // namespace

TEST(ServiceBitmap, TheProcessWideBitmapCoversTheScreenAndServesForMeasuring) {
    TServiceBitmap& b = ServiceBitmap();
    EXPECT_EQ(b.Width(), GetSystemMetrics(SM_CXSCREEN) + 32);
    EXPECT_EQ(b.Height(), GetSystemMetrics(SM_CYSCREEN) + 32);
    ASSERT_NE(b.Bits(), nullptr);
    EXPECT_EQ(MeasuringDC(), b.DC());
    // The DIB must be selected into the device context, or GDI calls on DC() would draw somewhere
    // other than Bits().
    EXPECT_EQ(GetCurrentObject(b.DC(), OBJ_BITMAP), b.Bitmap());
    EXPECT_EQ(GetBkMode(b.DC()), TRANSPARENT);
    EXPECT_EQ(GetStretchBltMode(b.DC()), HALFTONE);
    DIBSECTION dib;
    // GetObject fills a whole DIBSECTION only for a bitmap made as a DIB section. For an ordinary
    // bitmap it returns the smaller size of a BITMAP, so the returned size is itself a check.
    ASSERT_EQ(GetObjectA(b.Bitmap(), sizeof dib, &dib), static_cast<int>(sizeof dib));
    EXPECT_EQ(dib.dsBm.bmBitsPixel, 32);
    EXPECT_EQ(b.ClipRect(), (TRect{0, 0, b.Width(), b.Height()}));
    EXPECT_STREQ(b.BrokenInvariant(), nullptr);
}

TEST_F(ServiceBitmapFixture, RowZeroIsAtTheTopAndPixelsAreRgb) {
    // Drawn by GDI, read directly: the flush before reading makes it visible.
    SetPixelV(bitmap_.DC(), 3, 0, RGB(255, 0, 0));
    SetPixelV(bitmap_.DC(), 4, 19, RGB(0, 0, 255));
    // The top byte is not part of the colour, so it is masked off for pixels that GDI has drawn.
    EXPECT_EQ(bitmap_.PixelAt(3, 0) & 0xFFFFFF, kRedPixel);
    EXPECT_EQ(bitmap_.PixelAt(4, 19) & 0xFFFFFF, kBluePixel);
    // Written directly, read by GDI.
    bitmap_.PutPixel(5, 1, kBlue);
    EXPECT_EQ(GetPixel(bitmap_.DC(), 5, 1), static_cast<COLORREF>(kBlue));
}

// Right and bottom are exclusive: the box from (2, 3) to (6, 5) fills 4 * 2 = 8 pixels, and the
// one from (-5, -5) to (3, 2) keeps 3 * 2 = 6. With the extreme coordinates right - left does not
// fit 32 bits, so the edges must be clipped before a width is formed.
TEST_F(ServiceBitmapFixture, FillArea) {
    struct Case {
        const char* what;
        int32_t left, top, right, bottom;
        int expected;  // pixels filled
    } const cases[] = {
        {"a box", 2, 3, 6, 5, 8},
        {"right equal to left draws nothing", 5, 0, 5, 10, 0},
        {"bottom above top draws nothing", 0, 6, 10, 5, 0},
        {"clipped at the bitmap", -5, -5, 3, 2, 6},
        {"far outside", 1000, 1000, 2000, 2000, 0},
        {"extreme coordinates", INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 40 * 20},
    };
    for (const Case& c : cases) {
        // Wipes the previous case, so the count below belongs to one fill alone.
        bitmap_.FillArea(0, 0, 40, 20, 0);
        bitmap_.FillArea(c.left, c.top, c.right, c.bottom, kRed);
        EXPECT_EQ(CountPixels(bitmap_, kRedPixel), c.expected) << c.what;
    }
    bitmap_.FillArea(0, 0, 40, 20, 0);
    // FillBox takes a width and a height where FillArea takes a right and a bottom edge: 3 by 2
    // from (1, 1) covers columns 1 to 3 and rows 1 and 2.
    bitmap_.FillBox(1, 1, 3, 2, kRed);
    EXPECT_EQ(Row(bitmap_, 1, 0, 5), ".###..");
    EXPECT_EQ(Row(bitmap_, 2, 0, 5), ".###..");
    EXPECT_EQ(Row(bitmap_, 3, 0, 5), "......");
    bitmap_.FillBox(INT32_MAX - 1, 0, 100, 1, kRed);  // the sum saturates instead of wrapping
    EXPECT_EQ(CountPixels(bitmap_, kRedPixel), 6);
    bitmap_.FillRect(TRect{10, 10, 12, 11}, kRed);
    EXPECT_EQ(Row(bitmap_, 10, 9, 12), ".##.");
}

TEST_F(ServiceBitmapFixture, FillsKeepToTheClipRectangle) {
    // Exclusive on the right and at the bottom as well, so columns 5 to 9 and rows 2 and 3 remain
    // open to drawing.
    bitmap_.SetClipRect({5, 2, 10, 4});
    bitmap_.FillArea(0, 0, 40, 20, kRed);
    EXPECT_EQ(CountPixels(bitmap_, kRedPixel), 5 * 2);
    EXPECT_EQ(Row(bitmap_, 2, 3, 11), "..#####..");
    // The clip rectangle can never leave the bitmap, whatever it is set to.
    const TRect clips[] = {{-10, -10, 100, 100},         {30, 15, 10, 5}, {40, 20, 50, 30}, {-5, -5, -1, -1},
                           {INT32_MIN, 3, INT32_MAX, 4}, {0, 0, 0, 0}};
    for (const TRect& clip : clips) {
        bitmap_.SetClipRect(clip);
        EXPECT_STREQ(bitmap_.BrokenInvariant(), nullptr) << clip.left << "," << clip.top;
    }
    bitmap_.SetClipRect({-10, -10, 100, 100});
    EXPECT_EQ(bitmap_.ClipRect(), (TRect{0, 0, 40, 20}));
    // A reversed rectangle is stored as an empty one with its edges in order, so later code can
    // rely on left <= right. Nothing overlaps it, hence the false result below, even for a
    // rectangle larger than the bitmap.
    bitmap_.SetClipRect({30, 15, 10, 5});
    EXPECT_TRUE(bitmap_.ClipRect().right >= bitmap_.ClipRect().left);
    TRect r = {0, 0, 100, 100};
    EXPECT_FALSE(bitmap_.ClipToBitmap(r));
    bitmap_.ResetClip();
    // ClipToBitmap changes its argument in place, so r is set anew before it is used again. After
    // ResetClip the limit is the full 40x20: left rises from -3 to 0 and right drops from 100 to
    // 40.
    r = {-3, 5, 100, 8};
    EXPECT_TRUE(bitmap_.ClipToBitmap(r));
    EXPECT_EQ(r, (TRect{0, 5, 40, 8}));
}

TEST_F(ServiceBitmapFixture, Frames) {
    // The frame lies inside the area. With exclusive edges 6 and 5, its last column is 5 and its
    // last row 4.
    bitmap_.FrameArea(1, 1, 6, 5, kRed);
    EXPECT_EQ(Row(bitmap_, 0, 0, 6), ".......");
    EXPECT_EQ(Row(bitmap_, 1, 0, 6), ".#####.");
    EXPECT_EQ(Row(bitmap_, 2, 0, 6), ".#...#.");
    EXPECT_EQ(Row(bitmap_, 3, 0, 6), ".#...#.");
    EXPECT_EQ(Row(bitmap_, 4, 0, 6), ".#####.");
    EXPECT_EQ(Row(bitmap_, 5, 0, 6), ".......");
    bitmap_.FillArea(0, 0, 40, 20, 0);
    // A single pixel is both the smallest frame and the baseline for the empty areas below: the
    // bitmap is not cleared again, so the count must stay at 1.
    bitmap_.FrameBox(10, 10, 1, 1, kRed);
    EXPECT_EQ(CountPixels(bitmap_, kRedPixel), 1);
    // An empty area has no frame (four fills would draw two columns outside it).
    bitmap_.FrameRect(TRect{20, 0, 20, 5}, kRed);
    bitmap_.FrameArea(25, 8, 30, 8, kRed);
    bitmap_.FrameBox(30, 2, -3, 4, kRed);
    EXPECT_EQ(CountPixels(bitmap_, kRedPixel), 1);
}

TEST_F(ServiceBitmapFixture, PutPixelIgnoresTheClipButNotTheBitmap) {
    bitmap_.SetClipRect({10, 10, 12, 12});
    bitmap_.PutPixel(0, 0, kRed);
    bitmap_.PutPixel(39, 19, kRed);
    // Both coordinates need their own check. Tested only as an index into the pixels, (40, 0)
    // would be 0 * 40 + 40, which is the first pixel of row 1.
    for (auto [x, y] : {std::pair{40, 0}, {0, 20}, {-1, 0}, {0, -1}, {INT32_MAX, 0}, {0, INT32_MIN}})
        bitmap_.PutPixel(x, y, kRed);
    EXPECT_EQ(CountPixels(bitmap_, kRedPixel), 2);
}

// The phase comes from the coordinate plus the origin, not from where the line starts. Pattern 3
// repeats "#..#....", so a line from 10 first shows a pixel at 11, which is 8 + 3. With origin -3,
// pixel 3 has phase 0 and pixels 0 to 2 have phases 5 to 7, so the remainder must not come out
// negative. Lines begun left of the bitmap keep this phase after clipping.
TEST_F(ServiceBitmapFixture, PatternLines) {
    struct Case {
        const char* what;
        int pattern;
        int32_t x1, x2, originX;
        const char* row;  // pixels 0 to 29
    } const cases[] = {
        {"pattern 3 from 10 starts in phase at 8", 3, 10, 29, 0, "...........#....#..#....#..#.."},
        {"pattern 0", 0, 0, 29, 0, "#.#.#.#.#.#.#.#.#.#.#.#.#.#.#."},
        {"pattern 1", 1, 0, 29, 0, "#..#..#..#..#..#..#..#..#..#.."},
        {"pattern 2", 2, 0, 29, 0, "#....#....#....#....#....#...."},
        {"pattern 3", 3, 0, 29, 0, "#..#....#..#....#..#....#..#.."},
        {"pattern 4", 4, 0, 29, 0, "##.##...##.##...##.##...##.##."},
        {"x2 is included", 0, 0, 4, 0, "#.#.#........................."},
        {"the origin moves the phase", 0, 0, 29, 1, ".#.#.#.#.#.#.#.#.#.#.#.#.#.#.#"},
        {"a negative origin keeps the phase", 3, 0, 29, -3, "...#..#....#..#....#..#....#.."},
        {"x1 after x2 draws nothing", 0, 20, 10, 0, ".............................."},
        {"no such pattern", 5, 0, 29, 0, ".............................."},
        {"a negative pattern", -1, 0, 29, 0, ".............................."},
        {"clipped at the bitmap's right", 0, 26, 1000, 0, "..........................#.#."},
        {"starting left of the bitmap", 1, -7, 5, 0, "#..#.........................."},
    };
    for (const Case& c : cases) {
        bitmap_.FillArea(0, 0, 40, 20, 0);
        bitmap_.SetPatternOrigin(c.originX, 0);
        bitmap_.DrawPatternLineH(c.x1, c.x2, 5, kRed, c.pattern);
        EXPECT_EQ(Row(bitmap_, 5, 0, 29), c.row) << c.what;
        // At thickness 1 the neighbouring rows must stay untouched.
        EXPECT_EQ(Row(bitmap_, 4, 0, 29), std::string(30, '.')) << c.what;
        EXPECT_EQ(Row(bitmap_, 6, 0, 29), std::string(30, '.')) << c.what;
    }
    // The same, vertically, with the vertical origin.
    bitmap_.FillArea(0, 0, 40, 20, 0);
    bitmap_.SetPatternOrigin(0, 0);
    // Starting at 2, the pixels fall on 3, 8, 11, 16 and 19, the last of which shows that the end
    // is included here too.
    bitmap_.DrawPatternLineV(7, 2, 19, kRed, 3);
    EXPECT_EQ(Column(bitmap_, 7, 0, 19), "...#....#..#....#..#");
    bitmap_.FillArea(0, 0, 40, 20, 0);
    bitmap_.SetPatternOrigin(0, 1);
    bitmap_.DrawPatternLineV(7, 0, 9, kRed, 0);
    EXPECT_EQ(Column(bitmap_, 7, 0, 9), ".#.#.#.#.#");
}

TEST_F(ServiceBitmapFixture, PatternLinesKeepToTheClipAndTheThickness) {
    // Columns 12 to 24 remain. Of pattern 3's pixels, 11 and 27 fall outside and 16, 19 and 24
    // survive, so clipping cuts the line without restarting the pattern.
    bitmap_.SetClipRect({12, 5, 25, 7});
    bitmap_.DrawPatternLineH(0, 39, 5, kRed, 3);
    EXPECT_EQ(Row(bitmap_, 5, 0, 29), "................#..#....#.....");
    bitmap_.DrawPatternLineH(0, 39, 7, kRed, 0);  // the row below the clip rectangle
    EXPECT_EQ(Row(bitmap_, 7, 0, 39), std::string(40, '.'));
    bitmap_.ResetClip();

    bitmap_.FillArea(0, 0, 40, 20, 0);
    // The extra thickness grows away from the given coordinate: downwards for the horizontal line
    // at 3, which takes rows 3 and 4, and to the right for the vertical one at 20, which takes
    // columns 20 and 21. The pattern itself is not stretched.
    SetPatternLineThickness(2);
    bitmap_.DrawPatternLineH(0, 9, 3, kRed, 1);
    EXPECT_EQ(Row(bitmap_, 3, 0, 9), "#..#..#..#");
    EXPECT_EQ(Row(bitmap_, 4, 0, 9), "#..#..#..#");
    EXPECT_EQ(Row(bitmap_, 5, 0, 9), "..........");
    bitmap_.DrawPatternLineV(20, 0, 5, kRed, 0);
    EXPECT_EQ(Column(bitmap_, 20, 0, 5), "#.#.#.");
    EXPECT_EQ(Column(bitmap_, 21, 0, 5), "#.#.#.");
    EXPECT_EQ(Column(bitmap_, 22, 0, 5), "......");
    // Rows of a thick line at the bitmap's bottom edge stop at the edge.
    bitmap_.DrawPatternLineH(0, 9, 19, kRed, 0);
    EXPECT_EQ(Row(bitmap_, 19, 0, 9), "#.#.#.#.#.");
}

// The cases agree with dpi / 96 rounded to the nearest whole number, halves going to the even
// neighbour, and at least 1: 144 gives 1.5 and so 2, 240 gives 2.5 and also 2, 336 gives 3.5 and
// so 4. Rounding halves upwards would break the case of 240.
TEST(ServiceBitmap, ThicknessFromTheScreensResolution) {
    struct {
        int dpi;
        int thickness;
    } const cases[] = {{96, 1},  {120, 1}, {144, 2}, {168, 2}, {192, 2}, {240, 2},
                       {288, 3}, {336, 4}, {48, 1},  {0, 1},   {-96, 1}};
    for (const auto& c : cases) EXPECT_EQ(PatternLineThicknessForDpi(c.dpi), c.thickness) << c.dpi;
    // Values below 1 are raised to 1. The setting is shared by the process and this test has no
    // fixture to restore it, so it is put back at the end.
    SetPatternLineThickness(0);
    EXPECT_EQ(PatternLineThickness(), 1);
    SetPatternLineThickness(1);
}

// A bitmap without its DIB is a valid state: drawing is ignored, reading gives 0, and the
// invariant check has no complaint. The ignored calls are not kept for later either, since no red
// appears once the DIB exists.
TEST(ServiceBitmap, WithoutItsDibNothingIsDrawn) {
    TServiceBitmap b(8, 8);
    EXPECT_EQ(b.Bits(), nullptr);
    EXPECT_STREQ(b.BrokenInvariant(), nullptr);
    b.FillArea(0, 0, 8, 8, kRed);
    b.FrameArea(0, 0, 8, 8, kRed);
    b.PutPixel(1, 1, kRed);
    b.DrawPatternLineH(0, 7, 0, kRed, 0);
    b.DrawPatternLineV(0, 0, 7, kRed, 0);
    EXPECT_EQ(b.PixelAt(1, 1), 0u);
    b.CreateDib();
    ASSERT_NE(b.Bits(), nullptr);
    EXPECT_EQ(CountPixels(b, kRedPixel), 0);
    // A second DIB replaces the first.
    const HBITMAP first = b.Bitmap();
    b.CreateDib();
    EXPECT_STREQ(b.BrokenInvariant(), nullptr);
    EXPECT_NE(b.Bitmap(), first);
    // Type 0 means the handle no longer names a GDI object, so the first DIB was freed and not
    // just taken out of the device context.
    EXPECT_EQ(GetObjectType(first), 0u);
    EXPECT_EQ(GetCurrentObject(b.DC(), OBJ_BITMAP), b.Bitmap());
}

// Writes the members directly, because the public way would not do: SetClipRect cuts a rectangle
// to the bitmap, so it cannot produce a broken one. Whoever uses this must put the old values
// back.
template <>
struct TInvariantProbe<TServiceBitmap> {
    static void SetClip(TServiceBitmap& b, const TRect& clip) { b.clip_ = clip; }
    static void SetBits(TServiceBitmap& b, uint32_t* bits) { b.bits_ = bits; }
    // Changes just the number and leaves the DIB as it is, so the two disagree about the size.
    static void SetWidth(TServiceBitmap& b, int32_t width) { b.width_ = width; }
};

// Each invariant broken by hand is reported; put back, the bitmap is sound again.
TEST_F(ServiceBitmapFixture, TheInvariantCheckReportsWhatIsBroken) {
    using Probe = TInvariantProbe<TServiceBitmap>;
    ASSERT_STREQ(bitmap_.BrokenInvariant(), nullptr);
    // One column too wide for the 40-pixel bitmap. The next rectangle lies inside but has its left
    // edge right of its right edge, which breaks the same rule.
    Probe::SetClip(bitmap_, {0, 0, 41, 20});
    EXPECT_STREQ(bitmap_.BrokenInvariant(), "TServiceBitmap: clip_ inside (0, 0, width_, height_)");
    Probe::SetClip(bitmap_, {5, 0, 4, 20});
    EXPECT_STREQ(bitmap_.BrokenInvariant(), "TServiceBitmap: clip_ inside (0, 0, width_, height_)");
    bitmap_.ResetClip();
    // Kept so that the true address can be put back after both attempts.
    uint32_t* bits = bitmap_.Bits();
    Probe::SetBits(bitmap_, nullptr);
    EXPECT_STREQ(bitmap_.BrokenInvariant(), "TServiceBitmap: bits_ null <=> dib_ null");
    // A pointer that is off by a single pixel is not null, so it gets past the null rule and has
    // to be caught by comparing it with the DIB's own address.
    Probe::SetBits(bitmap_, bits + 1);
    EXPECT_STREQ(bitmap_.BrokenInvariant(), "TServiceBitmap: bits_ are the width_ * height_ 32-bit pixels of dib_");
    Probe::SetBits(bitmap_, bits);
    // At width 39 the clip rectangle, still 40 wide, is out of range too, yet the message is about
    // the pixels. With width 0 the size rule is named first. The expected texts thus depend on the
    // order of the checks: size, then pixels, then clip.
    Probe::SetWidth(bitmap_, 39);
    EXPECT_STREQ(bitmap_.BrokenInvariant(), "TServiceBitmap: bits_ are the width_ * height_ 32-bit pixels of dib_");
    Probe::SetWidth(bitmap_, 0);
    EXPECT_STREQ(bitmap_.BrokenInvariant(), "TServiceBitmap: width_ and height_ >= 1");
    // The real width is back before the fixture is torn down, and the last check confirms that
    // nothing else was left changed.
    Probe::SetWidth(bitmap_, 40);
    EXPECT_STREQ(bitmap_.BrokenInvariant(), nullptr);
}
