// Colour counting and reduction, palette bitmaps (exact counts, octree, dithering), the turn by 90
// degrees, lightening and the red-blue swap.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>

#include "PictureTestSupport.h"
#include "foundation/List.h"
#include "graphics/Bitmap.h"
#include "graphics/ColorQuantizer.h"
#include "graphics/ColorReduction.h"
#include "graphics/Png.h"

namespace {

// Restores the pad flag whatever a test does.
struct TPadFlag {
    // The initializer list runs before the body, so the old value is saved before it is
    // overwritten.
    explicit TPadFlag(bool on) : saved(gReducePadToSeventeen) { gReducePadToSeventeen = on; }
    // Runs also when a failing ASSERT returns early, so the global flag can't leak into later
    // tests.
    ~TPadFlag() { gReducePadToSeventeen = saved; }
    bool saved;
};

// Distinct colour c of a set of n: spread over the whole cube.
uint32_t Spread(int c) {
    // The unsigned product wraps around. The multiplier is odd, so different c below 2^24 give
    // different low 24 bits; c = 1 gives 0x3779B1.
    return static_cast<uint32_t>((c * 2654435761u) & 0xFFFFFF);
}

}  // namespace

TEST(ColorReduction, CollectColorsGoesBottomUpAndRightToLeft) {
    TBitmap b;
    // Row 0: A B; row 1: C A.
    const uint32_t a = 0x102030, bb = 0x405060, c = 0x708090;
    // Reading starts at the bottom right: A, C, then B from the row above, and the last A is a
    // duplicate. The list is therefore A, C, B.
    Fill24(b, 2, 2, [&](int x, int y) { return y == 0 ? (x == 0 ? a : bb) : (x == 0 ? c : a); });
    TList colors;
    CollectBitmapColors(b, colors);
    ASSERT_EQ(colors.Count(), 3);
    EXPECT_EQ(static_cast<uint32_t>(colors.IntAt(0)), a);
    EXPECT_EQ(static_cast<uint32_t>(colors.IntAt(1)), c);
    EXPECT_EQ(static_cast<uint32_t>(colors.IntAt(2)), bb);
}

TEST(ColorReduction, CollectColorsStopsAfterTheRowThatPassesTwoHundredFiftySix) {
    TBitmap b;
    // 100 new colours per row, 5 rows: the bottom three rows reach 300, the top two are not read.
    Fill24(b, 100, 5, [](int x, int y) { return Spread(y * 100 + x); });
    TList colors;
    // The limit is checked between rows, not between pixels: after two rows there are 200 colours,
    // after the third 300, which exceeds 256. Callers must expect a list longer than 257.
    CollectBitmapColors(b, colors);
    EXPECT_EQ(colors.Count(), 300);
}

TEST(ColorReduction, CollectColorsAddsWhiteForATransparentBitmap) {
    TBitmap b;
    Fill24(b, 2, 1, [](int x, int) { return x ? 0x00FF00u : 0x0000FFu; });
    TList colors;
    CollectBitmapColors(b, colors);
    EXPECT_EQ(colors.Count(), 2);
    // Being transparent adds white at the end of the list although no pixel has it, so two colours
    // become three.
    b.SetTransparent(true);
    colors.Clear();
    CollectBitmapColors(b, colors);
    ASSERT_EQ(colors.Count(), 3);
    EXPECT_EQ(colors.IntAt(2), 0xFFFFFF);
}

