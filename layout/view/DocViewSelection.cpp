// Whether the selection is in view: its ranges and its selected shapes, asked of the window through the view
// services.
#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "document/services/ModelLayoutServices.h"
#include "document/shapes/Shape.h"
#include "layout/view/DocView.h"
#include "layout/LayoutWindowServices.h"

namespace {

// A shape's rectangle on screen meets the window's client area; without a window (or a shape) it counts as in
// view, as ranges do.
bool IsShapeInWindow(TDoc& doc, TObject* object) {
    const TShape* shape = dynamic_cast<TShape*>(object);
    int32_t width = 0, height = 0;
    const auto clientSize = Answers<TLayoutWindowServices>().clientSize;
    if (!shape || !clientSize || !clientSize(doc, false, width, height)) return true;
    TRect rect;
    const auto viewRect = Answers<TModelLayoutServices>().shapeViewRect;
    if (!viewRect || !viewRect(const_cast<TShape&>(*shape), rect)) {
        const TDocView& state = doc.View();
        rect = shape->GetPixelBounds();
        rect = TRect{rect.left - state.ScrollX, rect.top - state.ScrollY, rect.right - state.ScrollX,
                     rect.bottom - state.ScrollY};
    }
    return rect.left < width && rect.right > 0 && rect.top < height && rect.bottom > 0;
}

// 1: every selected item is in view; 0: none is; -1: some are. Ranges count only when something is selected.
int SelectionVisibility(TDoc& doc) {
    const TModelLayoutServices& layout = Answers<TModelLayoutServices>();
    if (layout.paginateToEnd) layout.paginateToEnd(doc);
    bool anyIn = false, anyOut = false;
    if (doc.HasSelection()) {
        for (int k = 0; k < doc.Selection->GetCount(); ++k) {
            const bool in = !layout.isRangeVisible || layout.isRangeVisible(doc, *doc.Selection->GetRange(k));
            (in ? anyIn : anyOut) = true;
        }
    }
    for (int i = 0; i < doc.SelectedShapes.Count(); ++i) {
        auto* shape = static_cast<TObject*>(doc.SelectedShapes[i]);
        const bool in = IsShapeInWindow(doc, shape);
        (in ? anyIn : anyOut) = true;
    }
    return anyOut ? (anyIn ? -1 : 0) : 1;
}

}  // namespace

bool TDoc::IsSelectionAllInView() {
    return SelectionVisibility(*this) == 1;
}

bool TDoc::IsSelectionOutOfView() {
    const int visibility = SelectionVisibility(*this);
    return visibility == 0 || (visibility == 1 && !HasSelection() && SelectedShapes.Count() == 0);
}
