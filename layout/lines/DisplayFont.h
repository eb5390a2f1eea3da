// The display font of a character format: the shared font that measuring and painting select for it, with the
// reduced sizes of small capitals and of raised or lowered text, its kerning pairs, and the measuring state
// (ascent and descent of the main font) that line breaking reads after each selection.
//
// TDoc::SelectDisplayFont (Doc.h) is the entry. It leaves:
// - the main font (the format's size, 80 % for small capitals with sdfSmallCaps) as the font manager's current
//   font and, with sdfSelect, selected into the measuring context (MeasuringDC);
// - with sdfScriptFont and a raised or lowered format, the companion font at 65 % of the size (52 % in small
//   capitals with sdfSmallCaps) as the current font instead, made in the script context (ScriptMeasuringDC), so
//   that the main font stays in the measuring context; text of such a format is measured with the companion,
//   while the line's ascent and descent come from the main font;
// - with sdfKerning, a kerning threshold above 0 and a size at least the threshold, the main font's kerning
//   pairs as the font manager's current kerning table.
// Measuring a run needs no system call: the selected font's width table answers (TSharedFont::GetTextWidth).
// Nothing here holds a shared-font pointer across selections; the metrics are copied.
#pragma once
#include <cstdint>

#include "graphics/GdiHandles.h"

// TDoc::SelectDisplayFont flags.
enum TSelectDisplayFontFlags : uint32_t {
    sdfZoomed = 0x01,     // the height at the document's zoom (TDoc::FontHeightForSize), else at 100 %
    sdfKerning = 0x02,    // load the kerning pairs
    sdfScriptFont = 0x04,  // select the raised/lowered companion font
    sdfSmallCaps = 0x08,  // apply the small-capitals reduction
    sdfSelect = 0x10,     // select the fonts into their contexts even when the font manager has them current
};
// Line breaking: kerning and both reductions, unzoomed (sizes are in document units).
constexpr uint32_t kMeasuringFontFlags = sdfKerning | sdfScriptFont | sdfSmallCaps;
// The caret: zoomed, companion font, small capitals.
constexpr uint32_t kCaretFontFlags = sdfZoomed | sdfScriptFont | sdfSmallCaps;

// What the last selection of a display font left: line breaking's global metrics.
struct TDisplayFontMetrics {
    int32_t Ascent = 0;   // of the main font, device units
    int32_t Descent = 0;  // of the main font: descent plus external leading
    int32_t Height = 0;   // the main font's requested height (negative: character height)
    int32_t ScriptHeight = 0;  // the companion font's height; 0 when the last selection made none
};
const TDisplayFontMetrics& DisplayFontMetrics();

// The second measuring context (a memory context compatible with the measuring context, made on first use):
// companion fonts and the reading of kerning pairs go here, so the main font stays in the measuring context.
HDC ScriptMeasuringDC();

// The size of a format's companion font (half-points or document units, as the size is given): 65 %, or 52 %
// when small capitals reduce it too.
int32_t ScriptFontSize(int32_t size, bool smallCaps);
// The size of small capitals: 80 %.
int32_t SmallCapsFontSize(int32_t size);
