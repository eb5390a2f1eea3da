// The state of one TLine::Paint call, shared by the text painter (LinePaint*.cpp) and the decorations drawn
// around the text (LineDecorations*.cpp).
#pragma once
#include <cstdint>

#include "foundation/FormatRec.h"
#include "graphics/GraphicsTypes.h"

class TBox;
class TDoc;
class TField;
class TLine;
class TPar;
class TServiceBitmap;
struct HDC__;

constexpr uint32_t kAutoColor = 0xFF000000u;
constexpr uint32_t kCurrentColor = 0x80000000u;  // DrawRun: keep the device context's colour

struct TLinePaintState {
    TLine* line = nullptr;
    TDoc* doc = nullptr;
    TPar* par = nullptr;
    HDC__* dc = nullptr;
    // The service bitmap when painting on screen (its context is dc); nil when printing or previewing to
    // another device: then everything is drawn with device calls and brushes.
    TServiceBitmap* bitmap = nullptr;
    int32_t x = 0, y = 0;      // device x of the box's left edge, device y of the line's top
    int32_t boxOffset = 0;     // the box's horizontal pixel offset of its text
    int32_t boxWidth = 0;      // the box's pixel width
    int32_t pixelHeight = 0;   // TLine::GetPixelHeight
    const uint8_t* items = nullptr;  // the line's bytes in the content stream
    bool onScreen = true;
    bool dimmed = false;
    bool schemeColors = false;  // the scheme's special-symbol colour draws the marks
    bool marksShown = false;    // formatting marks are on for this call (off in print preview)
    uint32_t markKinds = 0;     // TMarkKind bits in effect for this call
    uint32_t background = kAutoColor;
    uint32_t textColor = 0;     // resolved colour of the current format
    uint32_t markColor = 0;     // colour of formatting marks
    TCharFormatRec format{};    // the current character format
    // The shared font selected for the current format: metrics in pixels.
    int32_t fontAscent = 0, fontDescent = 0, fontLeading = 0;
    int32_t FontLineHeight() const { return fontAscent + fontDescent + fontLeading; }
    int32_t textTop = 0;        // device y at which text of the current format starts
    int32_t noteExtraX = 0;     // extra x of a note number being drawn
    // Set by a caller that paints into a table cell: decorations stay inside it. Empty = no limit.
    TRect clip{};

    // ==== line text painter (LinePaint*.cpp): begin
    TBox* box = nullptr;            // the line's box (nil for an unplaced line)
    int32_t itemsLength = 0;        // bytes at items: the line's StreamLength, within the paragraph's stream
    // The line's characters as drawn, one byte per character of the line (CharCount bytes): a copy of the
    // paragraph's class bytes with the display substitutes of marks; the paragraph itself is never changed.
    const uint8_t* text = nullptr;
    int32_t spaceAbove = 0;         // TLine::GetSpaceAbove while painting, twips
    bool labelPar = false;          // a list-label or line-number paragraph
    // ==== line text painter: end
};

// Pixels below the line's top of the baseline of text in the format; spaceAbove is the line's (twips).
int32_t LineBaseline(const TLine& line, const TDoc& doc, const TCharFormatRec& format, int32_t spaceAbove);
// Device x of character boundary n of the line: ScaleByZoomY of GetCharX(n) + x + box offset.
int32_t LineCharX(TLinePaintState& s, int32_t n);

// ---- decorations (LineDecorations*.cpp), in the order TLine::Paint calls them
void PaintParShading(TLinePaintState& s);
void PaintHighlight(TLinePaintState& s);      // the line's highlight spans (line flag lfHighlight)
void PaintFieldShading(TLinePaintState& s);
void PaintPaginationMarker(TLinePaintState& s);
void PaintOutlineButton(TLinePaintState& s);
// Marks of special characters at character index i of the line (formatting marks on screen).
void PaintTabMark(TLinePaintState& s, int32_t i, uint8_t kind, uint8_t leader);
void PaintLineBreakMark(TLinePaintState& s, int32_t i);
void PaintOptionalHyphenMark(TLinePaintState& s, int32_t i);
// code 3 (section break), 6 (column break) or 8 (page break); section: the break's section (its break kind).
void PaintBreakMark(TLinePaintState& s, int32_t i, uint8_t code, int32_t sectionBreakKind);
// A bookmark's start or end mark, or the start of an index-entry field (type 4).
void PaintBookmarkMark(TLinePaintState& s, int32_t i, const TField& field, bool start);
void PaintIndexEntryMark(TLinePaintState& s, int32_t i);
// A flushed run with underline on: characters [first, end) at the current text top, font and format.
void RecordUnderlineSegment(TLinePaintState& s, int32_t first, int32_t end);
void PaintUnderlines(TLinePaintState& s);  // the segments recorded in this call; clears them
// A flushed run with strike-through or double strike-through on: the line(s) through characters [first, end),
// spaces included, at the selected font's strike-out position, in the colour.
void PaintStrikeThrough(TLinePaintState& s, int32_t first, int32_t end, uint32_t color);
// Forgets the segments a line recorded in a paint that did not finish (an exception before PaintUnderlines).
void DropUnderlineSegments(const TLine* line);
void PaintSpellMarks(TLinePaintState& s);
void PaintParBorders(TLinePaintState& s);
