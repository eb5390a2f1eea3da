// Private helpers shared by the line decoration files (LineDecorations.cpp, LineUnderlines.cpp, LineMarks.cpp,
// LineSpellMarks.cpp): the drawing target of one paint (the service bitmap on screen, brushes on another
// device), its clipping, colours and the line's vertical measures.
#pragma once
#include <cstdint>

#include "graphics/GraphicsTypes.h"
#include "layout/paint/LinePaintState.h"

namespace deco_internal {

// On screen the decorations write into the service bitmap; on any other device they use GDI.
inline bool OnScreen(const TLinePaintState& s) {
    return s.bitmap != nullptr && s.onScreen;
}
// The caller's clip rectangle (a table cell), or nothing when it is empty.
bool HasCallerClip(const TLinePaintState& s);
// Intersects the rectangle with the caller's clip and, on screen, the service bitmap's clip; false when empty.
bool ClipToTarget(const TLinePaintState& s, TRect& rect);

// Solid fills of the target, clipped; colours are COLORREF values (never the automatic colour).
void FillTarget(TLinePaintState& s, TRect rect, uint32_t color);
inline void FillTargetBox(TLinePaintState& s, int32_t left, int32_t top, int32_t width, int32_t height,
                          uint32_t color) {
    FillTarget(s, TRect{left, top, left + width, top + height}, color);
}
// One-pixel frame of the area.
void FrameTarget(TLinePaintState& s, const TRect& rect, uint32_t color);

// The document's horizontal scroll position in view pixels: patterns drawn on screen keep their phase to it.
int32_t ScrollXOf(const TLinePaintState& s);
// a mod m in 0 .. m - 1 for m > 0.
inline int32_t Modulo(int64_t a, int32_t m) {
    const int64_t r = a % m;
    return static_cast<int32_t>(r < 0 ? r + m : r);
}

// Palette colours of the current palette (TSchemeEntry) and the decoration colour rules.
uint32_t PaletteColor(int entry);
uint32_t Lightened(uint32_t color);
// The colour text of the format shows in (TLine.Paint.TextColor of the line painter).
uint32_t TextColorOf(const TLinePaintState& s, const TCharFormatRec& format);

// The line's space above (twips) and its pixels at the zoom.
int32_t SpaceAbovePixels(const TLinePaintState& s);
// Pixels below the line's top of the baseline of text of the format (TLine.Paint.Baseline).
int32_t BaselineOf(const TLinePaintState& s, const TCharFormatRec& format);
// The line's text height (Ascent + Descent) in pixels at the zoom, and its ascent.
int32_t TextHeightPixels(const TLinePaintState& s);
int32_t TextAscentPixels(const TLinePaintState& s);
// The line's paragraph is a list label drawn for another paragraph.
bool InListLabelPar(const TLinePaintState& s);
// The character format at the line's start.
TCharFormatRec LineStartFormat(const TLinePaintState& s);
// The class byte of character n of the line; 0 outside the paragraph.
uint8_t LineCharClass(const TLinePaintState& s, int32_t n);

// Selects the shared font of a format at the document's zoom into the device context (sizes in half-points,
// reduced for small capitals and raised or lowered text as the line painter reduces them) and puts back the
// font that was current before when it ends.
class TDecorationFontScope {
public:
    TDecorationFontScope(TLinePaintState& s, const TCharFormatRec& format);
    ~TDecorationFontScope();
    TDecorationFontScope(const TDecorationFontScope&) = delete;
    TDecorationFontScope& operator=(const TDecorationFontScope&) = delete;
    int32_t Ascent() const { return ascent_; }
    int32_t LineHeight() const { return lineHeight_; }
    int32_t CharWidth(uint8_t c) const;

private:
    TLinePaintState& s_;
    bool hadFont_ = false;
    TCharFormatRec previous_{};  // the font manager's current font before, its size in cpSize
    const int32_t* widths_ = nullptr;
    int32_t ascent_ = 0, lineHeight_ = 0;
};

}  // namespace deco_internal
