// Keys on selected floating shapes: Tab picks the next shape in reading order, the arrows move a shape (or step
// its alignment outside page layout) and Shift with the arrows resizes it about its centre.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "docwindow/DocForm.h"
#include "docwindow/DocFormKeysInternal.h"
#include "document/Doc.h"
#include "document/shapes/Shape.h"
#include "editing/EditOperationArgs.h"
#include "editing/shapes/ShapeCommands.h"
#include "foundation/List.h"
#include "layout/boxes/Box.h"
#include "layout/view/DocView.h"
#include "layout/paint/Painting.h"

using namespace keys_internal;

namespace {

constexpr int32_t kNudgeStep = 20, kFastNudgeStep = 160;  // twips
constexpr uint32_t kFastNudgeAfter = 2000;                // ms of a run of keys
// Limits in twips, 1440 to the inch: a quarter inch to 22 inches. They bind width and height
// alike, and only when resizing; a plain move is not checked against them.
constexpr int32_t kMinNudgedSize = 360, kMaxNudgedSize = 31680;
constexpr int32_t kPropHorizontalAlign = spPosH, kPropVerticalAlign = spPosV;

// List items come as untyped pointers. A null item or an object of another class gives null, so
// callers test the result before using it.
TShape* ShapeOf(void* item) {
    return dynamic_cast<TShape*>(static_cast<TObject*>(item));
}

// A shape without Props counts as not floating, so code past this test may read Props without
// checking it again.
bool IsFloating(const TShape& shape) {
    return shape.Props && shape.Props->LayoutKind != lkInline;
}

// The floating shapes of a page anchored in the caret's story, in reading order (top, left, stacking).
std::vector<TShape*> PageShapes(TDoc& doc, TPage& page, TStory story) {
    std::vector<TShape*> shapes;
    for (int i = 0; i < page.Shapes.Count(); ++i) {
        TShape* shape = ShapeOf(page.Shapes[i]);
        if (!shape || !IsFloating(*shape)) continue;
        // The anchor index is range-checked before the story lookup, so a shape with no valid
        // anchor paragraph is left out.
        const int32_t par = ShapeAnchorParIndex(shape);
        if (par < 0 || par >= doc.GetParCount() || doc.GetStoryOfPar(par) != story) continue;
        shapes.push_back(shape);
    }
    // Tops are compared exactly, with no tolerance for a row: a shape at top 100, left 500 comes
    // before one at top 101, left 0. Full ties keep the page's own list order.
    std::stable_sort(shapes.begin(), shapes.end(), [](const TShape* a, const TShape* b) {
        if (a->Rect.top != b->Rect.top) return a->Rect.top < b->Rect.top;
        if (a->Rect.left != b->Rect.left) return a->Rect.left < b->Rect.left;
        return a->Props->ZOrder < b->Props->ZOrder;
    });
    return shapes;
}

}  // namespace

