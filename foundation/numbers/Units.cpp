// Length conversions and their rounding rules.
//
// Every conversion rounds the way documents stored and measured with it expect, so a value
// converted back and forth lands on the same twips: MulDiv (halves away from zero) for the
// measurement units, "remainder at least half" for pixels, and for document units a rule for
// non-negative values that negative values mirror as 1 - f(1 - x).
#include "foundation/numbers/Units.h"

#include <windows.h>

#include <algorithm>

#include "foundation/numbers/Format.h"
#include "foundation/settings/Options.h"
#include "foundation/strings/StrUtils.h"

namespace {

int gScreenDpi = kDefaultScreenDpi;
int gLargeFontHeight = 0;

int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// n div d, plus 1 when the remainder is at least half of d (n >= 0, d > 0).
int64_t DivRoundHalfUp(int64_t n, int64_t d) {
    const int64_t q = n / d;
    return 2 * (n % d) >= d ? q + 1 : q;
}

// Truncating division plus 1 when the remainder reaches `half`: halves round up for
// non-negative values, negative values truncate toward zero (their remainder is never positive).
int32_t DivRoundRemainder(int64_t n, int64_t d, int64_t half) {
    const int64_t q = n / d;
    return Clamp32(n % d >= half ? q + 1 : q);
}

// A zoom of 0 (a document not laid out yet) must not divide by zero: it counts as 100 %.
int32_t SaneZoom(int32_t zoom) {
    return zoom > 0 ? zoom : 100;
}

int32_t PixelsToDocUnitsImpl(int32_t x, const TZoomState* doc, int32_t zoom) {
    const int64_t v = x;
    if (!doc || !doc->displayWidthMode) return Clamp32(v >= 0 ? 16 * v : 16 * v - 15);
    const int64_t z = SaneZoom(zoom);
    return Clamp32(v >= 0 ? DivRoundHalfUp(v * z, 100) : 1 - DivRoundHalfUp((1 - v) * z, 100));
}

int32_t DocUnitsToPixelsImpl(int32_t x, const TZoomState* doc, int32_t zoom) {
    const int64_t v = x;
    if (!doc || !doc->displayWidthMode) return Clamp32(v >= 0 ? DivRoundHalfUp(v, 16) : 1 - DivRoundHalfUp(1 - v, 16));
    const int64_t z = SaneZoom(zoom);
    return Clamp32(v >= 0 ? DivRoundHalfUp(v * 100, z) : 1 - DivRoundHalfUp((1 - v) * 100, z));
}

}  // namespace

int ScreenDpi() {
    return gScreenDpi;
}

void SetScreenDpi(int dpi) {
    gScreenDpi = dpi > 0 ? dpi : kDefaultScreenDpi;
}

int LargeFontHeight() {
    return gLargeFontHeight;
}

void SetLargeFontHeight(int height) {
    gLargeFontHeight = height;
}

int MeasurementUnit() {
    return Options().measurementUnit;
}

int32_t PixelsToTwips(int32_t p) {
    return MulDiv(p, kTwipsPerInch, ScreenDpi());
}

int32_t TwipsToPixels(int32_t t) {
    return DivRoundRemainder(static_cast<int64_t>(t) * ScreenDpi(), kTwipsPerInch, kTwipsPerInch / 2);
}

// The product with the zoom is taken in 64 bits: the same result as 32 bits wherever those do not overflow.
int32_t TwipsToPixelsZoomed(int32_t t, int32_t zoom) {
    return DivRoundRemainder(static_cast<int64_t>(t) * SaneZoom(zoom) * ScreenDpi(), 144000, 72000);
}

int32_t HalfPointsToFontHeight(int32_t halfPoints) {
    const int64_t n = static_cast<int64_t>(halfPoints) * ScreenDpi();
    const int64_t q = n / 144;
    return Clamp32(n % 144 >= 72 ? -q - 1 : -q);
}

int32_t ScaleForLargeFont(int32_t n) {
    const int height = LargeFontHeight();
    return height <= 13 ? n : MulDiv(n, height, 13);
}

int32_t StdControlHeight() {
    return ScaleForLargeFont(17);
}

