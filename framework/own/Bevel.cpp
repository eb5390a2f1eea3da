// TBevel: its shapes.
#include "framework/own/Bevel.h"

#include "framework/components/PublishedTypes.h"

namespace {

// Draws etched or raised lines, boxes and frames from two button colours, highlight and shadow.
// The setters store a new shape or style and invalidate; the next Paint reads both fields, picks
// the colour order from the style and the geometry from the shape. Only the shape is registered as
// a published property.
const TTypeInfo* BevelShapeType() {
    static const TTypeInfo* t = MakeEnumType("TBevelShape", {"bsBox", "bsFrame", "bsTopLine", "bsRect"});
    return t;
}

// Left and top edges in one colour, right and bottom in the other.
void Box(TCanvas& canvas, int left, int top, int right, int bottom, TColorValue c1, TColorValue c2) {
    canvas.Pen().SetColor(c1);
    const TPoint32 upper[3] = {{left, bottom}, {left, top}, {right, top}};
    canvas.Polyline(upper, 2);
    canvas.Pen().SetColor(c2);
    const TPoint32 lower[3] = {{right, top}, {right, bottom}, {left, bottom}};
    canvas.Polyline(lower, 2);
}

}  // namespace

const TClassInfo& TBevel::StaticClass() {
    static const TClassInfo info("TBevel", &TGraphicControl::StaticClass(), ClassCreator<TBevel>(),
                                 {Published<&TBevel::shape_, &TBevel::SetShape>("Shape", BevelShapeType())});
    return info;
}

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) {
    SetCursor(kCursorArrow);
}

void TBevel::SetShape(TBevelShape shape) {
    // An unchanged value returns early, so it costs no repaint.
    if (shape == shape_) return;
    shape_ = shape;
    Invalidate();
}

void TBevel::SetBevelStyle(TBevelStyle style) {
    if (style == style_) return;
    style_ = style;
    Invalidate();
}

void TBevel::Paint() {
    TCanvas& canvas = Canvas();
    const bool lowered = style_ == bvsLowered;
    // Lowered puts the shadow colour on the top and left edges, raised puts the highlight there;
    // c2 takes the opposite one.
    const TColorValue c1 = lowered ? kColorBtnShadow : kColorBtnHighlight;
    const TColorValue c2 = lowered ? kColorBtnHighlight : kColorBtnShadow;
    canvas.Pen().SetWidth(1);
    const int w = Width(), h = Height();
    switch (shape_) {
        case bsBox: Box(canvas, 0, 0, w - 1, h - 1, c1, c2); break;
        case bsFrame:
            Box(canvas, 1, 1, w - 1, h - 1, c2, c2);
            // Drawn second, so c1 wins where the two boxes cross. In a 10 by 10 control the c2 box
            // spans 1 to 9 and this one 0 to 8, leaving the lines side by side.
            Box(canvas, 0, 0, w - 2, h - 2, c1, c1);
            break;
        case bsTopLine:
            canvas.Pen().SetColor(c1);
            canvas.MoveTo(0, 0);
            canvas.LineTo(w, 0);
            canvas.Pen().SetColor(c2);
            canvas.MoveTo(0, 1);
            canvas.LineTo(w, 1);
            break;
        // Neither c1 nor c2 is used here, so the bevel style does not change this shape's colour.
        case bsRect: canvas.FrameRect(GetClientRect()); break;
    }
}
