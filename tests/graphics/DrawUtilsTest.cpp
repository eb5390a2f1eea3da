// Drawing services: screen scaling, rectangles, regions, points, the cursor, colour arithmetic,
// lines, underline samples and the byte scans.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/DrawUtils.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/GraphicsUnit.h"

namespace drawutilstest {

namespace {

// The page starts in this colour and Marked() treats it as untouched, so anything a test draws in
// white would go uncounted.
constexpr uint32_t kWhite = 0xFFFFFF;
// Blue 0x20, green 0x40, red 0xC0: the three bytes differ, so a drawing call that swapped red and
// blue would produce another colour and fail the comparison.
constexpr uint32_t kInk = 0x2040C0;

// A white 24-bit bitmap and its context.
struct TPaper {
    TBitmap bitmap;
    TPaper(int w, int h) { MakeFilled(bitmap, w, h, kWhite); }
    // Drawing through this raw handle goes past the canvas's own methods, so the tests that use it
    // call Changed() on the canvas after drawing and before they first read pixels.
    HDC Dc() { return bitmap.GetCanvas()->RequireHandle(); }
    uint32_t At(int x, int y) { return PixelOf(bitmap, x, y); }
    // The coordinates of every pixel that is not white.
    std::vector<TPoint32> Marked() {
        // Points come out row by row from the top, and from left to right within a row. The tests
        // that compare point by point build their expected lists in the same order, so changing
        // the loop order here would break them.
        std::vector<TPoint32> points;
        for (int y = 0; y < bitmap.GetHeight(); ++y)
            for (int x = 0; x < bitmap.GetWidth(); ++x)
                if (At(x, y) != kWhite) points.push_back({x, y});
        return points;
    }
    // Pixel (x, y) lands at index y * width + x, so two papers of equal size can be compared as
    // whole images, colours included.
    std::vector<uint32_t> All() {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < bitmap.GetHeight(); ++y)
            for (int x = 0; x < bitmap.GetWidth(); ++x) pixels.push_back(At(x, y));
        return pixels;
    }
};

bool SameRect(const TRect& a, const TRect& b) {
    return a == b;
}

// Red goes in the low byte, as in a COLORREF: Rgb(0, 0, 128) is 0x800000. The arguments are not
// masked, so a value above 255 would spill into the next channel.
uint32_t Rgb(int r, int g, int b) {
    return static_cast<uint32_t>(r | (g << 8) | (b << 16));
}

}  // namespace

// ---------------------------------------------------------------- screen

TEST(DrawUtils, ScaleToDpi) {
    // The result is size * dpi / 96 with the fraction dropped: 21 * 120 / 96 = 26.25 gives 26, and
    // 5 * 72 / 96 = 3.75 gives 3, where rounding to nearest would give 4. The negative case
    // divides exactly, so it fixes the sign but not a rounding direction.
    const struct {
        int size, dpi, expected;
    } cases[] = {{16, 96, 16}, {16, 120, 20}, {16, 144, 24}, {21, 120, 26}, {5, 72, 3}, {0, 144, 0}, {-16, 120, -20}};
    for (const auto& c : cases) EXPECT_EQ(ScaleToDpi(c.size, c.dpi), c.expected) << c.size << "@" << c.dpi;
    // Scaling 96 yields the screen's own resolution, which makes this check hold whatever the
    // display is set to.
    EXPECT_EQ(ScaleToScreenDpi(96), ScreenPixelsPerInchY());
}

// Both functions must return the same handle, not merely equal palettes. The test therefore does
// not delete it, as other users share it.
TEST(DrawUtils, SystemPaletteIsTheSharedOne) {
    EXPECT_EQ(CreateSystemPalette16(), DefaultPalette16());
    PALETTEENTRY entries[16];
    ASSERT_EQ(GetPaletteEntries(CreateSystemPalette16(), 0, 16, entries), 16u);
    EXPECT_EQ(RGB(entries[4].peRed, entries[4].peGreen, entries[4].peBlue), 0x800000u);  // navy
}

// ---------------------------------------------------------------- rectangles, regions, points

