// Bitmap resampling (Mitchell–Netravali, two passes, sharpening), scaled copies and stretching.
// The golden values come from a separate double-precision model of the same filter.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/List.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/GraphicsTestSupport.h"

namespace {

using TColors = std::vector<uint32_t>;  // COLORREF values, rows top first

// Builds a test picture from COLORREF values given row by row from the top, the order in which
// GetPixels hands them back. The writes at 3 * x need MakeFilled to leave a 24-bit bitmap, and
// colors must hold at least width * height values, as the index y * width + x is not checked.
void SetPixels(TBitmap& bitmap, int width, int height, const TColors& colors) {
    MakeFilled(bitmap, width, height, 0);
    TList rows;
    bitmap.GetScanLines(rows);
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<uint8_t*>(rows[y]);
        for (int x = 0; x < width; ++x) {
            const uint32_t c = colors[static_cast<size_t>(y * width + x)];
            // A 24-bit row stores blue, green, red, while a COLORREF keeps red in its low byte.
            // 0x336699 is therefore written as 0x33, 0x66, 0x99.
            row[3 * x] = static_cast<uint8_t>(c >> 16);
            row[3 * x + 1] = static_cast<uint8_t>(c >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(c);
        }
    }
    // The pixels were written through raw row pointers, past the bitmap's own methods, so the
    // change has to be announced by hand.
    bitmap.Changed();
}

// Converts a copy to 24 bits and reads that, so a bitmap of another format can be inspected and
// still keep its own format. A bitmap of height 0 yields an empty vector.
TColors GetPixels(TBitmap& bitmap) {
    TBitmap copy;
    copy.Assign(&bitmap);
    copy.SetPixelFormat(pf24bit);
    TList rows;
    copy.GetScanLines(rows);
    TColors colors;
    for (int y = 0; y < copy.GetHeight(); ++y) {
        const auto* row = static_cast<const uint8_t*>(rows[y]);
        for (int x = 0; x < copy.GetWidth(); ++x)
            colors.push_back(row[3 * x + 2] | (row[3 * x + 1] << 8) | (static_cast<uint32_t>(row[3 * x]) << 16));
    }
    return colors;
}

// Packs the channels with red lowest: Rgb(10, 200, 30) is 0x1EC80A. The values are not masked, so
// each must lie in 0 to 255 or it would spill into its neighbour.
uint32_t Rgb(int r, int g, int b) {
    return static_cast<uint32_t>(r | (g << 8) | (b << 16));
}

// ResampleTo takes the wanted size from the target, so the size must be set before the call. The
// pixels need no preparation, since the result overwrites them.
void MakeTarget(TBitmap& target, int width, int height) {
    target.SetPixelFormat(pf24bit);
    target.SetSize(width, height);
}

// A 3 × 3 picture of distinct colours and what the filter makes of it at 4 × 4.
const TColors kNine = {Rgb(10, 200, 30), Rgb(250, 20, 90), Rgb(40, 40, 40),    Rgb(0, 0, 0),      Rgb(255, 255, 255),
                       Rgb(128, 64, 32), Rgb(90, 180, 70), Rgb(5, 250, 120),   Rgb(200, 100, 0)};
// One line of values per row of the result, without sharpening. The tests compare for equality
// with no tolerance, so even a change of rounding in the filter shows up here.
const TColors kNineAt4 = {
    Rgb(36, 163, 36),  Rgb(174, 92, 82),   Rgb(194, 41, 89),   Rgb(61, 43, 43),    //
    Rgb(29, 75, 30),   Rgb(177, 140, 141), Rgb(216, 139, 155), Rgb(105, 61, 45),   //
    Rgb(45, 75, 43),   Rgb(125, 195, 156), Rgb(172, 209, 160), Rgb(155, 87, 32),   //
    Rgb(78, 179, 73),  Rgb(36, 228, 111),  Rgb(74, 204, 89),   Rgb(186, 106, 9)};
// The same picture after sharpening, which pushes the values apart: in the first pixel red falls
// from 36 to 10 and green rises from 163 to 184. Results are held to the channel range, hence the
// 0 and 255 entries.
const TColors kNineAt4Sharpened = {
    Rgb(10, 184, 24),  Rgb(194, 81, 78),   Rgb(217, 14, 86),   Rgb(29, 35, 30),    //
    Rgb(0, 47, 2),     Rgb(213, 151, 173), Rgb(255, 160, 197), Rgb(80, 42, 23),    //
    Rgb(25, 33, 16),   Rgb(140, 222, 194), Rgb(198, 254, 206), Rgb(156, 62, 6),    //
    Rgb(84, 184, 66),  Rgb(5, 252, 114),   Rgb(44, 220, 86),   Rgb(204, 89, 0)};

}  // namespace