TEST(ColorReduction, TwoColoursBecomeOneBitWithAnAscendingPalette) {
    TBitmap b;
    Fill24(b, 5, 3, [](int x, int y) { return (x + y) % 2 ? 0x10A020u : 0x0000F0u; });
    ReduceBitmapColors(b);
    EXPECT_EQ(b.GetPixelFormat(), pf1bit);
    const auto palette = PaletteOf(b);
    ASSERT_GE(palette.size(), 2u);
    // Entries ascend as 0xRRGGBB numbers, so the blue shade takes index 0 and the pixel index
    // equals (x + y) % 2.
    EXPECT_EQ(palette[0], 0x0000F0u);
    EXPECT_EQ(palette[1], 0x10A020u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(IndexAt(b, x, y), (x + y) % 2);
}

TEST(ColorReduction, DepthFollowsTheColourCountAndThePadFlag) {
    // Up to 2 colours need one bit, up to 16 four, up to 256 eight; beyond that the bitmap stays
    // at 24 bits. The pad flag lifts the four-bit cases to eight bits but leaves two colours at
    // one bit.
    struct {
        int colors;
        bool pad;
        int format;
    } cases[] = {{1, false, pf1bit},  {2, false, pf1bit}, {3, false, pf4bit},  {5, false, pf4bit},
                 {16, false, pf4bit}, {17, false, pf8bit}, {256, false, pf8bit}, {5, true, pf8bit},
                 {16, true, pf8bit},   {2, true, pf1bit},   {300, false, pf24bit}};
    for (const auto& c : cases) {
        TPadFlag flag(c.pad);
        TBitmap b;
        const int w = 20;
        // Rounded up to whole rows: 256 colours need 13 rows, or 260 pixels. The surplus pixels
        // repeat the last colour through std::min, which keeps the count exact.
        const int h = (c.colors + w - 1) / w;
        Fill24(b, w, h, [&](int x, int y) { return Spread(std::min(y * w + x, c.colors - 1) + 7); });
        const auto before = AllRgb(b);
        ReduceBitmapColors(b);
        EXPECT_EQ(b.GetPixelFormat(), c.format) << c.colors << " colours, pad " << c.pad;
        // No pixel may change: up to 256 colours the palette holds each exactly, and 300 colours
        // are left alone.
        EXPECT_EQ(AllRgb(b), before) << c.colors << " colours, pad " << c.pad;
    }
}

TEST(ColorReduction, PaddedPaletteHoldsSeventeenSortedValues) {
    TPadFlag flag(true);
    TBitmap b;
    const uint32_t colors[5] = {0x000001, 0x102030, 0x0000FF, 0xFFFFFF, 0x808080};
    Fill24(b, 5, 1, [&](int x, int) { return colors[x]; });
    ReduceBitmapColors(b);
    ASSERT_EQ(b.GetPixelFormat(), pf8bit);
    const auto palette = PaletteOf(b);
    ASSERT_GE(palette.size(), 17u);
    // 0, 2, 3, ..., 13 are added (1 is present) until there are 17, then all sorted.
    const std::vector<uint32_t> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                                            0xFF, 0x808080, 0x102030, 0xFFFFFF};
    // Five picture colours and twelve fillers make 17. They are sorted as 0xRRGGBB numbers, which
    // puts 0x102030 before 0x808080.
    std::vector<uint32_t> sorted(expected);
    std::sort(sorted.begin(), sorted.end());
    // The palette may be longer than 17, so just the first entries are compared.
    EXPECT_EQ(std::vector<uint32_t>(palette.begin(), palette.begin() + 17), sorted);
}

TEST(ColorReduction, TheTransparentColourCountsAsWhite) {
    TBitmap b;
    Fill24(b, 3, 1, [](int x, int) { return x == 1 ? 0xFF00FFu : 0x000080u; });
    b.SetTransparentColorSetting(static_cast<TColorValue>(0xFF00FF));  // COLORREF of magenta
    b.SetTransparent(true);
    ReduceBitmapColors(b);
    EXPECT_EQ(b.GetPixelFormat(), pf4bit);  // navy, magenta, white
    EXPECT_EQ(RgbAt(b, 0, 0), 0x000080u);
    // The magenta pixel is turned into white, yet the bitmap's transparent colour setting below
    // still says magenta.
    EXPECT_EQ(RgbAt(b, 1, 0), 0xFFFFFFu);
    EXPECT_EQ(b.GetTransparentColorSetting(), static_cast<TColorValue>(0xFF00FF));
}

TEST(ColorReduction, ADescendantStaysOfItsClassAndTakesTheReducedImage) {
    TPNGImage png;
    Fill24(png, 4, 4, [](int x, int y) { return x < 2 ? 0x123456u : (y ? 0x654321u : 0xABCDEFu); });
    const auto before = AllRgb(png);
    // The object is passed as its base class and changed in place, so it is still a TPNGImage
    // afterwards. Its three colours call for four bits.
    ReduceBitmapColors(png);
    EXPECT_EQ(png.GetPixelFormat(), pf4bit);
    EXPECT_EQ(AllRgb(png), before);
}