TEST(DrawUtils, ClipRectTo) {
    // Rectangles exclude their right and bottom edges, so one that merely touches the bounds has
    // no overlap: {0, 20, 10, 30} is clipped to left 10 and right 10, which is empty. On false the
    // rectangle is left partly clipped, and its edges may even be crossed, as in 60 to 50.
    const TRect bounds{10, 10, 50, 40};
    const struct {
        TRect rect;
        bool result;
        TRect after;
    } cases[] = {
        {{0, 0, 100, 100}, true, {10, 10, 50, 40}},
        {{20, 20, 30, 30}, true, {20, 20, 30, 30}},
        {{45, 35, 60, 60}, true, {45, 35, 50, 40}},
        // Disjoint horizontally: it stops after the horizontal edges, the vertical ones untouched.
        {{60, 0, 70, 100}, false, {60, 0, 50, 100}},
        {{0, 20, 10, 30}, false, {10, 20, 10, 30}},
        // Disjoint vertically.
        {{20, 50, 30, 60}, false, {20, 50, 30, 40}},
        {{20, 30, 30, 30}, false, {20, 30, 30, 30}},  // already empty
    };
    for (const auto& c : cases) {
        // ClipRectTo changes its argument in place, so each case works on a copy of the constant
        // table row.
        TRect r = c.rect;
        EXPECT_EQ(ClipRectTo(r, bounds), c.result) << c.rect.left << "," << c.rect.top;
        EXPECT_TRUE(SameRect(r, c.after)) << c.rect.left << "," << c.rect.top << ": " << r.left << "," << r.top << ","
                                          << r.right << "," << r.bottom;
    }
}

TEST(DrawUtils, RegionsGrowAndShrinkByRectangles) {
    // The helpers change an existing region, so the test starts from an empty one and has to
    // delete it at the end.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    AddRectToRgn(TRect{0, 0, 10, 10}, region);
    AddRectToRgn(TRect{20, 0, 30, 10}, region);
    // The excluded band runs across the gap and takes the lower half of both squares between x = 5
    // and x = 25. That is why (22, 7) is gone while (22, 2), above the band, and (27, 7), to the
    // right of it, remain.
    ExcludeRectFromRgn(TRect{5, 5, 25, 10}, region);
    EXPECT_TRUE(PtInRegion(region, 2, 2));
    EXPECT_TRUE(PtInRegion(region, 27, 7));
    EXPECT_FALSE(PtInRegion(region, 15, 2));  // between the two
    EXPECT_FALSE(PtInRegion(region, 7, 7));   // excluded
    EXPECT_FALSE(PtInRegion(region, 22, 7));
    EXPECT_TRUE(PtInRegion(region, 22, 2));
    DeleteObject(region);
}

