// Post-load repair of shapes: the shape type first with its default, the wrap properties a picture frame needs,
// clean wrap polygons, and stacking numbers counted again per layer.
#include <algorithm>
#include <vector>

#include "document/Doc.h"
#include "document/shapes/Shape.h"
#include "formats/DocOpen.h"
#include "formats/PostLoadFixUps.h"

namespace {

// Brings the shapes of a loaded document into a consistent state in two passes. The first settles
// the shape type and, for picture frames, the position, wrap properties and wrap polygon. The
// second sorts the document's shape list itself and numbers the floating shapes anew, whatever
// their type.
constexpr int32_t kShapeTypeProp = spShapeType;
constexpr int32_t kPictureFrame = 75;

// Drops points equal to the one before and a last point that repeats the first: (0,0) (0,0) (5,0)
// (5,5) (0,0) becomes (0,0) (5,0) (5,5). Unchanged polygons are not written back.
void CleanPolygon(TShapeProps& props) {
    if (!props.HasWrapPolygon()) return;
    std::vector<TPoint32> points;
    props.GetWrapPolygon(points);
    std::vector<TPoint32> clean;
    for (const TPoint32& p : points)
        if (clean.empty() || clean.back().x != p.x || clean.back().y != p.y) clean.push_back(p);
    if (clean.size() > 1 && clean.back().x == clean.front().x && clean.back().y == clean.front().y) clean.pop_back();
    if (clean.size() != points.size()) props.SetWrapPolygon(clean.data(), static_cast<int>(clean.size()));
}

}  // namespace

void FixUpShapes(TDocOpenContext& ctx) {
    TDoc& doc = *ctx.Doc;
    const bool rtf = ctx.Options.FormatId == ffRtf || ctx.Options.FormatId == ffEncrypted;
    for (int i = doc.Shapes.Count() - 1; i >= 0; --i) {
        auto* shape = static_cast<TShape*>(doc.Shapes[i]);
        TShapeProps& props = *shape->Props;
        const int32_t type = props.HasProp(kShapeTypeProp) ? props.GetProp(kShapeTypeProp) : kPictureFrame;
        props.RemoveProp(kShapeTypeProp);
        props.SetProp(kShapeTypeProp, type);
        if (type != kPictureFrame) continue;
        const int32_t mode = props.LayoutKind;
        if (mode != lkInline) {
            const TRect& r = props.FloatRect;
            // One undefined edge is enough to replace the whole rectangle. The size is the natural
            // one scaled in percent, so 2000 at 50 gives 1000; the 64-bit product keeps large
            // sizes from overflowing.
            if (r.left == kUndefined || r.top == kUndefined || r.right == kUndefined || r.bottom == kUndefined) {
                const int32_t w = static_cast<int32_t>(int64_t(props.NaturalWidth) * props.ScaleX / 100);
                const int32_t h = static_cast<int32_t>(int64_t(props.NaturalHeight) * props.ScaleY / 100);
                props.FloatRect = TRect{0, 0, w, h};
            }
            if (!props.HasProp(spLayoutInCell)) props.SetProp(spLayoutInCell, 1);
        }
        if (mode == lkTight || mode == lkThrough) {
            props.SetProp(spBehindDocument, 1);
        } else {
            props.ExtraData.Clear();
            // Without wrapping, the property stays as it was read; inline and the remaining modes
            // lose it.
            if (mode != lkNoWrap) props.RemoveProp(spBehindDocument);
        }
        CleanPolygon(props);
        if (rtf && !props.HasProp(spLockAspectRatio)) props.SetProp(spLockAspectRatio, 1);
    }
    std::vector<TShape*> shapes;
    for (int i = 0; i < doc.Shapes.Count(); ++i) shapes.push_back(static_cast<TShape*>(doc.Shapes[i]));
    // Header and footer shapes go first, which lets the loop below restart the count just once.
    // The sort is stable, so shapes with equal ZOrder keep their list order.
    std::stable_sort(shapes.begin(), shapes.end(), [](const TShape* a, const TShape* b) {
        const bool ha = a->Layer == kHeaderFooterLayer, hb = b->Layer == kHeaderFooterLayer;
        if (ha != hb) return ha;
        return a->Props->ZOrder < b->Props->ZOrder;
    });
    int32_t next = 0;
    bool inHeaders = true;
    for (size_t i = 0; i < shapes.size(); ++i) {
        doc.Shapes.At(static_cast<int>(i)) = shapes[i];
        if (inHeaders && shapes[i]->Layer != kHeaderFooterLayer) {
            inHeaders = false;
            next = 0;
        }
        // Inline shapes take no number. Floating header shapes at 5 and 9 become 0 and 1, and body
        // shapes at 3 and 7 also become 0 and 1.
        if (shapes[i]->Props->LayoutKind != lkInline) shapes[i]->Props->ZOrder = next++;
    }
}