int32_t TwipsToHundredthsCm(int32_t t) {
    return MulDiv(t, 25400, 144000);
}

int32_t TwipsToHundredthsInch(int32_t t) {
    return MulDiv(t, 100, 1440);
}

// Tenths of a point, so that 27 twips read 1.4 pt, not 1.35.
int32_t TwipsToHundredthsPt(int32_t t) {
    return MulDiv(t, 100, 200) * 10;
}

int32_t TwipsToHundredthsPica(int32_t t) {
    return MulDiv(t, 600, 1440);
}

// Tenths of a millimetre.
int32_t TwipsToHundredthsMm(int32_t t) {
    return MulDiv(t, 25400, 144000) * 10;
}

int32_t HundredthsCmToTwips(int32_t v) {
    return MulDiv(v, 1440, 254);
}

int32_t HundredthsInchToTwips(int32_t v) {
    return MulDiv(v, 1440, 100);
}

int32_t HundredthsPtToTwips(int32_t v) {
    return MulDiv(v, 20, 100);
}

int32_t HundredthsPicaToTwips(int32_t v) {
    return MulDiv(v, 1440, 600);
}

int32_t HundredthsMmToTwips(int32_t v) {
    return MulDiv(v, 1440, 2540);
}

int32_t TwipsToHundredthsOfUnit(int32_t t, int unit) {
    switch (unit) {
        case muCentimeters: return TwipsToHundredthsCm(t);
        case muInches: return TwipsToHundredthsInch(t);
        case muPoints: return TwipsToHundredthsPt(t);
        case muPicas: return TwipsToHundredthsPica(t);
        default: return TwipsToHundredthsMm(t);
    }
}

int32_t HundredthsOfUnitToTwips(int32_t v, int unit) {
    switch (unit) {
        case muCentimeters: return HundredthsCmToTwips(v);
        case muInches: return HundredthsInchToTwips(v);
        case muPoints: return HundredthsPtToTwips(v);
        case muPicas: return HundredthsPicaToTwips(v);
        default: return HundredthsMmToTwips(v);
    }
}

int32_t TwipsToCurrentUnit(int32_t t) {
    return TwipsToHundredthsOfUnit(t, MeasurementUnit());
}

int32_t CurrentUnitToTwips(int32_t v) {
    return HundredthsOfUnitToTwips(v, MeasurementUnit());
}

const char* UnitSuffix(int unit) {
    switch (unit) {
        case muCentimeters: return " cm";
        case muInches: return "\"";
        case muPoints: return " pt";
        case muPicas: return " pi";
        default: return " mm";
    }
}

std::string GetUnitSuffix() {
    return UnitSuffix(MeasurementUnit());
}

// Points and millimetres already step by tenths, so they show as whole numbers (halves away
// from zero, as the format routine rounds); the coarser units keep up to 5 significant digits.
std::string FormatLengthInUnit(int32_t t) {
    const int unit = MeasurementUnit();
    const int64_t v = TwipsToHundredthsOfUnit(t, unit);
    std::string number;
    if (unit == muCentimeters || unit == muInches || unit == muPicas)
        number = FloatToStrG(static_cast<double>(v) / 100.0);
    else
        number = Format("%d", {v >= 0 ? (v + 50) / 100 : -((50 - v) / 100)});
    return number + UnitSuffix(unit);
}

int32_t PixelsToDocUnits(int32_t x, const TZoomState* doc) {
    return PixelsToDocUnitsImpl(x, doc, doc ? doc->zoom : 100);
}

int32_t DocUnitsToPixels(int32_t x, const TZoomState* doc) {
    return DocUnitsToPixelsImpl(x, doc, doc ? doc->zoom : 100);
}

int32_t PixelsToDocUnitsAtSetZoom(int32_t x, const TZoomState* doc) {
    return PixelsToDocUnitsImpl(x, doc, doc ? doc->setZoom : 100);
}

int32_t DocUnitsToPixelsAtSetZoom(int32_t x, const TZoomState* doc) {
    return DocUnitsToPixelsImpl(x, doc, doc ? doc->setZoom : 100);
}

int32_t DocUnitsToPixelsUnzoomed(int32_t x) {
    return DocUnitsToPixelsImpl(x, nullptr, 100);
}