// A flat picture stays flat only if the filter weights add up to one at every position, including
// the edges, where part of the kernel lies outside the source. Being off by one in a single
// channel fails the test.
TEST(Resample, OneColourKeepsItsColourAtEverySize) {
    // Black and white sit at the ends of the range, 0x7F8081 has channels on both sides of the
    // middle, and 0x00FF80 mixes an empty, a full and a middle channel.
    const uint32_t colors[] = {0x000000, 0xFFFFFF, 0x336699, 0x7F8081, 0x00FF80, 0xFEFEFE};
    const TSize32 sources[] = {{1, 1}, {1, 7}, {5, 5}, {13, 9}, {400, 6}, {50, 40}};
    // Together with the sources these cover enlarging, reducing and both at once: 400x6 to 3x250
    // shrinks the width while it stretches the height.
    const TSize32 targets[] = {{1, 1}, {10, 1}, {3, 250}, {9, 13}, {250, 4}, {36, 36}, {40, 56}};
    for (uint32_t color : colors) {
        for (const TSize32& s : sources) {
            TBitmap source;
            MakeFilled(source, s.cx, s.cy, color);
            for (const TSize32& t : targets) {
                for (bool sharpen : {false, true}) {
                    TBitmap target;
                    MakeTarget(target, t.cx, t.cy);
                    source.ResampleTo(target, sharpen);
                    // Sharpening whitens only pixels whose three channels are above 250.
                    const uint32_t expected = sharpen && color == 0xFEFEFE ? 0xFFFFFF : color;
                    const TColors got = GetPixels(target);
                    ASSERT_EQ(got.size(), static_cast<size_t>(t.cx) * t.cy);
                    // Mismatches are counted first, so a failing combination gives one message
                    // with its sizes instead of one for each pixel.
                    const auto wrong = std::count_if(got.begin(), got.end(), [&](uint32_t c) { return c != expected; });
                    ASSERT_EQ(wrong, 0)
                        << std::hex << color << std::dec << " " << s.cx << "x" << s.cy << " -> " << t.cx << "x"
                        << t.cy << (sharpen ? " sharpened" : "");
                }
            }
        }
    }
}

// With a single source column, whatever the horizontal pass reads beyond the edge must come from
// that same column, so the ten target columns have to agree.
TEST(Resample, OnePixelWideBitmapGivesEqualColumns) {
    TBitmap source;
    SetPixels(source, 1, 3, {Rgb(200, 10, 10), Rgb(10, 200, 10), Rgb(10, 10, 200)});
    TBitmap target;
    MakeTarget(target, 10, 3);
    source.ResampleTo(target, false);
    const TColors got = GetPixels(target);
    for (int y = 0; y < 3; ++y) {
        for (int x = 1; x < 10; ++x) EXPECT_EQ(got[y * 10 + x], got[y * 10]) << x << "," << y;
    }
    // Index 10 is the first pixel of the second row. This check keeps a target filled with one
    // colour from passing.
    EXPECT_NE(got[0], got[10]);
}

TEST(Resample, FilterValuesMatchTheModel) {
    // Black and white widened to three: the kernel's lobes at 0.5 and 1.5 and the mirrored edge.
    TBitmap pair;
    SetPixels(pair, 2, 1, {0x000000, 0xFFFFFF});
    TBitmap three;
    MakeTarget(three, 3, 1);
    pair.ResampleTo(three, false);
    // The greys are not symmetrical: the dark end is raised by 28 and the light end lowered by 14.
    // Swapping the two source pixels would therefore not simply reverse this row.
    EXPECT_EQ(GetPixels(three), (TColors{Rgb(28, 28, 28), Rgb(119, 119, 119), Rgb(241, 241, 241)}));

    TBitmap nine;
    SetPixels(nine, 3, 3, kNine);
    TBitmap four;
    MakeTarget(four, 4, 4);
    nine.ResampleTo(four, false);
    EXPECT_EQ(GetPixels(four), kNineAt4);
    // The target still holds the unsharpened result, so this also shows that old target pixels do
    // not leak into the new ones.
    nine.ResampleTo(four, true);
    EXPECT_EQ(GetPixels(four), kNineAt4Sharpened);
}

