// Twips, pixels, document units and measurement units: the rounding of each conversion.
#include <gtest/gtest.h>

#include "foundation/settings/Options.h"
#include "foundation/OptionsScope.h"
#include "foundation/numbers/Units.h"

namespace {

// Every test starts at 96 dpi, no large font, centimetres, and leaves the process as it found it.
class Units : public testing::Test {
protected:
    // The old values are read before the setters overwrite them; TearDown hands them back.
    void SetUp() override {
        dpi_ = ScreenDpi();
        fontHeight_ = LargeFontHeight();
        SetScreenDpi(96);
        SetLargeFontHeight(0);
        Options().measurementUnit = muCentimeters;
    }
    void TearDown() override {
        SetScreenDpi(dpi_);
        SetLargeFontHeight(fontHeight_);
    }

private:
    int dpi_ = 0, fontHeight_ = 0;
    // As a member it is built before SetUp changes the measurement unit and destroyed after
    // TearDown, which itself does not touch Options().
    TOptionsScope options_;
};

struct TCase {
    int32_t in;
    int32_t out;
};

// Zero and negative resolutions are accepted by the setter but read back as 96, so conversions
// never divide by them.
TEST_F(Units, DefaultsBeforeTheFrameworkSetsThem) {
    EXPECT_EQ(kDefaultScreenDpi, 96);
    SetScreenDpi(0);
    EXPECT_EQ(ScreenDpi(), 96);
    SetScreenDpi(-5);
    EXPECT_EQ(ScreenDpi(), 96);
}

// At 96 dpi a pixel is 15 twips. 22 twips are 1.47 pixels and give 1, while 23 are 1.53 and give
// 2. Negatives drop the fraction instead, so -23 gives -1 and the results are not mirrored around
// zero.
TEST_F(Units, TwipsToPixelsRoundsHalvesUpAndNegativesTowardZero) {
    const TCase cases[] = {{15, 1}, {7, 0}, {8, 1}, {-15, -1}, {-8, 0}, {-22, -1}, {-23, -1},
                           {0, 0},  {1440, 96}, {22, 1}, {23, 2}};
    for (const TCase& c : cases) EXPECT_EQ(TwipsToPixels(c.in), c.out) << c.in;
}

// At 120 dpi a pixel is 12 twips. The half is judged on the remainder of twips * dpi over 1440: 6
// * 120 = 720 is exactly half and rounds up, 5 * 120 = 600 does not.
TEST_F(Units, TwipsToPixelsAtOtherResolutions) {
    SetScreenDpi(120);
    EXPECT_EQ(TwipsToPixels(12), 1);
    EXPECT_EQ(TwipsToPixels(6), 1);  // remainder exactly 720
    EXPECT_EQ(TwipsToPixels(5), 0);
    SetScreenDpi(0);  // not set: 96
    EXPECT_EQ(TwipsToPixels(15), 1);
}

// MulDiv rounds halves away from zero on both sides: 2 pixels at 128 dpi are 22.5 twips and give
// 23, and -2 gives -23. TwipsToPixels treats negatives differently, so the two are not exact
// inverses.
TEST_F(Units, PixelsToTwipsUsesMulDivRounding) {
    EXPECT_EQ(PixelsToTwips(1), 15);
    EXPECT_EQ(PixelsToTwips(-3), -45);
    SetScreenDpi(128);  // 11.25 twips per pixel
    const TCase cases[] = {{1, 11}, {2, 23}, {-2, -23}, {4, 45}};
    for (const TCase& c : cases) EXPECT_EQ(PixelsToTwips(c.in), c.out) << c.in;
}

// The divisor is 1440 * 100 = 144000, which puts the half at 72000: 15 * 96 * 50 reaches it, 14 *
// 96 * 50 = 67200 does not. The last case multiplies up to 240000000000, so the product needs 64
// bits.
TEST_F(Units, TwipsToPixelsZoomed) {
    EXPECT_EQ(TwipsToPixelsZoomed(1440, 150), 144);
    EXPECT_EQ(TwipsToPixelsZoomed(15, 50), 1);   // remainder exactly 72000
    EXPECT_EQ(TwipsToPixelsZoomed(14, 50), 0);
    EXPECT_EQ(TwipsToPixelsZoomed(-15, 50), 0);  // negative values truncate
    EXPECT_EQ(TwipsToPixelsZoomed(1440, 0), 96);  // a zero zoom counts as 100 %
    EXPECT_EQ(TwipsToPixelsZoomed(5000000, 500), 1666667);  // past the 32-bit product
}

// A font height is negative here, which in Windows asks for the character height rather than the
// cell height. There are 144 half-points to an inch, so 24 at 96 dpi is 24 * 96 / 144 = 16 pixels,
// and 22 is 14.67, rounded to 15.
TEST_F(Units, HalfPointsToFontHeight) {
    const TCase cases[] = {{24, -16}, {21, -14}, {23, -15}, {22, -15}, {20, -13}, {0, 0}};
    for (const TCase& c : cases) EXPECT_EQ(HalfPointsToFontHeight(c.in), c.out) << c.in;
    SetScreenDpi(120);
    EXPECT_EQ(HalfPointsToFontHeight(24), -20);
}

// Sizes grow by the measured height over 13, so 13 leaves them alone and 16 turns 17 into 17 * 16
// / 13 = 20.92, rounded to 21. A height of 0 means no scaling. StdControlHeight follows the same
// scaling from a base of 17.
TEST_F(Units, ScaleForLargeFont) {
    EXPECT_EQ(ScaleForLargeFont(17), 17);  // not measured yet
    SetLargeFontHeight(13);
    EXPECT_EQ(ScaleForLargeFont(17), 17);
    EXPECT_EQ(StdControlHeight(), 17);
    SetLargeFontHeight(16);
    EXPECT_EQ(ScaleForLargeFont(17), 21);  // 20.92
    EXPECT_EQ(ScaleForLargeFont(13), 16);
    EXPECT_EQ(StdControlHeight(), 21);
}

TEST_F(Units, MeasurementUnitTable) {
    struct TUnitCase {
        int unit;
        int32_t twips;
        int32_t hundredths;
    };
    // Points and millimetres come out in steps of ten hundredths: 27 twips are 1.35 pt and give
    // 140, and 57 twips are 1.0054 mm and give 100 rather than 101. Inches, centimetres and picas
    // keep both decimals, as 1000 twips giving 69 hundredths of an inch shows.
    const TUnitCase toUnit[] = {
        {muCentimeters, 1440, 254}, {muCentimeters, 567, 100}, {muCentimeters, -1440, -254},
        {muInches, 1440, 100},      {muInches, 1000, 69},      {muPoints, 27, 140},
        {muPoints, 20, 100},        {muPoints, 150, 750},      {muPicas, 240, 100},
        {muPicas, 100, 42},         {muMillimeters, 1440, 2540}, {muMillimeters, 57, 100},
        {7, 1440, 2540},  // any other setting is millimetres
    };
    for (const TUnitCase& c : toUnit) {
        Options().measurementUnit = c.unit;
        EXPECT_EQ(TwipsToCurrentUnit(c.twips), c.hundredths) << c.unit << " " << c.twips;
        EXPECT_EQ(TwipsToHundredthsOfUnit(c.twips, c.unit), c.hundredths);
    }
    // The way back is not always exact, since the tenth of a point has already been rounded: 27
    // twips become 140 hundredths, and those become 28 twips.
    const TUnitCase toTwips[] = {
        {muCentimeters, 567, 100}, {muCentimeters, 1440, 254}, {muInches, 1440, 100}, {muPoints, 28, 140},
        {muPicas, 240, 100},       {muMillimeters, 1440, 2540}, {muMillimeters, 57, 100}, {9, 57, 100},
    };
    for (const TUnitCase& c : toTwips) {
        Options().measurementUnit = c.unit;
        EXPECT_EQ(CurrentUnitToTwips(c.hundredths), c.twips) << c.unit << " " << c.hundredths;
    }
    EXPECT_EQ(TwipsToHundredthsPt(27), 140);
    EXPECT_EQ(HundredthsInchToTwips(50), 720);
    EXPECT_EQ(HundredthsCmToTwips(254), 1440);
    EXPECT_EQ(HundredthsMmToTwips(2540), 1440);
    EXPECT_EQ(HundredthsPicaToTwips(600), 1440);
}

TEST_F(Units, SuffixesAndFormattedLengths) {
    struct TFmtCase {
        int unit;
        int32_t twips;
        const char* text;
    };
    // Points and millimetres are shown whole, with halves going away from zero: 30 twips are 1.5
    // pt and print as 2, -30 as -2. The other units show up to two decimals and drop trailing
    // zeros, so 360 twips print as "1.5 pi".
    const TFmtCase cases[] = {
        {muPoints, 27, "1 pt"},          {muPoints, 30, "2 pt"},   {muPoints, -30, "-2 pt"},
        {muCentimeters, 1440, "2.54 cm"}, {muCentimeters, 31680, "55.88 cm"}, {muCentimeters, -1440, "-2.54 cm"},
        {muInches, 1440, "1\""},         {muInches, 1000, "0.69\""}, {muPicas, 360, "1.5 pi"},
        {muMillimeters, 1440, "25 mm"},  {muMillimeters, 1474, "26 mm"}, {muCentimeters, 0, "0 cm"},
    };
    for (const TFmtCase& c : cases) {
        Options().measurementUnit = c.unit;
        EXPECT_EQ(FormatLengthInUnit(c.twips), c.text) << c.unit << " " << c.twips;
    }
    // The position in this array is the raw setting value, so it ties the numbering of the units
    // to their suffixes. The last entry stands for a setting outside the table, which falls back
    // to millimetres.
    const char* const suffixes[] = {" cm", "\"", " pt", " pi", " mm", " mm"};
    for (int unit = 0; unit < 6; ++unit) {
        Options().measurementUnit = unit;
        EXPECT_EQ(GetUnitSuffix(), suffixes[unit]);
    }
}

TEST_F(Units, DocumentUnitsWithoutDocument) {
    // Sixteen document units make a pixel and a half rounds up, so 24 gives 2. A negative v
    // becomes 1 - R(1 - v), with R the rounded conversion: for -24, 25 / 16 rounds to 2 and the
    // result is -1.
    const TCase toPixels[] = {{24, 2}, {23, 1}, {8, 1}, {7, 0}, {0, 0}, {-16, 0}, {-24, -1}, {-25, -1}, {-8, 0}};
    for (const TCase& c : toPixels) {
        EXPECT_EQ(DocUnitsToPixels(c.in, nullptr), c.out) << c.in;
        EXPECT_EQ(DocUnitsToPixelsAtSetZoom(c.in, nullptr), c.out) << c.in;
        EXPECT_EQ(DocUnitsToPixelsUnzoomed(c.in), c.out) << c.in;
    }
    // The same rule for negatives applies on the way back: -1 gives 1 - 2 * 16 = -31 and -2 gives
    // 1 - 3 * 16 = -47.
    const TCase toDoc[] = {{2, 32}, {0, 0}, {-1, -31}, {-2, -47}};
    for (const TCase& c : toDoc) {
        EXPECT_EQ(PixelsToDocUnits(c.in, nullptr), c.out) << c.in;
        EXPECT_EQ(PixelsToDocUnitsAtSetZoom(c.in, nullptr), c.out) << c.in;
    }
}

TEST_F(Units, ZoomMattersOnlyInDisplayWidthMode) {
    // With the flag false both zoom values are ignored and the fixed 16 units per pixel hold, just
    // as with a null document.
    TZoomState doc{200, 300, false};
    EXPECT_EQ(DocUnitsToPixels(24, &doc), 2);
    EXPECT_EQ(PixelsToDocUnits(-1, &doc), -31);
    EXPECT_EQ(DocUnitsToPixelsAtSetZoom(24, &doc), 2);
}

TEST_F(Units, DocumentUnitsInDisplayWidthMode) {
    // With the flag true a pixel is zoom / 100 units. The plain conversions use the first value,
    // 150, and the AtSetZoom ones the second, 200: 3 pixels are 4.5 units, rounded to 5, by the
    // first and 6 by the second. DocUnitsToPixelsUnzoomed still divides by 16.
    TZoomState doc{150, 200, true};
    EXPECT_EQ(DocUnitsToPixels(2, &doc), 1);  // 1.33
    EXPECT_EQ(DocUnitsToPixels(3, &doc), 2);
    EXPECT_EQ(DocUnitsToPixels(-2, &doc), -1);  // 1 - R(300, 150)
    EXPECT_EQ(PixelsToDocUnits(1, &doc), 2);    // 1.5 rounds up
    EXPECT_EQ(PixelsToDocUnits(3, &doc), 5);
    EXPECT_EQ(PixelsToDocUnits(-1, &doc), -2);  // 1 - R(300, 100)
    EXPECT_EQ(PixelsToDocUnitsAtSetZoom(3, &doc), 6);
    EXPECT_EQ(DocUnitsToPixelsAtSetZoom(3, &doc), 2);  // 1.5 at 200 %
    EXPECT_EQ(DocUnitsToPixelsUnzoomed(3), 0);
    TZoomState odd{133, 133, true};
    EXPECT_EQ(DocUnitsToPixels(2, &odd), 2);  // 1.504
    EXPECT_EQ(DocUnitsToPixels(1, &odd), 1);     // 0.752
    // An odd zoom exposes a truncated half: 133 / 2 is 66 in integers, and comparing the remainder
    // 66 with that would wrongly round up to 99.
    EXPECT_EQ(DocUnitsToPixels(131, &odd), 98);  // 98.496: a remainder of 66 is less than half of 133
}

TEST_F(Units, ZeroZoomCountsAsHundredPercent) {
    // At 100 % a unit is one pixel, so values pass through unchanged. Negatives do too: -3 gives 1
    // - 4 = -3.
    TZoomState doc{0, 0, true};
    EXPECT_EQ(DocUnitsToPixels(3, &doc), 3);
    EXPECT_EQ(PixelsToDocUnits(3, &doc), 3);
    EXPECT_EQ(DocUnitsToPixelsAtSetZoom(-3, &doc), -3);
    EXPECT_EQ(PixelsToDocUnitsAtSetZoom(-3, &doc), -3);
}

}  // namespace
