// Points between a box and its ancestors, in twips (Bounds) or view pixels (ViewBounds).
#include "layout/boxes/Box.h"

TPoint32 TBox::TwipsPointToAncestor(TPoint32 point, const TBox* ancestor) const {
    for (const TBox* b = this; b && b != ancestor; b = b->Parent) {
        point.x += b->Bounds.left;
        point.y += b->Bounds.top;
    }
    return point;
}

TPoint32 TBox::PointToAncestor(TPoint32 point, const TBox* ancestor) const {
    for (const TBox* b = this; b && b != ancestor; b = b->Parent) {
        point.x += b->ViewBounds.left;
        point.y += b->ViewBounds.top;
    }
    return point;
}

TPoint32 TBox::PointToView(TPoint32 point) const {
    return PointToAncestor(point, nullptr);
}

// A page's own point is already page-relative.
TPoint32 TBox::PointToPage(TPoint32 point) const {
    return PointToAncestor(point, IsPage() ? this : Page);
}