TEST(Resample, SharpeningMakesNearWhiteWhite) {
    TBitmap source;
    MakeFilled(source, 6, 6, Rgb(251, 252, 253));
    TBitmap target;
    MakeTarget(target, 5, 7);
    source.ResampleTo(target, true);
    EXPECT_EQ(GetPixels(target), TColors(35, 0xFFFFFF));
    // Without sharpening the near-white colour survives unchanged, so the whitening belongs to the
    // sharpening step and not to the filter.
    source.ResampleTo(target, false);
    EXPECT_EQ(GetPixels(target), TColors(35, Rgb(251, 252, 253)));
    // One channel at 250 is not near white.
    MakeFilled(source, 6, 6, Rgb(251, 250, 253));
    source.ResampleTo(target, true);
    EXPECT_EQ(GetPixels(target), TColors(35, Rgb(251, 250, 253)));
}

// The 8-bit source has to be converted for reading, and the 4-bit target has to change its format.
// Pure red must come through both conversions exactly for the last comparison to hold.
TEST(Resample, OtherFormatsAreReadAndTheTargetBecomes24Bit) {
    TBitmap source;
    MakeFilled(source, 8, 8, 0x0000FF);
    source.SetPixelFormat(pf8bit);
    TBitmap target;
    target.SetPixelFormat(pf4bit);
    target.SetSize(3, 3);
    source.ResampleTo(target, false);
    EXPECT_EQ(target.GetPixelFormat(), pf24bit);
    EXPECT_EQ(GetPixels(target), TColors(9, 0x0000FF));
}

TEST(Resample, IntoItselfAndWithEmptyBitmaps) {
    TBitmap nine;
    SetPixels(nine, 3, 3, kNine);
    TBitmap expected;
    MakeTarget(expected, 3, 3);
    // The reference result has to be made first, because the next call overwrites its own source.
    // If the filter read pixels it had already replaced, the two pictures would differ.
    nine.ResampleTo(expected, true);
    nine.ResampleTo(nine, true);
    EXPECT_EQ(GetPixels(nine), GetPixels(expected));

    TBitmap empty;
    TBitmap target;
    MakeFilled(target, 2, 2, 0x123456);
    // An empty source leaves the target as it was, in size and in pixels.
    empty.ResampleTo(target, false);
    EXPECT_EQ(GetPixels(target), TColors(4, 0x123456));
    nine.ResampleTo(empty, false);
    EXPECT_TRUE(empty.GetEmpty());
}

TEST(Resample, CreateScaledCopy) {
    TBitmap nine;
    SetPixels(nine, 3, 3, kNine);
    // Equal size takes precedence over the sharpen flag: although sharpening is asked for, the
    // picture is not filtered.
    std::unique_ptr<TBitmap> same = nine.CreateScaledCopy(3, 3, true);
    EXPECT_EQ(same->Image(), nine.Image());  // a plain copy: no resampling, the image shared
    std::unique_ptr<TBitmap> larger = nine.CreateScaledCopy(4, 4, true);
    EXPECT_EQ(larger->GetPixelFormat(), pf24bit);
    EXPECT_EQ(GetPixels(*larger), kNineAt4Sharpened);
    // A zero width gives an empty bitmap object, not a null pointer, so callers can use the result
    // without a null check.
    std::unique_ptr<TBitmap> none = nine.CreateScaledCopy(0, 5, false);
    EXPECT_TRUE(none->GetEmpty());
}

// Only the two end columns of both rows are compared with exact colours, which leaves open how the
// stretch blends the pixels between them. The green fill serves as a marker for places the stretch
// did not reach.
TEST(Resample, StretchToCoversTheTarget) {
    TBitmap source;
    SetPixels(source, 2, 1, {0x0000FF, 0xFF0000});
    TBitmap target;
    MakeFilled(target, 8, 2, 0x00FF00);
    source.StretchTo(target);
    const TColors got = GetPixels(target);
    EXPECT_EQ(got[0], 0x0000FFu);
    EXPECT_EQ(got[7], 0xFF0000u);
    EXPECT_EQ(got[8], 0x0000FFu);
    EXPECT_EQ(got[15], 0xFF0000u);
    for (uint32_t c : got) EXPECT_NE(c, 0x00FF00u);  // nothing of the old picture is left

    TBitmap shared;
    // From here source and shared hold one image, so a write made through shared while stretching
    // would show up in source.
    shared.Assign(&source);
    TBitmap wide;
    MakeFilled(wide, 4, 4, 0);
    shared.StretchTo(wide);  // a source that shares its image is read, not changed
    EXPECT_EQ(GetPixels(source), (TColors{0x0000FF, 0xFF0000}));
}