namespace keys_internal {

bool HasSelectedFloatingShapes(TDoc& doc) {
    for (int i = 0; i < doc.SelectedShapes.Count(); ++i)
        if (TShape* shape = ShapeOf(doc.SelectedShapes[i]); shape && IsFloating(*shape)) return true;
    return false;
}

int32_t NudgeStep(uint32_t startTick, uint32_t now) {
    // Unsigned subtraction survives the tick counter's wrap: start 0xFFFFFF00 and now 0x800 give
    // 2304 ms, hence 160. Exactly 2000 ms still gives 20, as does a start of 0, which means no
    // run.
    return startTick != 0 && now - startTick > kFastNudgeAfter ? kFastNudgeStep : kNudgeStep;
}

// At either end, and for values outside 1 to 3, the input comes back unchanged; NudgeShapes takes
// that as nothing to do.
int32_t NextAlignment(int32_t alignment, bool right) {
    switch (alignment) {
    case 1: return right ? 2 : 1;
    case 2: return right ? 3 : 1;
    case 3: return right ? 3 : 2;
    default: return alignment;
    }
}

bool NudgeRect(TNudgeRect& r, uint32_t key, bool resize, int32_t step) {
    if (!resize) {
        const int32_t dx = key == VK_LEFT ? -step : key == VK_RIGHT ? step : 0;
        const int32_t dy = key == VK_UP ? -step : key == VK_DOWN ? step : 0;
        r.left += dx, r.right += dx, r.top += dy, r.bottom += dy;
        return true;
    }
    // About the centre, keeping the aspect: Up and Right grow, Left and Down shrink.
    const int32_t width = r.right - r.left, height = r.bottom - r.top;
    // Also keeps the height from being a zero divisor below.
    if (width <= 0 || height <= 0) return false;
    const int32_t sign = key == VK_UP || key == VK_RIGHT ? 1 : -1;
    const int32_t dy = sign * step;
    // dy scaled by width/height, rounded to nearest: half the divisor is added with dy's sign
    // because integer division truncates towards zero. For 1000 by 3000 and dy 20, 43000 / 6000
    // gives 7. The 64-bit product cannot overflow.
    const int32_t dx = static_cast<int32_t>((static_cast<int64_t>(dy) * width * 2 + (dy >= 0 ? height : -height)) /
                                            (2 * static_cast<int64_t>(height)));
    // Both opposite edges move, so the size changes by twice the step: 1000 by 3000 becomes 1014
    // by 3040. The check comes before any write, so a refused resize leaves the rectangle as it
    // was.
    const int64_t newWidth = width + 2 * static_cast<int64_t>(dx), newHeight = height + 2 * static_cast<int64_t>(dy);
    if (newWidth < kMinNudgedSize || newWidth > kMaxNudgedSize || newHeight < kMinNudgedSize ||
        newHeight > kMaxNudgedSize)
        return false;
    r.left -= dx, r.right += dx, r.top -= dy, r.bottom += dy;
    return true;
}

void NudgeShapes(TDocForm& form, uint32_t key, bool shift) {
    TDoc& doc = *form.Doc;
    const uint32_t now = GetTickCount();
    // Zero is kept for "no run", so a tick count of 0 is stored as 1. The first key of a run sees
    // no elapsed time and takes the small step.
    if (form.NudgeStartTick == 0) form.NudgeStartTick = now ? now : 1;
    const int32_t step = NudgeStep(form.NudgeStartTick, now);
    const bool pageLayout = doc.ViewMode == vmPageLayout;
    TList changed, props;
    // Owns the new properties while props holds bare pointers to them, so it must live until
    // RunOperation returns. Growing the vector moves the owners, not the objects.
    std::vector<std::unique_ptr<TShapeProps>> copies;
    for (int i = 0; i < doc.SelectedShapes.Count(); ++i) {
        TShape* shape = ShapeOf(doc.SelectedShapes[i]);
        if (!shape || !IsFloating(*shape)) continue;
        // Changes go into a copy; the shape keeps its old properties until the operation runs.
        auto copy = std::make_unique<TShapeProps>();
        copy->Assign(*shape->Props);
        TNudgeRect r{copy->FloatRect.left, copy->FloatRect.top, copy->FloatRect.right, copy->FloatRect.bottom};
        if (shift) {
            // A shape that would leave the size range is skipped alone; the others still resize.
            if (!NudgeRect(r, key, true, step)) continue;
        } else if (!pageLayout) {
            if (key != VK_LEFT && key != VK_RIGHT) continue;
            // A nonzero NormalViewAlign takes precedence over the alignment property as the
            // starting point.
            const int32_t current = shape->NormalViewAlign ? shape->NormalViewAlign
                                                           : copy->GetProp(kPropHorizontalAlign);
            const int32_t next = NextAlignment(current, key == VK_RIGHT);
            if (next == current) continue;
            copy->SetProp(kPropHorizontalAlign, next);
        } else {
            NudgeRect(r, key, false, step);
            // Only the moved axis loses its alignment, set to 0, which is none of left, centre or
            // right; the other axis keeps its own.
            copy->SetProp(key == VK_LEFT || key == VK_RIGHT ? kPropHorizontalAlign : kPropVerticalAlign, 0);
        }
        copy->FloatRect.left = r.left, copy->FloatRect.top = r.top;
        copy->FloatRect.right = r.right, copy->FloatRect.bottom = r.bottom;
        if (copy->Equals(*shape->Props)) continue;
        // The two lists run in parallel: entry i of props belongs to entry i of changed, so both
        // are added together.
        changed.Add(shape);
        props.Add(copy.get());
        copies.push_back(std::move(copy));
    }
    if (changed.Count() == 0) return;
    RunOperation(doc, TFormatShapesArgs{.shapes = &changed, .kind = sfkProperties, .data = &props});
}

// Starts from the first selected floating shape; if several are selected, the rest drop out once a
// next one is found.
void SelectNextShape(TDocForm& form, bool back) {
    TDoc& doc = *form.Doc;
    TShape* current = nullptr;
    for (int i = 0; i < doc.SelectedShapes.Count() && !current; ++i)
        if (TShape* shape = ShapeOf(doc.SelectedShapes[i]); shape && IsFloating(*shape)) current = shape;
    if (!current) return;
    // Laid out to the end first, since the page count read below sets where the search wraps.
    doc.PaginateToEnd();
    const int32_t anchorPar = ShapeAnchorParIndex(current);
    const TStory story = doc.GetStoryOfPar(anchorPar >= 0 ? anchorPar : doc.CaretPos.ParIndex);
    const int pageCount = doc.GetPageCount();
    const TPage* currentPage = PageOfShape(doc, *current);
    const int start = currentPage ? currentPage->PageIndex : -1;
    if (start < 0 || pageCount == 0) return;
    TShape* found = nullptr;
    // The next on its page, then the pages after it (before it going back), wrapping round.
    for (int n = 0; n <= pageCount && !found; ++n) {
        // A remainder keeps its sign in C++, so the page count is added: going back from page 0 of
        // 5, -1 becomes 4. With n running up to the count, the starting page is visited twice:
        // from page 1 of 3 the order is 1, 2, 0, 1.
        const int p = ((start + (back ? -n : n)) % pageCount + pageCount) % pageCount;
        TPage* page = doc.GetPage(p);
        if (!page) continue;
        std::vector<TShape*> shapes = PageShapes(doc, *page, story);
        if (back) std::reverse(shapes.begin(), shapes.end());
        // The first visit looks only past the current shape. The last visit takes the page's first
        // shape in the search direction, which is the current one again when it is alone.
        if (n == 0) {
            auto it = std::find(shapes.begin(), shapes.end(), current);
            if (it != shapes.end() && ++it != shapes.end()) found = *it;
        } else if (!shapes.empty()) {
            found = shapes.front();
        }
    }
    if (!found) return;
    {
        TStateFlagScope keep(doc, sfKeepSelectedShapes, true);
        doc.SelectedShapes.Clear();
        doc.SelectedShapes.Add(found);
        doc.CheckActiveShape();
    }
    const int32_t par = ShapeAnchorParIndex(found);
    // The caret follows only to a different, valid anchor paragraph; within the same paragraph it
    // stays where it is.
    if (par >= 0 && par != doc.CaretPos.ParIndex) {
        TStateFlagScope keep(doc, sfKeepSelectedShapes, true);
        TStateFlagScope noScroll(doc, sfNoCaretScroll, true);
        doc.MoveCaretTo(par, found->AnchorChar, kLineToLookUp, 0);
    }
    RepaintDoc(doc);
}

}  // namespace keys_internal
