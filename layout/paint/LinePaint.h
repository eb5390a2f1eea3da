// The line painter's seams (TLine::Paint, LinePaint*.cpp): answers of subsystems that are not built yet, the
// picture painter, and an observer of the painter's text calls for tests. (The command manager's suspension of
// the spotlight is the document paint's entry, TDocPaintServices in Painting.h.)
#pragma once
#include <cstdint>

#include "foundation/Seam.h"
#include "graphics/GraphicsTypes.h"

class TDoc;
class TField;
class TLine;
class TShape;
struct HDC__;

// One device text call of the line painter, as made.
struct TLineTextOut {
    const TLine* line = nullptr;
    int32_t first = 0;   // the first character of the call in the line
    int32_t length = 0;  // characters
    // The 8-bit characters drawn (upper-cased, display substitutes); nil for a Unicode run.
    const uint8_t* bytes = nullptr;
    // The UTF-16 units drawn (a Unicode run, or a wide font's bytes converted); nil for an 8-bit call.
    const wchar_t* units = nullptr;
    int32_t x = 0, y = 0;  // device position of the text's top-left corner
    uint32_t color = 0;    // the device context's text colour (COLORREF)
};

// A null entry keeps the fallback named beside it.
struct TLinePaintServices {
    // The bookmark is of the kind the document shows while editing. Fallback: none is.
    bool (*bookmarkShownWhileEditing)(TDoc& doc, const TField& bookmark) = nullptr;
    // Paints an inline picture. Fallback: TShape::PaintPicture.
    void (*paintPicture)(TShape& shape, HDC__* dc, const TRect& target, uint32_t pageColor, uint8_t flags) = nullptr;
};
// Tests only: sees every device text call of the line painter.
struct TLinePaintTestHooks {
    void (*textOut)(const TLineTextOut& call) = nullptr;
};

// Outline buttons are hidden in every document (process-wide; false at start).
bool OutlineButtonsHidden();
void SetOutlineButtonsHidden(bool hidden);
