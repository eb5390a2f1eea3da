// The wrap polygon of the shape being edited: a dotted red outline with a square handle on every vertex (the
// closing point repeats the first and gets none).
#include <windows.h>

#include <cmath>
#include <vector>

#include "document/colors/ColorManager.h"
#include "document/Doc.h"
#include "document/shapes/Shape.h"
#include "graphics/GdiScope.h"
#include "graphics/ServiceBitmap.h"
#include "layout/paint/DocPaintInternal.h"
#include "layout/view/DocView.h"

namespace docpaint {

// The shape answers in pixels of the document area; the bitmap holds the whole window.
void DrawWrapPolygon(TDoc& doc, TServiceBitmap& bitmap, const TPaintFrame& frame) {
    auto* shape = dynamic_cast<TShape*>(doc.ActiveShape);
    if (!shape || doc.PrintPreview || doc.SelectedShapes.Count() != 1 || doc.SelectedShapes[0] != shape) return;
    std::vector<TPoint32> points;
    shape->GetWrapPolygonPoints(points);
    if (points.empty()) return;
    std::vector<POINT> outline(points.size());
    for (TPoint32& p : points) p = TPoint32{p.x + frame.client.left, p.y + frame.client.top};
    for (size_t i = 0; i < points.size(); ++i) outline[i] = POINT{points[i].x, points[i].y};
    {
        TGdiObject<HPEN> pen(CreatePen(PS_DOT, 1, RGB(255, 0, 0)));
        TSelection selected(bitmap.DC(), pen);
        Polyline(bitmap.DC(), outline.data(), static_cast<int>(outline.size()));
    }
    if (points.size() < 2) return;
    TColorPalette& palette = ColorManager().CurrentPalette();
    const auto frameColor = static_cast<TColorValue>(palette.Color(sePageBackground));
    const auto fillColor = static_cast<TColorValue>(palette.Color(seAutoText));
    const int32_t size = kHandleSize;
    const auto frames = static_cast<int32_t>(std::lround(size / 7.0));
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const int32_t left = points[i].x - size / 2, top = points[i].y - size / 2;
        for (int32_t f = 0; f < frames; ++f)
            bitmap.FrameArea(left + f, top + f, left + size - f, top + size - f, frameColor);
        bitmap.FillArea(left + frames, top + frames, left + size - frames, top + size - frames, fillColor);
    }
}

}  // namespace docpaint