TEST(ColorReduction, PaletteBitmapWithNZeroIsBlackAndWhite) {
    TBitmap b;
    Fill24(b, 4, 1, [](int x, int) { return x < 2 ? 0x202020u : 0xF0F0F0u; });
    // With n = 0 the palette has just two entries, though the format is still eight bits. The dark
    // grey goes to index 0, the light grey to 1.
    auto result = CreatePaletteBitmap(b, 0);
    EXPECT_EQ(result->GetPixelFormat(), pf8bit);
    EXPECT_EQ(PaletteOf(*result), (std::vector<uint32_t>{0x000000, 0xFFFFFF}));
    EXPECT_EQ(IndexAt(*result, 0, 0), 0);
    EXPECT_EQ(IndexAt(*result, 3, 0), 1);
}

TEST(ColorReduction, ExactPathOrdersByCountAndPadsWithBlack) {
    TBitmap b;
    // Red 6 times, green 3 times, blue once.
    Fill24(b, 10, 1, [](int x, int) { return x < 6 ? 0xFF0000u : x < 9 ? 0x00FF00u : 0x0000FFu; });
    std::vector<std::pair<int, int>> steps;
    // The palette size is 2 << n, here 16. Three colours fit, so they are stored exactly, the most
    // frequent first, and the rest is filled with black.
    auto result = CreatePaletteBitmap(b, 3, [&](int done, int total) { steps.emplace_back(done, total); });
    const auto palette = PaletteOf(*result);
    ASSERT_EQ(palette.size(), 16u);
    EXPECT_EQ(palette[0], 0xFF0000u);
    EXPECT_EQ(palette[1], 0x00FF00u);
    EXPECT_EQ(palette[2], 0x0000FFu);
    for (size_t i = 3; i < 16; ++i) EXPECT_EQ(palette[i], 0u);
    EXPECT_EQ(IndexAt(*result, 0, 0), 0);
    EXPECT_EQ(IndexAt(*result, 7, 0), 1);
    EXPECT_EQ(IndexAt(*result, 9, 0), 2);
    // One step per row and pass.
    ASSERT_EQ(steps.size(), 2u);
    // One row read in two passes gives a total of 2, and the last call reports the work as
    // complete.
    EXPECT_EQ(steps.back(), std::make_pair(2, 2));
}

TEST(ColorReduction, ExactPathTiesGoToTheHighestIndex) {
    // Black is the most frequent colour and also every padding entry: black pixels take the last.
    TBitmap b;
    Fill24(b, 3, 1, [](int x, int) { return x < 2 ? 0x000000u : 0xFF0000u; });
    auto result = CreatePaletteBitmap(b, 2);
    const auto palette = PaletteOf(*result);
    ASSERT_EQ(palette.size(), 8u);
    EXPECT_EQ(palette[0], 0u);
    EXPECT_EQ(palette[1], 0xFF0000u);
    // Of the 8 entries, index 0 and the padding at 2 to 7 are all black. A later equal match
    // replaces an earlier one, so black pixels get 7, while red exists just once, at 1.
    EXPECT_EQ(IndexAt(*result, 0, 0), 7);
    EXPECT_EQ(IndexAt(*result, 2, 0), 1);
}

TEST(ColorReduction, ManyColoursFallBackToTheOctree) {
    TBitmap b;
    // 300 colours of one blue value: one group overflows.
    Fill24(b, 300, 1, [](int x, int) { return static_cast<uint32_t>(x) << 8; });
    auto result = CreatePaletteBitmap(b, 2);
    EXPECT_EQ(result->GetPixelFormat(), pf8bit);
    EXPECT_EQ(PaletteOf(*result).size(), 8u);
}

