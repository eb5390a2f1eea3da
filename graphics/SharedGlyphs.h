// The shared glyph strip: small interface glyphs of the program's pictures.
#pragma once

#include "graphics/GraphicsTypes.h"

class TBitmap;

// Glyphs 0 to 21 are 16 pixels wide, 22 to 32 are 21 pixels wide; all 16 pixels high.
constexpr int kSharedGlyphCount = 33;
// The mark of a language that has an installed spellchecker.
constexpr int kSpellcheckerGlyph = 13;
// The strip (the PNG resource "SHAREDGLYPHS"), loaded on first use; it lives as long as the process.
TBitmap& SharedGlyphStrip();
// The glyph's left edge and width in the strip; glyph outside 0 to kSharedGlyphCount - 1 raises
// std::out_of_range.
TRect SharedGlyphRect(int glyph);
// The bitmap becomes the glyph (24-bit) on the background colour, scaled from 96 dots per inch to
// the screen's resolution (resampled and sharpened) when that differs.
void DrawSharedGlyph(int glyph, TBitmap& bitmap, TColorValue background);
// The same at a given resolution.
void DrawSharedGlyphAtDpi(int glyph, TBitmap& bitmap, TColorValue background, int dpi);
