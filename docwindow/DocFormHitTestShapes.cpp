// Floating shapes under the point: the wrap polygon of the shape being edited, the anchor mark, the shape
// itself (its frame band when selected) and the sizing handles of selected shapes.
#include <vector>

#include "document/Doc.h"
#include "document/shapes/Shape.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormHitTestSteps.h"
#include "docwindow/DocHitTest.h"
#include "graphics/DrawUtils.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"

namespace doc_hit {

namespace {

// The corners of a shape without a polygon of its own, in the order its default polygon walks them.
constexpr TPoint32 kDefaultSquare[4] = {{kWrapUnits, 0}, {kWrapUnits, kWrapUnits}, {0, kWrapUnits}, {0, 0}};

bool IsSelectedShape(const TDoc& doc, const TShape* shape) {
    return doc.SelectedShapes.Contains(const_cast<TShape*>(shape));
}

}  // namespace

// The highest-numbered vertex and edge win; on a vertex the edge starting there usually overwrites WrapPoint
// with the point itself, which a vertex drag then starts from.
void HitWrapPolygon(THitState& s) {
    TDoc& doc = s.doc;
    TDocHitTestRec& rec = s.rec;
    if (doc.PrintPreview || doc.SelectedShapes.Count() != 1 || !doc.ActiveShape ||
        doc.SelectedShapes[0] != doc.ActiveShape)
        return;
    auto* shape = dynamic_cast<TShape*>(doc.ActiveShape);
    if (!shape) return;
    std::vector<TPoint32> points;
    shape->GetWrapPolygonPoints(points);
    const int count = static_cast<int>(points.size());
    if (count < 2) return;
    // The polygon comes in pixels of the window's document area.
    const TPoint32 p{s.x - s.form.ViewRect.left, s.y - s.form.ViewRect.top};
    const int32_t size = DocHitMetrics().WrapVertexHandle;
    const int32_t tolerance = HitEdgeTolerance();
    std::vector<TPoint32> stored;
    const bool own = shape->Props->HasWrapPolygon();
    if (own) shape->Props->GetWrapPolygon(stored);
    bool vertexHit = false, edgeHit = false;
    for (int n = count - 2; n >= 0; --n) {
        const TPoint32& v = points[static_cast<size_t>(n)];
        if (!vertexHit &&
            InRect(p.x, p.y, v.x - size / 2, v.y - size / 2, v.x - size / 2 + size, v.y - size / 2 + size)) {
            vertexHit = true;
            rec.WrapVertex = n;
            if (own)
                rec.WrapPoint = n < static_cast<int>(stored.size()) ? stored[static_cast<size_t>(n)] : TPoint32{};
            else
                rec.WrapPoint = kDefaultSquare[n % 4];
        }
        if (!edgeHit && IsPointNearSegment(p, v, points[static_cast<size_t>(n) + 1], tolerance)) {
            edgeHit = true;
            rec.WrapEdge = n + 1;
            rec.WrapPoint = s.form.PointToShapeUnits(s.x, s.y);
        }
        if (vertexHit && edgeHit) break;
    }
}

void HitFloatingShapes(THitState& s) {
    TDoc& doc = s.doc;
    TDocHitTestRec& rec = s.rec;
    TPage& page = *s.page;
    if (doc.EditedHeaderFooter && page.PageIndex != doc.EditedHeaderFooterPage) return;
    TDocRangeRec story{};
    doc.GetCurrentStoryRange(story);
    if (doc.SelectedShapes.Count() > 0 && page.CalcAnchorMarkRect()) {
        const TDocView::TAnchorMarkRect& m = doc.View().AnchorMark;
        if (InRect(s.vx, s.vy, m.left, m.top, m.right, m.bottom)) rec.OnAnchorMark = 1;
    }
    const int32_t ox = page.ViewBounds.left, oy = page.ViewBounds.top;
    const int32_t inset = HitEdgeTolerance();
    for (int i = page.Shapes.Count() - 1; i >= 0; --i) {
        auto* shape = static_cast<TShape*>(page.Shapes[i]);
        const int32_t anchor = ShapeAnchorParIndex(shape);
        if (anchor < story.StartPos.ParIndex || anchor > story.EndPos.ParIndex) continue;
        const TRect b = shape->GetPixelBounds();
        const TRect r{b.left + ox, b.top + oy, b.right + ox, b.bottom + oy};
        if (!InRect(s.vx, s.vy, r)) continue;
        rec.Shape = shape;
        if (IsSelectedShape(doc, shape) &&
            !InRect(s.vx, s.vy, r.left + inset, r.top + inset, r.right - inset, r.bottom - inset))
            s.onFrameBand = true;
        break;
    }
    const int32_t px = s.vx - ox, py = s.vy - oy;
    for (int i = page.Shapes.Count() - 1; i >= 0; --i) {
        auto* shape = static_cast<TShape*>(page.Shapes[i]);
        if (!IsSelectedShape(doc, shape)) continue;
        TRect handles[kSizingHandleCount];
        const uint32_t shown = shape->GetSizingHandles(handles);
        for (int h = 1; h <= kSizingHandleCount; ++h) {
            if ((shown & (1u << (h - 1))) && InRect(px, py, handles[h - 1])) {
                rec.ShapeHandle = static_cast<uint8_t>(h);
                rec.HandleShape = shape;
            }
        }
        if (rec.ShapeHandle) break;
    }
}

}  // namespace doc_hit
