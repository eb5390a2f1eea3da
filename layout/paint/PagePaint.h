// What the page painter (TBox::Paint, BoxPaint*.cpp) asks of the picture code, the document window and the
// editing code, and the screen measures it draws shape selection frames with.
#pragma once
#include <cstdint>
#include <string_view>

#include "foundation/Seam.h"
#include "graphics/GraphicsTypes.h"

class TDoc;
class TShape;
struct HDC__;

// Until installed, the fallbacks hold.
struct TPagePaintServices {
    // Paints a floating shape's picture into target (device pixels). Fallback: TShape::PaintPicture.
    void (*paintShape)(TShape& shape, HDC__* dc, const TRect& target, uint32_t pageColor, uint8_t flags) = nullptr;
    // Draws a caption of an edited header or footer with the font and colours selected. Fallback: ExtTextOutW.
    void (*drawCaption)(HDC__* dc, int32_t x, int32_t y, std::wstring_view text) = nullptr;
};

// Screen measures in pixels, set once at start-up for the screen's resolution: the band a selected shape's
// frame takes around it (8 at 96 dots per inch) and the width of the frame's strips (6).
int ShapeSelectionMargin();
void SetShapeSelectionMargin(int pixels);
int ShapeFrameWidth();
void SetShapeFrameWidth(int pixels);

// The process-wide buffer of table border segments, in bytes (it only grows).
int32_t BorderSegmentBufferBytes();
