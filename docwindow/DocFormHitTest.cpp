// TDocForm::HitTest: what lies under a window point, step by step from the shape being edited down to the text;
// and the conversion of a window point into a floating shape's units.
#include <windows.h>

#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/services/ModelLayoutServices.h"
#include "document/shapes/Shape.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormHitTestSteps.h"
#include "docwindow/DocHitTest.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"

using namespace doc_hit;

TRect doc_hit::ViewRectOf(const TBox& box) {
    const TPoint32 o = box.PointToView(TPoint32{0, 0});
    return TRect{o.x, o.y, o.x + box.ViewBounds.Width(), o.y + box.ViewBounds.Height()};
}

bool TDocForm::HitTest(int32_t x, int32_t y, TDocHitTestRec& rec, uint8_t stories) {
    rec = TDocHitTestRec{};
    if (!Doc) return false;
    TDoc& doc = *Doc;
    doc.CheckActiveShape();
    THitState s{*this, doc, rec, x, y};
    s.atCaret = (Flags & dffHitAtCaret) != 0;
    s.vx = x;
    s.vy = y;
    ClientToDoc(s.vx, s.vy);
    HitWrapPolygon(s);
    FindPage(s);
    if (rec.Pos.PageIndex >= 0 && s.page) {
        HitFloatingShapes(s);
        if (!s.atCaret) FindBoxes(s, stories);
        if (rec.Box) HitCells(s);
        HitCellEdges(s);
        HitTable(s);
        if (s.atCaret || rec.LineBox) HitText(s);
        if (rec.InLineHeight) HitUnderText(s);
    }
    if (doc.IsSpotlightActive()) {
        TDocRangeRec spot = doc.SpotlightRange;
        if (const auto get = Answers<TModelLayoutServices>().getSpotlightRange) get(doc, spot);
        const bool inside = rec.Pos.ParIndex != kNoHitPar && rec.Pos.PageIndex >= 0 && rec.InLineHeight &&
                            DocPosInRangeInclusive(rec.Pos, spot);
        rec.OutsideSpotlight = inside ? 0 : 1;
    }
    return rec.OutsideSpotlight != 0;
}

// Through the page that holds the shape: the shape's rectangle is kept in twips on its page.
TPoint32 TDocForm::PointToShapeUnits(int32_t x, int32_t y) const {
    const TShape* shape = Doc ? dynamic_cast<const TShape*>(Doc->ActiveShape) : nullptr;
    if (!shape) return TPoint32{};
    ClientToDoc(x, y);
    if (const TPage* page = PageOfShape(*Doc, *shape)) {
        x -= page->ViewBounds.left;
        y -= page->ViewBounds.top;
    }
    const int32_t tx = Doc->PixelsToTwipsY(x), ty = Doc->PixelsToTwipsY(y);
    const TRect& r = shape->Rect;
    const int32_t w = r.right - r.left, h = r.bottom - r.top;
    return TPoint32{w != 0 ? MulDiv(tx - r.left, kWrapUnits, w) : 0, h != 0 ? MulDiv(ty - r.top, kWrapUnits, h) : 0};
}