TEST(DrawUtils, PointsAndSegments) {
    EXPECT_TRUE(SamePoint({3, -4}, {3, -4}));
    EXPECT_FALSE(SamePoint({3, -4}, {-4, 3}));
    // The limit itself counts as near. Beyond an end the distance runs to the end point, not to
    // the infinite line: (-3, 4) is 4 from the line but 5 from the start, so a limit of 4.9 must
    // fail. The one-point segment has length zero, where projecting onto the segment would divide
    // by zero.
    const struct {
        TPoint32 point, start, end;
        double distance;
        bool isNear;
    } cases[] = {
        {{5, 3}, {0, 0}, {10, 0}, 3, true},     // beside the middle, exactly at the limit
        {{5, 3}, {0, 0}, {10, 0}, 2.99, false},
        {{-3, 4}, {0, 0}, {10, 0}, 5, true},    // before the start: measured to the start
        {{-3, 4}, {0, 0}, {10, 0}, 4.9, false},
        {{13, 4}, {0, 0}, {10, 0}, 5, true},    // after the end: measured to the end
        {{13, 4}, {0, 0}, {10, 0}, 4.9, false},
        {{3, 4}, {0, 0}, {0, 0}, 5, true},      // a segment of one point
        {{3, 4}, {0, 0}, {0, 0}, 4.99, false},
        {{4, 4}, {0, 0}, {8, 8}, 0, true},      // on a diagonal
        {{0, 8}, {0, 0}, {8, 8}, 5.65, false},  // 5.657 from the diagonal
        {{0, 8}, {0, 0}, {8, 8}, 5.66, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPointNearSegment(c.point, c.start, c.end, c.distance), c.isNear)
            << c.point.x << "," << c.point.y << " within " << c.distance;
}

TEST(DrawUtils, NormalRectToScreenMovesByTheWindowsOffset) {
    // The offset is the second rectangle's corner minus the third's: 500 - 450 = 50 across and 300
    // - 320 = -20 down, so {10, 20, 30, 40} becomes {60, 0, 80, 20}. Swapping the last two
    // arguments would reverse the move.
    const TRect r = NormalRectToScreen(TRect{10, 20, 30, 40}, TRect{500, 300, 900, 700}, TRect{450, 320, 850, 720});
    EXPECT_TRUE(SameRect(r, TRect{60, 0, 80, 20}));
}

TEST(DrawUtils, CursorPositions) {
    // A popup style without a border makes the client area fill the whole 200 by 150 window, so
    // client coordinates and the window's edges can be tested with the same numbers.
    HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "", WS_POPUP | WS_VISIBLE, 100, 120, 200, 150, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    POINT origin = {};
    ClientToScreen(window, &origin);
    // GTEST_SKIP returns from the test at once, so the window has to be destroyed before it on
    // both early exits.
    if (!SetCursorPos(origin.x + 30, origin.y + 40)) {
        DestroyWindow(window);
        GTEST_SKIP() << "the cursor cannot be moved here";
    }
    const TPoint32 screen = GetMouseCursorPos();
    // SetCursorPos can report success while the position read back differs. Going on in that case
    // would fail the checks below for a reason that has nothing to do with the functions tested.
    if (screen.x != origin.x + 30 || screen.y != origin.y + 40) {
        DestroyWindow(window);
        GTEST_SKIP() << "the display does not report the moved cursor";
    }
    const TPoint32 client = GetMouseCursorPosIn(window);
    EXPECT_EQ(client.x, 30);
    EXPECT_EQ(client.y, 40);
    EXPECT_TRUE(IsCursorOverControl(window));
    // The window covers offsets 0 to 199 across and 0 to 149 down. This is its last pixel; the
    // next two positions lie one pixel past the right edge and one before the left.
    SetCursorPos(origin.x + 199, origin.y + 149);
    EXPECT_TRUE(IsCursorOverControl(window));
    SetCursorPos(origin.x + 200, origin.y + 10);
    EXPECT_FALSE(IsCursorOverControl(window));
    SetCursorPos(origin.x - 1, origin.y + 10);
    EXPECT_FALSE(IsCursorOverControl(window));
    DestroyWindow(window);
}

// ---------------------------------------------------------------- colours

TEST(DrawUtils, ColorOnAWhitePageIsTheColourItself) {
    // Ink is what a colour takes away from white, 255 - c per channel. Taking it from a white page
    // gives 255 - (255 - c) = c, so no colour may shift here.
    for (uint32_t c : {0x000000u, 0xFFFFFFu, 0x123456u, 0x800000u, 0x00FF7Fu, 0xC8C8C8u})
        EXPECT_EQ(ColorOnBackground(c, 0xFFFFFF), c) << std::hex << c;
}

TEST(DrawUtils, ColorOnColouredPages) {
    // On a light page the ink is subtracted: 0x80 has ink 255 - 128 = 127, and 200 - 127 = 73, or
    // 0x49. On a dark page it is added: 200 has ink 55, and 64 + 55 = 119. Results are held within
    // 0 to 255. In the last case red and green reach 200 - 255 = -55 and stop at 0, and the
    // missing 110 comes off blue: 255 - 110 = 145.
    const struct {
        uint32_t color, page, expected;
        const char* what;
    } cases[] = {
        {0x000000, 0xC8C8C8, 0x000000, "black on light grey: darkest possible"},
        {0x808080, 0xC8C8C8, 0x494949, "grey on light grey: page minus ink"},
        {0x000000, 0x000000, 0xFFFFFF, "black on black: light ink"},
        {0xFFFFFF, 0x000000, 0x000000, "white on black: no ink"},
        {Rgb(200, 200, 200), Rgb(64, 64, 64), Rgb(119, 119, 119), "dark page: page plus ink"},
        {0xFCFCFC, 0x000000, 0x080808, "nearly black page: ink 2.5 times, 7.5 rounded to even"},
        {0xFEFEFE, 0x000000, 0x020202, "nearly black page: 2.5 rounded to even"},
        {0x000000, 0x808080, 0xFFFFFF, "black on mid grey: lightened, the shortfall has nowhere to go"},
        // Blue on a bluish page: green and red fall short by 55 each; the second pass takes the
        // 110 out of blue, the channel that had room.
        {Rgb(0, 0, 255), Rgb(200, 200, 255), Rgb(0, 0, 145), "shortfall made up in the second pass"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorOnBackground(c.color, c.page), c.expected) << c.what << ": " << std::hex
                                                                  << ColorOnBackground(c.color, c.page);
}

TEST(DrawUtils, EnsureContrast) {
    // A colour is kept when its contrast reaches 4.5 and is otherwise replaced by black or white,
    // whichever stands out more. Grey 118 on white gives about 4.54 and stays. On grey 119 black
    // reaches about 4.69 and white about 4.48, so black wins.
    const struct {
        uint32_t color, background, expected;
        const char* what;
    } cases[] = {
        {Rgb(200, 200, 200), 0xFFFFFF, 0x000000, "light grey on white: black"},
        {Rgb(0, 0, 128), 0xFFFFFF, Rgb(0, 0, 128), "navy on white: kept"},
        {Rgb(50, 50, 50), 0x000000, 0xFFFFFF, "dark grey on black: white"},
        {0x777777, 0x777777, 0x000000, "on itself: black contrasts a little more than white"},
        {Rgb(118, 118, 118), 0xFFFFFF, Rgb(118, 118, 118), "grey 118 on white: 4.5, kept"},
        {0xFFFFFF, 0xFFFFFF, 0x000000, "white on white"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EnsureContrast(c.color, c.background), c.expected) << c.what;
    // The two ends of the scale: black on white is (1 + 0.05) / (0 + 0.05) = 21, and a colour
    // against itself is 1.
    EXPECT_NEAR(ContrastRatio(0x000000, 0xFFFFFF), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(0x123456, 0x123456), 1.0, 1e-9);
}

TEST(DrawUtils, FillRectColor) {
    TPaper paper(10, 10);
    // The right and bottom edges are outside the fill, so columns 2 to 4 and rows 3 to 6 are
    // painted, while (5, 6) and (4, 7) stay white.
    FillRectColor(paper.Dc(), TRect{2, 3, 5, 7}, static_cast<TColorValue>(kInk));
    paper.bitmap.GetCanvas()->Changed();
    EXPECT_EQ(paper.At(2, 3), kInk);
    EXPECT_EQ(paper.At(4, 6), kInk);
    EXPECT_EQ(paper.At(5, 6), kWhite);
    EXPECT_EQ(paper.At(4, 7), kWhite);
    // This value names a system colour rather than holding one, so the fill must look it up; the
    // expected pixel is read from GetSysColor at run time.
    FillRectColor(paper.Dc(), TRect{0, 0, 1, 1}, kColorWindowText);
    EXPECT_EQ(paper.At(0, 0), static_cast<uint32_t>(GetSysColor(COLOR_WINDOWTEXT)));
}

// The fills use the context's own brush: they make no brush and leave its colour as it was, and a metafile, which
// records brushes rather than the context's colour, still gets the colour.
TEST(DrawUtils, SolidFillsLeaveTheContextsBrushColour) {
    TPaper paper(10, 10);
    const HDC dc = paper.Dc();
    // An arbitrary colour that differs from the ink, so a fill that left its own colour behind in
    // the context would show up below.
    SetDCBrushColor(dc, RGB(1, 2, 3));
    FillRectColor(dc, TRect{0, 0, 4, 4}, static_cast<TColorValue>(kInk));
    FrameRectColor(dc, RECT{5, 5, 9, 9}, kInk);
    paper.bitmap.GetCanvas()->Changed();
    EXPECT_EQ(GetDCBrushColor(dc), RGB(1, 2, 3));
    EXPECT_EQ(paper.At(3, 3), kInk);
    EXPECT_EQ(paper.At(5, 8), kInk);
    EXPECT_EQ(paper.At(8, 5), kInk);
    EXPECT_EQ(paper.At(6, 6), kWhite);  // a frame, not a fill
    EXPECT_EQ(paper.At(4, 4), kWhite);
}

TEST(DrawUtils, SolidFillsRecordInAMetafile) {
    // With no file name the metafile is kept in memory, and with no reference context it takes the
    // current display as its device.
    HDC recorder = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(recorder, nullptr);
    FillRectColor(recorder, TRect{0, 0, 4, 4}, static_cast<TColorValue>(kInk));
    FrameRectColor(recorder, RECT{5, 5, 9, 9}, kInk);
    // Closing ends the recording context and hands over a metafile handle, which the test must
    // delete itself.
    HENHMETAFILE picture = CloseEnhMetaFile(recorder);
    ASSERT_NE(picture, nullptr);
    // Played into the rectangle its records cover (a pixel either way of one to one).
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(picture, sizeof header, &header);
    TPaper paper(10, 10);
    // rclBounds includes its right and bottom edges, whereas a RECT excludes them, hence the 1
    // added to each.
    const RECT all{0, 0, header.rclBounds.right + 1, header.rclBounds.bottom + 1};
    PlayEnhMetaFile(paper.Dc(), picture, &all);
    DeleteEnhMetaFile(picture);
    paper.bitmap.GetCanvas()->Changed();
    EXPECT_EQ(paper.At(1, 1), kInk);
    int frame = 0;
    for (const TPoint32& p : paper.Marked())
        if (p.x >= 5 && p.y >= 5) frame += paper.At(p.x, p.y) == kInk ? 1 : 0;
    // A one-pixel frame around a 4 by 4 square has 16 - 4 = 12 pixels. Playback may scale by a
    // pixel, so 10 are enough. The filter on 5 keeps the filled square at the top left out of the
    // count.
    EXPECT_GE(frame, 10);
    EXPECT_EQ(paper.At(7, 7), kWhite);  // a frame, not a fill
}

// ---------------------------------------------------------------- lines

TEST(DrawUtils, WavyLineStaysInItsBandAndRestoresTheContext) {
    TPaper paper(80, 40);
    HDC dc = paper.Dc();
    // The context needs a clip region of its own beforehand, or there would be nothing to compare
    // after drawing: GetClipRgn returns 0 when none is set. It ends at x = 70, past the end of the
    // line, so it cuts nothing off the wave.
    HRGN clip = CreateRectRgn(0, 0, 70, 40);
    SelectClipRgn(dc, clip);
    HGDIOBJ pen = GetCurrentObject(dc, OBJ_PEN);
    DrawWavyLine(dc, 10, 60, 20, static_cast<TColorValue>(kInk), 1, 2, 6, 0);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    // GetClipRgn copies into a region that already exists, so an empty one is created to receive
    // it.
    HRGN after = CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(GetClipRgn(dc, after), 1);
    EXPECT_TRUE(EqualRgn(after, clip));
    DeleteObject(after);
    DeleteObject(clip);
    // Removes the clip from the context. SelectClipRgn works on a copy, so the test's own region
    // could be deleted before this.
    SelectClipRgn(dc, nullptr);
    paper.bitmap.GetCanvas()->Changed();
    const std::vector<TPoint32> marked = paper.Marked();
    ASSERT_FALSE(marked.empty());
    for (const TPoint32& p : marked) {
        EXPECT_GE(p.x, 10);
        EXPECT_LT(p.x, 60);
        EXPECT_GE(p.y, 18);  // y ± amplitude
        EXPECT_LE(p.y, 22);
        EXPECT_EQ(paper.At(p.x, p.y), kInk);
    }
    // The last argument, 0, is the origin of the wave and the period is 6, so x = 12 is two whole
    // periods along. Rows grow downwards, which puts the trough at 20 + 2 and the crest at 20 - 2.
    EXPECT_EQ(paper.At(12, 22), kInk);  // a trough at every whole period from the origin
    EXPECT_EQ(paper.At(15, 18), kInk);  // a crest half a period later
}

// Text may be underlined in several pieces, so the wave's phase has to depend on the origin and
// not on where a piece starts. The split at 47 is 42 pixels from the origin, 2 into a period of 8,
// so a piece that restarted its phase would give a different image.
TEST(DrawUtils, WavyLineSegmentsJoin) {
    for (int thickness : {1, 3}) {
        const int amplitude = thickness == 3 ? 3 : 2;
        TPaper whole(120, 40);
        DrawWavyLine(whole.Dc(), 5, 110, 20, static_cast<TColorValue>(kInk), thickness, amplitude, 8, 5);
        whole.bitmap.GetCanvas()->Changed();
        TPaper parts(120, 40);
        DrawWavyLine(parts.Dc(), 5, 47, 20, static_cast<TColorValue>(kInk), thickness, amplitude, 8, 5);
        DrawWavyLine(parts.Dc(), 47, 110, 20, static_cast<TColorValue>(kInk), thickness, amplitude, 8, 5);
        parts.bitmap.GetCanvas()->Changed();
        EXPECT_EQ(whole.All(), parts.All()) << "thickness " << thickness;
    }
}

TEST(DrawUtils, EtchedLineAndBevel) {
    TPaper paper(20, 20);
    TCanvas& canvas = *paper.bitmap.GetCanvas();
    canvas.Pen().SetColor(static_cast<TColorValue>(kInk));
    // The line is two rows, shadow at y = 5 and highlight just below it. The pen starts with the
    // ink colour so that a pen left in either system colour would be noticed.
    DrawEtchedHLine(canvas, 2, 12, 5);
    EXPECT_EQ(canvas.Pen().GetColor(), static_cast<TColorValue>(kInk));  // the pen is given back
    const uint32_t shadow = GetSysColor(COLOR_BTNSHADOW);
    const uint32_t highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    EXPECT_EQ(paper.At(2, 5), shadow);
    EXPECT_EQ(paper.At(11, 5), shadow);
    EXPECT_EQ(paper.At(2, 6), highlight);
    EXPECT_EQ(paper.At(12, 5), kWhite);  // the end is not drawn
    EXPECT_EQ(paper.At(2, 4), kWhite);

    TPaper bevel(20, 20);
    const uint32_t first = 0x0000C0;
    const uint32_t second = 0xC00000;
    DrawBevelRect(*bevel.bitmap.GetCanvas(), TRect{3, 4, 13, 12}, static_cast<TColorValue>(first),
                  static_cast<TColorValue>(second));
    // The last column is 12 and the last row is 11. The left column, down to its bottom corner,
    // and the top row take the first colour; the right column and the bottom row take the second.
    // The spots at both shared corners, (3, 11) and (12, 4), pin down which side owns them.
    const struct {
        int x, y;
        uint32_t color;
    } spots[] = {{3, 11, first}, {3, 4, first},  {11, 4, first},  {12, 4, second}, {12, 11, second},
                 {4, 11, second}, {8, 8, kWhite}, {13, 12, kWhite}, {3, 12, kWhite}, {13, 4, kWhite}};
    for (const auto& s : spots) EXPECT_EQ(bevel.At(s.x, s.y), s.color) << s.x << "," << s.y;
}

TEST(DrawUtils, DottedLinesPutADotEveryFivePixels) {
    for (int thickness : {1, 3}) {
        // The thickness is not an argument of the drawing calls but a setting that stays in force
        // after the loop, so it is set before drawing and put back at the end.
        SetDottedLineThickness(thickness);
        TPaper paper(40, 40);
        DrawDottedHLine(paper.Dc(), 2, 22, 4, static_cast<TColorValue>(kInk));  // the end is a dot
        DrawDottedVLine(paper.Dc(), 10, 23, 30, static_cast<TColorValue>(kInk));
        paper.bitmap.GetCanvas()->Changed();
        std::vector<TPoint32> expected;
        // The horizontal line has dots at 2, 7, 12, 17 and 22; the vertical one at 10, 15 and 20,
        // since 25 would pass its end at 23. Thickness widens a dot across the line and not along
        // it, so thickness 3 gives (5 + 3) * 3 = 24 pixels.
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                const bool horizontal = x >= 2 && x <= 22 && (x - 2) % 5 == 0 && y >= 4 && y < 4 + thickness;
                const bool vertical = y >= 10 && y <= 23 && (y - 10) % 5 == 0 && x >= 30 && x < 30 + thickness;
                if (horizontal || vertical) expected.push_back({x, y});
            }
        }
        const std::vector<TPoint32> marked = paper.Marked();
        // The sizes must match before the loop, which indexes both lists with the same i.
        ASSERT_EQ(marked.size(), expected.size()) << "thickness " << thickness;
        for (size_t i = 0; i < marked.size(); ++i) EXPECT_TRUE(SamePoint(marked[i], expected[i])) << i;
    }
    // Zero is turned into 1, so this both checks the lower limit and leaves later tests with
    // one-pixel dots.
    SetDottedLineThickness(0);
    EXPECT_EQ(DottedLineThickness(), 1);
}

TEST(DrawUtils, UnderlineSamples) {
    const TRect rect{4, 10, 64, 31};  // centre line y0 = 20
    // A fresh paper for each call, so the marks of one kind cannot mix with those of another. The
    // brush supplies the colour of the underline.
    auto sample = [&](int kind) {
        TPaper paper(80, 40);
        TCanvas& canvas = *paper.bitmap.GetCanvas();
        canvas.Brush().SetColor(static_cast<TColorValue>(kInk));
        DrawUnderlineSample(canvas, rect, kind, false);
        std::vector<TPoint32> marked = paper.Marked();
        return marked;
    };
    // Rows covered from Left to Right: single, thick, double.
    auto rows = [&](const std::vector<TPoint32>& marked) {
        // Looks at the leftmost column of the sample alone, which is enough for solid lines that
        // start there. Marked() goes from top to bottom, so the rows come out in ascending order.
        std::vector<int> ys;
        for (const TPoint32& p : marked)
            if (p.x == rect.left && (ys.empty() || ys.back() != p.y)) ys.push_back(p.y);
        return ys;
    };
    EXPECT_EQ(rows(sample(1)), (std::vector<int>{20}));
    EXPECT_EQ(sample(1).size(), 60u);
    EXPECT_EQ(rows(sample(6)), (std::vector<int>{19, 20}));
    EXPECT_EQ(rows(sample(3)), (std::vector<int>{19, 21}));

    // Patterns: x offsets within each period that are drawn, and the thickness.
    const struct {
        int kind, period, thickness;
        std::vector<int> drawn;
    } patterns[] = {
        {4, 4, 1, {0, 1}},
        {20, 4, 2, {0, 1}},
        {7, 12, 1, {0, 1, 2, 3, 4, 5, 6, 7}},
        {39, 20, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {55, 20, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {9, 14, 1, {0, 1, 2, 3, 4, 5, 6, 7, 10, 11}},
        {26, 18, 2, {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 14, 15}},
    };
    for (const auto& p : patterns) {
        const std::vector<TPoint32> marked = sample(p.kind);
        std::vector<TPoint32> expected;
        for (int y = 20; y < 20 + p.thickness; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                // The width of 60 need not hold whole periods: with 14 there are four of them and
                // 4 pixels of a fifth, so the pattern must be cut at the right edge rather than
                // finished or dropped.
                const int offset = (x - rect.left) % p.period;
                for (int d : p.drawn)
                    if (d == offset) expected.push_back({x, y});
            }
        }
        ASSERT_EQ(marked.size(), expected.size()) << "kind " << p.kind;
        for (size_t i = 0; i < marked.size(); ++i) EXPECT_TRUE(SamePoint(marked[i], expected[i])) << p.kind;
    }

    // Waves stay within the sample, around y0 (two of them for the double wave).
    for (int kind : {11, 27, 43}) {
        const std::vector<TPoint32> marked = sample(kind);
        ASSERT_FALSE(marked.empty()) << kind;
        for (const TPoint32& p : marked) {
            EXPECT_GE(p.x, rect.left) << kind;
            EXPECT_LT(p.x, rect.right) << kind;
            EXPECT_GE(p.y, kind == 43 ? 16 : 18) << kind;
            EXPECT_LE(p.y, kind == 43 ? 24 : 22) << kind;
        }
    }
    bool upper = false, lower = false;
    // The conditional picks which of the two flags to set: rows above 20 set upper, row 20 and
    // those below it set lower.
    for (const TPoint32& p : sample(43)) (p.y < 20 ? upper : lower) = true;
    EXPECT_TRUE(upper && lower);

    // Kinds without a sample draw nothing; the text kinds write their words in the middle.
    for (int kind : {5, 8, 12, 100, -1}) EXPECT_TRUE(sample(kind).empty()) << kind;
    for (int kind : {0, 2}) {
        TPaper paper(120, 40);
        TCanvas& canvas = *paper.bitmap.GetCanvas();
        canvas.Brush().SetColor(static_cast<TColorValue>(kInk));
        DrawUnderlineSample(canvas, TRect{4, 0, 116, 40}, kind, true);
        EXPECT_EQ(canvas.Brush().GetColor(), static_cast<TColorValue>(kInk)) << kind;  // brush given back
        EXPECT_EQ(canvas.Brush().GetStyle(), bsSolid) << kind;
        const std::vector<TPoint32> marked = paper.Marked();
        ASSERT_FALSE(marked.empty()) << kind;
        // Both starting values lie outside the paper's columns 0 to 119, so the first marked pixel
        // replaces them.
        int left = 1000, right = -1;
        for (const TPoint32& p : marked) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
        }
        // The rectangle covers columns 4 to 115, so this compares the blank margins on the two
        // sides. Three pixels of difference allow for rounding and for the space built into the
        // letters.
        EXPECT_LE(std::abs((left - 4) - (115 - right)), 3) << kind;  // centred
    }
}

// ---------------------------------------------------------------- scans

TEST(DrawUtils, Scans) {
    // The tab is at index 3, 'f' at 6 and the control byte at 7, so the length of 8 takes in the
    // whole text without its terminator.
    const char text[] = "abc\tdef\x01";
    EXPECT_EQ(ScanByte(text, 'c', 8), 2);
    EXPECT_EQ(ScanByte(text, 'a', 8), 0);
    EXPECT_EQ(ScanByte(text, 'z', 8), -1);
    EXPECT_EQ(ScanByte(text, 'f', 6), -1);  // beyond the length
    EXPECT_EQ(ScanByte(text, 'a', 0), -1);
    // Lengths and results count 16-bit units, not bytes: with a length of 4 taken as bytes, 'y' at
    // index 2 would be missed. The first of two matches is returned, 1 and not 3.
    const char16_t wide[] = u"x\u20ACy\u20AC";
    EXPECT_EQ(ScanWideChar(wide, 0x20AC, 4), 1);
    EXPECT_EQ(ScanWideChar(wide, 'y', 4), 2);
    EXPECT_EQ(ScanWideChar(wide, 0xAC20, 4), -1);  // whole code units only
    EXPECT_EQ(ScanWideChar(wide, 'y', 2), -1);
    // Unlike the other two scans, which return -1, this one returns the length when nothing is
    // found, so the result can serve directly as the length of the leading run without control
    // characters.
    EXPECT_EQ(ScanControlChar(text, 8), 3);
    EXPECT_EQ(ScanControlChar(text, 3), 3);  // none: the length
    EXPECT_EQ(ScanControlChar("ab\x1F", 3), 2);
    // The bytes must be compared as unsigned. As signed chars 0xFF and 0x80 are negative and would
    // count as below the space, which is itself the first character that is not a control
    // character.
    EXPECT_EQ(ScanControlChar("\xFF\x80 ", 3), 3);  // bytes above 127 are not control characters
}

}  // namespace drawutilstest