TEST(ColorReduction, OctreeKeepsFewColoursExactlyAndAveragesMerges) {
    TColorQuantizer q(4);
    q.AddColor(255, 0, 0);
    q.AddColor(0, 255, 0);
    q.AddColor(0, 0, 255);
    // A repeated colour raises the count of its leaf but adds no new leaf, so there are still
    // three.
    q.AddColor(0, 255, 0);
    EXPECT_EQ(q.LeafCount(), 3);
    TPaletteEntry palette[4];
    q.GetPalette(palette);
    // A set is compared because the order of the leaves in the palette is not part of the
    // contract.
    std::set<uint32_t> got;
    for (int i = 0; i < 3; ++i)
        got.insert(static_cast<uint32_t>(palette[i].red) << 16 | palette[i].green << 8 | palette[i].blue);
    EXPECT_EQ(got, (std::set<uint32_t>{0xFF0000, 0x00FF00, 0x0000FF}));
    // Entries beyond the last leaf are zeroed.
    EXPECT_EQ(palette[3].red + palette[3].green + palette[3].blue, 0);

    // Two close colours merge into their average once the leaves are too many.
    TColorQuantizer two(2);
    two.AddColor(10, 10, 10);
    two.AddColor(12, 12, 12);
    two.AddColor(250, 250, 250);
    // Three colours against a limit of two force a merge. The two dark ones join as (10 + 12) / 2
    // = 11, and 250 stays by itself.
    EXPECT_LE(two.LeafCount(), 2);
    TPaletteEntry merged[2];
    two.GetPalette(merged);
    EXPECT_EQ(merged[0].red, 11);
    EXPECT_EQ(merged[1].red, 250);
}

TEST(ColorReduction, LookupUsesTheCellThenTheNearestEntry) {
    auto lookup = std::make_unique<TColorLookup>(
        std::vector<TPaletteEntry>{{0, 0, 0, 0}, {255, 255, 255, 0}, {200, 0, 0, 0}, {3, 3, 3, 0}});
    EXPECT_EQ(lookup->Find(0, 0, 0), 0);
    EXPECT_EQ(lookup->Find(4, 4, 4), 0);  // the cell of black is held by entry 0, not the nearer 3
    // No exact entry exists here, so the nearest one wins: the squared distance to (200,0,0) is
    // 400 + 400 + 100 = 900.
    EXPECT_EQ(lookup->Find(180, 20, 10), 2);
    EXPECT_EQ(lookup->Find(250, 250, 240), 1);
}

TEST(ColorReduction, DitheringStartsAtFive) {
    // A horizontal ramp of 240 colours: every column is one colour.
    TBitmap b;
    // The colour depends on x alone. Without dithering a column must get a single index, so a
    // column with several indices is a sign of dithering.
    Fill24(b, 240, 24, [](int x, int) {
        const auto v = static_cast<uint32_t>(x);
        return v << 16 | (239 - v) << 8 | ((v * 7) & 0xFF);
    });
    // 4 and 5 lie on either side of the threshold. The palettes have 2 << n entries: 32, 64 and
    // 256.
    for (int n : {4, 5, 7}) {
        auto result = QuantizeAndDither(b, n);
        ASSERT_EQ(PaletteOf(*result).size(), static_cast<size_t>(2 << n));
        int mixedColumns = 0;
        for (int x = 0; x < 240; ++x) {
            const int first = IndexAt(*result, x, 0);
            for (int y = 1; y < 24; ++y)
                if (IndexAt(*result, x, y) != first) {
                    // The break makes a column count once, however many of its pixels differ.
                    ++mixedColumns;
                    break;
                }
        }
        if (n <= 4)
            EXPECT_EQ(mixedColumns, 0) << "n = " << n;
        else
            EXPECT_GT(mixedColumns, 20) << "n = " << n;
    }
}

TEST(ColorReduction, DitheredPictureKeepsItsAverageColour) {
    TBitmap b;
    // Red and green each run from 0 to 252 in steps of 4, giving 4096 colours, far more than the
    // 64 entries for n = 5.
    Fill24(b, 64, 64, [](int x, int y) {
        return static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 4) << 8 | 0x40;
    });
    auto result = CreatePaletteBitmap(b, 5);
    const auto before = AllRgb(b);
    const auto after = AllRgb(*result);
    double sum[2][3] = {};
    for (size_t i = 0; i < before.size(); ++i)
        for (int c = 0; c < 3; ++c) {
            sum[0][c] += (before[i] >> (8 * c)) & 0xFF;
            sum[1][c] += (after[i] >> (8 * c)) & 0xFF;
        }
    // Single pixels may be well off, but the dithering errors should cancel out. The mean of each
    // channel may therefore move by no more than 3 levels.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(sum[1][c] / before.size(), sum[0][c] / before.size(), 3.0);
}

