/*
 * Supplies the drawing steps for a line's shading, marks, underlines and borders as empty bodies,
 * so calling them leaves the line state untouched and draws nothing.
 */
#include "layout/LinePaintState.h"

// The second argument is ignored: with x 100 and boxOffset 20, each call for the line returns 120.
int32_t LineCharX(TLinePaintState& s, int32_t) { return s.x + s.boxOffset; }
void PaintParShading(TLinePaintState&) {}
void PaintHighlight(TLinePaintState&) {}
void PaintFieldShading(TLinePaintState&) {}
void PaintPaginationMarker(TLinePaintState&) {}
void PaintOutlineButton(TLinePaintState&) {}
void PaintTabMark(TLinePaintState&, int32_t, uint8_t, uint8_t) {}
void PaintLineBreakMark(TLinePaintState&, int32_t) {}
void PaintOptionalHyphenMark(TLinePaintState&, int32_t) {}
void PaintBreakMark(TLinePaintState&, int32_t, uint8_t, int32_t) {}
void PaintBookmarkMark(TLinePaintState&, int32_t, const TField&, bool) {}
void PaintIndexEntryMark(TLinePaintState&, int32_t) {}
void RecordUnderlineSegment(TLinePaintState&, int32_t, int32_t) {}
void PaintUnderlines(TLinePaintState&) {}
void PaintSpellMarks(TLinePaintState&) {}
void PaintParBorders(TLinePaintState&) {}
