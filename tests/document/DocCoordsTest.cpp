// Conversions between twips and device pixels at a document's resolutions and zoom, and font heights.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

#include "document/Doc.h"

namespace {

// Compares the conversions of a document with values worked out by hand from 1440 twips to the
// inch. Where a mix-up of X and Y has to show, the two axes get different resolutions or zooms.
// Positive results round half up, while negative ones drop their fraction.
std::unique_ptr<TDoc> DocAt(int32_t ppiX, int32_t ppiY) {
    auto doc = std::make_unique<TDoc>(true);
    doc->PixelsPerInchX = ppiX;
    doc->PixelsPerInchY = ppiY;
    return doc;
}

}  // namespace

TEST(DocCoords, TwipsToPixelsRoundHalfUpAndTruncateNegatives) {
    auto doc = DocAt(120, 96);
    struct Case {
        int32_t twips, pixelsY;
    };
    // At 96 pixels per inch, 7 twips give 672 / 1440, below half, and 8 give 768 / 1440, which
    // rounds to 1. The same fraction for -8 is dropped.
    const Case cases[] = {
        {1440, 96}, {7, 0},   {8, 1},     {720, 48},  {15, 1},  {0, 0},
        {-8, 0},    {-15, -1}, {-1440, -96}, {INT32_MAX, 143165576},  // taken in 64 bits: no overflow
    };
    for (const Case& c : cases) EXPECT_EQ(doc->TwipsToPixelsY(c.twips), c.pixelsY) << c.twips;
    EXPECT_EQ(doc->TwipsToPixelsX(1440), 120);
    EXPECT_EQ(doc->TwipsToPixelsX(6), 1);  // 720 / 1440 leaves exactly half
    RECT r{1440, 1440, 2880, 720};
    doc->TwipsRectToPixels(r);
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(r.top, 96);
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, 48);
}

TEST(DocCoords, ScaledTwips) {
    auto doc = DocAt(96, 96);
    struct Case {
        int32_t twips, percent, pixels;
    };
    // Resolution and percentage go into one division by 144000. Rounding twice would fail on 749:
    // 49.93 pixels become 50, and 1% of that is a half, giving 1 instead of 0.
    const Case cases[] = {
        {1440, 50, 48}, {1440, 200, 192}, {750, 1, 1},  // 72000 leaves more than 71999
        {749, 1, 0},    {-1440, 100, -96},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(doc->ScaledTwipsToPixelsY(c.twips, c.percent), c.pixels) << c.twips << " " << c.percent;
        EXPECT_EQ(doc->ScaledTwipsToPixelsX(c.twips, c.percent), c.pixels) << c.twips << " " << c.percent;
    }
}

TEST(DocCoords, PixelsToTwips) {
    auto doc = DocAt(96, 144);
    EXPECT_EQ(doc->PixelsToTwipsY(144), 1440);
    EXPECT_EQ(doc->PixelsToTwipsY(1), 10);
    doc->PixelsPerInchY = 0;  // never set: the screen's resolution, not MulDiv's -1
    EXPECT_EQ(doc->PixelsToTwipsY(ScreenDpi()), 1440);
}

TEST(DocCoords, ScalingByZoom) {
    auto doc = DocAt(96, 96);
    doc->zoom = doc->ZoomX = 150;
    EXPECT_EQ(doc->ScaleByZoomY(3), 5);   // 450 / 100 leaves 50
    EXPECT_EQ(doc->ScaleByZoomY(1), 2);   // 150 leaves 50
    EXPECT_EQ(doc->ScaleByZoomY(-3), -4);
    doc->ZoomX = 75;
    EXPECT_EQ(doc->ScaleByZoomX(3), 2);   // 225 leaves 25
    doc->zoom = 100;
    EXPECT_EQ(doc->ScaleByZoomY(7), 7);
}

TEST(DocCoords, FontHeights) {
    auto doc = DocAt(96, 96);
    struct Case {
        int32_t halfPoints, height;
    };
    // The size in half points times 96 / 144 gives pixels: 20 gives 13.33, so -13. Results closer
    // to zero than -3 are held there, and a negative size ends at -3 too.
    const Case cases[] = {{1, -3}, {0, -3}, {4, -3}, {5, -3}, {6, -4}, {20, -13}, {24, -16}, {-10, -3}};
    for (const Case& c : cases) EXPECT_EQ(doc->FontHeightForSize(c.halfPoints), c.height) << c.halfPoints;
    doc->PixelsPerInchY = 144;
    EXPECT_EQ(doc->FontHeightForSize(20), -20);
}