TEST(ColorReduction, RotationTurnsCounterClockwise) {
    TBitmap b;
    Fill24(b, 2, 1, [](int x, int) { return x ? 0x0000FFu : 0xFF0000u; });  // A red, B blue
    RotateBitmap90(b);
    ASSERT_EQ(b.GetWidth(), 1);
    ASSERT_EQ(b.GetHeight(), 2);
    // The right-hand pixel ends up on top: (x, y) goes to (y, width - 1 - x), so blue moves from
    // (1,0) to (0,0).
    EXPECT_EQ(RgbAt(b, 0, 0), 0x0000FFu);
    EXPECT_EQ(RgbAt(b, 0, 1), 0xFF0000u);

    TBitmap c;
    Fill24(c, 5, 3, [](int x, int y) { return static_cast<uint32_t>(x * 40) << 16 | static_cast<uint32_t>(y * 60); });
    TBitmap original;
    // The rotation works in place, so a copy is needed to compare with.
    original.Assign(&c);
    RotateBitmap90(c);
    ASSERT_EQ(c.GetWidth(), 3);
    ASSERT_EQ(c.GetHeight(), 5);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(RgbAt(c, y, 4 - x), RgbAt(original, x, y));
}

TEST(ColorReduction, RotationKeepsAnEightBitPalette) {
    TBitmap b;
    FillIndexed(b, pf8bit, {0x112233, 0x445566, 0x778899}, 3, 2, [](int x, int y) { return (x + y) % 3; });
    RotateBitmap90(b);
    EXPECT_EQ(b.GetPixelFormat(), pf8bit);
    ASSERT_EQ(b.GetWidth(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(IndexAt(b, y, 2 - x), (x + y) % 3);
    // The top left pixel comes from (2,0), whose index is 2, the third palette colour.
    EXPECT_EQ(RgbAt(b, 0, 0), 0x778899u);
}

TEST(ColorReduction, LightenAndSwap) {
    struct {
        // Each channel moves towards 255 by factor tenths of the distance, rounded down: 0x0A at 7
        // gives 10 + 171.5, which is 181 or 0xB5. Factor 0 changes nothing and 10 gives white.
        TColorValue in;
        int factor;
        TColorValue out;
    } cases[] = {{0x000000, 7, 0xB2B2B2}, {0xFFFFFF, 7, 0xFFFFFF}, {0x0A1400, 7, 0xB5B8B2}, {0x000000, 0, 0x000000},
                 {0x000000, 10, 0xFFFFFF}, {0x804020, 5, 0xBF9F8F}};
    for (const auto& c : cases) {
        // LightenColor reads its factor from a global, which is put back after each case because
        // the check on 7 further down depends on it.
        const int saved = gLightenFactor;
        gLightenFactor = c.factor;
        EXPECT_EQ(LightenColor(c.in), c.out) << std::hex << c.in << " factor " << c.factor;
        gLightenFactor = saved;
    }
    EXPECT_EQ(SwapRedBlue(0x123456), 0x563412);
    // The top byte is kept as it is; just the two outer colour bytes trade places.
    EXPECT_EQ(SwapRedBlue(static_cast<TColorValue>(0xFF0000FF)), static_cast<TColorValue>(0xFFFF0000));

    TBitmap b;
    Fill24(b, 2, 1, [](int x, int) { return x ? 0x000000u : 0x804020u; });
    LightenBitmap(b, 5);
    // The factor passed to LightenBitmap must not remain in the global once the call is over.
    EXPECT_EQ(gLightenFactor, 7);
    EXPECT_EQ(RgbAt(b, 0, 0), 0xBF9F8Fu);
    EXPECT_EQ(RgbAt(b, 1, 0), 0x7F7F7Fu);
}
