// Selecting the display font of a character format into the measuring contexts.
#include "layout/lines/DisplayFont.h"
#include "layout/PropertyIsOn.h"

#include <windows.h>

#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/fonts/FontManager.h"
#include "document/fonts/SharedFont.h"
#include "foundation/numbers/IntMath.h"
#include "foundation/numbers/Units.h"
#include "graphics/ServiceBitmap.h"

namespace {

TDisplayFontMetrics gMetrics;
HDC gScriptDc = nullptr;  // lives as long as the process: shared fonts remember it

}  // namespace

const TDisplayFontMetrics& DisplayFontMetrics() {
    return gMetrics;
}

HDC ScriptMeasuringDC() {
    if (!gScriptDc) gScriptDc = CreateCompatibleDC(MeasuringDC());
    return gScriptDc ? gScriptDc : MeasuringDC();
}

int32_t ScriptFontSize(int32_t size, bool smallCaps) {
    return smallCaps ? MulDiv(size, 5200, 10000) : PercentOf(size, 65);
}

int32_t SmallCapsFontSize(int32_t size) {
    return PercentOf(size, 80);
}

// The main font's metrics are copied before the companion is selected: making the companion may release other
// shared fonts. The kerning pairs are read before the companion too, since reading new pairs makes the main font
// current again. An undefined size (a format that is not complete) is measured at the default size rather than
// at a height the system cannot make.
TSharedFont* TDoc::SelectDisplayFont(const TCharFormatRec& format, uint32_t flags) {
    TFontManager& fonts = FontManager();
    const bool select = (flags & sdfSelect) != 0;
    const bool smallCaps = (flags & sdfSmallCaps) && IsOn(format[cpSmallCaps]);
    const int32_t fullSize = format[cpSize] == kUndefined ? DefaultCharFormat[cpSize] : format[cpSize];
    const int32_t size = smallCaps ? SmallCapsFontSize(fullSize) : fullSize;
    auto heightOf = [&](int32_t s) { return (flags & sdfZoomed) ? FontHeightForSize(s) : HalfPointsToFontHeight(s); };

    const int32_t height = heightOf(size);
    TSharedFont* font = fonts.SelectSharedFont(format, height, MeasuringDC(), select, false);
    gMetrics.Ascent = font->Ascent();
    gMetrics.Descent = font->Descent();
    gMetrics.Height = height;
    gMetrics.ScriptHeight = 0;

    const int32_t kerning = format[cpKerning];
    if ((flags & sdfKerning) && kerning > 0 && size >= kerning) {
        fonts.GetKerningPairs(format, height, ScriptMeasuringDC());
        font = fonts.SelectSharedFont(format, height, MeasuringDC(), select, false);
    }

    if ((flags & sdfScriptFont) && IsOn(format[cpVertPos])) {
        const int32_t scriptHeight = heightOf(ScriptFontSize(fullSize, smallCaps));
        font = fonts.SelectSharedFont(format, scriptHeight, ScriptMeasuringDC(), select, false);
        gMetrics.ScriptHeight = scriptHeight;
    }
    return font;
}
