// Private declarations shared by the page painter's files (BoxPaint*.cpp, TableBorderPaint.cpp).
#pragma once
#include <cstdint>
#include <vector>

#include "graphics/GraphicsTypes.h"

class TBox;
class TDoc;
class TPage;
class TServiceBitmap;
class TShape;
class TTableBox;
struct HDC__;

namespace box_paint {

// Where one paint draws. On the service bitmap (and not printing) fills and dotted lines write its pixels;
// anywhere else they are GDI calls.
struct TPaintTarget {
    TDoc& doc;
    HDC__* dc;
    TServiceBitmap* bitmap;  // nil unless dc is the service bitmap's context and the document is not printing
    bool printing;           // onto a printer: everything with brushes
    bool preview;            // print preview (on screen)
    bool onScreen;           // not printing
};
TPaintTarget MakeTarget(TDoc& doc, HDC__* dc);

// Drawing in COLORREF values (0x00BBGGRR), clipped to the current clip.
void Fill(const TPaintTarget& t, const TRect& rect, uint32_t color);
void Frame(const TPaintTarget& t, const TRect& rect, uint32_t color);
// Dotted lines, x1..x2 (y1..y2) inclusive: the bitmap's pattern, else a dot every 5 pixels.
void DottedLineH(const TPaintTarget& t, int32_t x1, int32_t x2, int32_t y, uint32_t color, int pattern);
void DottedLineV(const TPaintTarget& t, int32_t x, int32_t y1, int32_t y2, uint32_t color, int pattern);
// The rectangle, clipped to the service bitmap's clip, joins the partial-repaint region of the paint in progress.
void AddToPartialRegion(TDoc& doc, const TRect& rect);
// A rectangle in twips converted to device pixels, then moved by (x, y).
TRect TwipsToDeviceRect(const TDoc& doc, const TRect& twips, int32_t x, int32_t y);
inline bool Intersects(const TRect& a, const TRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// ---- floating shapes (BoxPaintShapes.cpp)
// A floating shape as one page paint draws it, with the page rectangle (twips) pagination recorded for the
// page; without a record the shape's own rectangle as it stands when drawn. Shapes anchored in repeated heading
// rows stand in this list moved to this page; neither the page's list nor the shapes change.
struct TPageShape {
    TShape* shape;
    bool recorded;
    TRect recordedRect;
    TRect PageRect() const;
};
// The page's shapes with the shapes of heading rows repeated on it, sorted: the headers' and footers' layer
// first, then by z-order.
void CollectPageShapes(TPage& page, std::vector<TPageShape>& shapes);
// Marks the shapes whose anchor is selected; true when one of them needs the whole page repainted.
bool MarkSelectedAnchors(TDoc& doc, const std::vector<TPageShape>& shapes, bool partial);
// One pass over the shapes of a layer: behind (contour-wrapped) or in front of the text.
void PaintFloatingShapes(const TPaintTarget& t, const TPage& page, const std::vector<TPageShape>& shapes,
                         bool headerFooterLayer, bool behindText, int32_t x, int32_t y, bool partial);
void PaintShapeSelectionFrames(const TPaintTarget& t, TPage& page, const std::vector<TPageShape>& shapes, int32_t x,
                               int32_t y, bool partial);
void PaintAnchorMark(const TPaintTarget& t, TPage& page, int32_t x, int32_t y);
void PaintTableHandles(const TPaintTarget& t, TPage& page, int32_t x, int32_t y);

// ---- the page's margins, captions, note separators and column rules (BoxPaintMargins.cpp)
void PaintMarginColor(const TPaintTarget& t, TPage& page, int32_t x, int32_t y);
void PaintTextBoundaries(const TPaintTarget& t, TPage& page, int32_t x, int32_t y);
void PaintHeaderFooterCaptions(const TPaintTarget& t, TPage& page, int32_t x, int32_t y);
void PaintNoteSeparator(const TPaintTarget& t, const TBox& box, int32_t x, int32_t y);
void PaintColumnRules(const TPaintTarget& t, const TBox& set, int32_t x, int32_t y);

// ---- table borders (TableBorderPaint.cpp): the borders of the cells (the table box's children, with any
// repeated heading cells in front) of the table box at device (x, y).
void PaintTableBorders(const TPaintTarget& t, const TTableBox& table, const std::vector<TBox*>& cells, int32_t x,
                       int32_t y);

}  // namespace box_paint
