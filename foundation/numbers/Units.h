// Lengths between twips, screen pixels, document units (1/16 pixel at 100 %) and the user's
// measurement unit, with their exact rounding, and the scaling of pixel sizes for large system fonts.
#pragma once
#include <cstdint>
#include <string>

constexpr int32_t kTwipsPerInch = 1440;
constexpr int kDefaultScreenDpi = 96;

// The screen's pixels per inch, set by the window framework at start-up; 96 until then.
int ScreenDpi();
void SetScreenDpi(int dpi);  // a value below 1 restores 96

// The text height of a form's font, measured on the first form; 0 until measured.
int LargeFontHeight();
void SetLargeFontHeight(int height);

// The measurement-unit option (TOptions::measurementUnit); any value other than 0 to 3 means millimetres.
enum TMeasurementUnit : int { muCentimeters = 0, muInches = 1, muPoints = 2, muPicas = 3, muMillimeters = 4 };
int MeasurementUnit();

int32_t PixelsToTwips(int32_t p);
int32_t TwipsToPixels(int32_t t);
int32_t TwipsToPixelsZoomed(int32_t t, int32_t zoom);
// The negative font height (LOGFONT) for a size in half-points.
int32_t HalfPointsToFontHeight(int32_t halfPoints);
// A pixel size designed for a 13-pixel system font, scaled to the measured one.
int32_t ScaleForLargeFont(int32_t n);
// The height of a check-box or radio-button row.
int32_t StdControlHeight();

// Twips to and from hundredths of a unit (points and millimetres step by tenths).
int32_t TwipsToHundredthsCm(int32_t t);
int32_t TwipsToHundredthsInch(int32_t t);
int32_t TwipsToHundredthsPt(int32_t t);
int32_t TwipsToHundredthsPica(int32_t t);
int32_t TwipsToHundredthsMm(int32_t t);
int32_t HundredthsCmToTwips(int32_t v);
int32_t HundredthsInchToTwips(int32_t v);
int32_t HundredthsPtToTwips(int32_t v);
int32_t HundredthsPicaToTwips(int32_t v);
int32_t HundredthsMmToTwips(int32_t v);
int32_t TwipsToHundredthsOfUnit(int32_t t, int unit);
int32_t HundredthsOfUnitToTwips(int32_t v, int unit);
int32_t TwipsToCurrentUnit(int32_t t);
int32_t CurrentUnitToTwips(int32_t v);

// " cm", "\"", " pt", " pi" or " mm".
const char* UnitSuffix(int unit);
std::string GetUnitSuffix();
// "2.54 cm", "1\"", "1 pt": a length in the current unit with its suffix.
std::string FormatLengthInUnit(int32_t t);

// The zoom values of a document that the document-unit conversions read.
struct TZoomState {
    int32_t zoom = 100;             // current zoom percentage
    int32_t setZoom = 100;          // the zoom stored by the set-zoom operation
    bool displayWidthMode = false;  // raised by line layout while it measures display widths
};

// Document units are 1/16 pixel at 100 %; doc may be null. Negative values mirror the positive rule.
int32_t PixelsToDocUnits(int32_t x, const TZoomState* doc);
int32_t DocUnitsToPixels(int32_t x, const TZoomState* doc);
int32_t PixelsToDocUnitsAtSetZoom(int32_t x, const TZoomState* doc);
int32_t DocUnitsToPixelsAtSetZoom(int32_t x, const TZoomState* doc);
int32_t DocUnitsToPixelsUnzoomed(int32_t x);
