// Stacking a box's children (they keep their heights, their tops are rewritten), aligning a cell's content, and
// the view rectangles of a tree.
#include <algorithm>

#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "document/shapes/Shape.h"
#include "layout/boxes/Box.h"
#include "layout/flow/Flow.h"

namespace {

// The height is read before top changes, since it depends on both edges. Child boxes need no
// change, as their bounds are relative to this box.
void MoveTo(TBox& box, int32_t top) {
    const int32_t h = box.Height();
    box.Bounds.top = top;
    box.Bounds.bottom = top + h;
}

// Closes gaps as it goes: from y 100, heights 300 and 200 give 100 to 400 and 400 to 600.
void StackFrom(TBox& box, int32_t y) {
    for (int i = 0; i < box.ChildCount(); ++i) {
        TBox* child = box.Child(i);
        MoveTo(*child, y);
        y = child->Bounds.bottom;
    }
}


// Without a document there is no scale, and the twips pass through unchanged.
int32_t ToPixelsX(const TDoc* doc, int32_t t) {
    return doc ? doc->TwipsToPixelsX(t) : t;
}
int32_t ToPixelsY(const TDoc* doc, int32_t t) {
    return doc ? doc->TwipsToPixelsY(t) : t;
}

// Converts the four edges rather than a position and a size, so boxes that share an edge in twips
// share it in pixels.
TRect ToPixels(const TDoc* doc, const TRect& r) {
    return TRect{ToPixelsX(doc, r.left), ToPixelsY(doc, r.top), ToPixelsX(doc, r.right), ToPixelsY(doc, r.bottom)};
}

// Moves a rectangle (in the page's frame) inward so it does not stick out of the area.
void KeepInside(TRect& r, const TRect& area) {
    int32_t dx = 0, dy = 0;
    if (r.right > area.right) dx = area.right - r.right;
    // The left edge is tested after the right correction and wins, as top wins over bottom. In an
    // area 0 to 100, a span of 50 to 170 first gets dx -70, which would put left at -20, so dx
    // becomes -50 and the span ends at 0 to 120.
    if (r.left + dx < area.left) dx = area.left - r.left;
    if (r.bottom > area.bottom) dy = area.bottom - r.bottom;
    if (r.top + dy < area.top) dy = area.top - r.top;
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
}

void UpdateTableHandles(TTableBox& table) {
    TRect cells = table.ViewCellBounds;
    // Both are cleared first, so a table box without bfTableStart or bfTableEnd keeps an empty
    // rectangle instead of one from an earlier pass.
    table.MoveHandle = table.SizeHandle = TRect{};
    const TPage* page = table.Page;
    const TPoint32 origin = table.PointToPage(TPoint32{0, 0});
    // The page's view size, with its corner at 0, 0, limits the handles; without a page
    // kUnlimitedHeight serves as the far edges.
    TRect area{0, 0, kUnlimitedHeight, kUnlimitedHeight};
    if (page) area = TRect{0, 0, page->ViewBounds.right - page->ViewBounds.left,
                           page->ViewBounds.bottom - page->ViewBounds.top};
    // Handles are stored in the table's frame but must stay inside the page, so the rectangle is
    // moved to page coordinates, pushed inward and moved back.
    auto place = [&](TRect r, const TRect& within) {
        r = TRect{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
        KeepInside(r, within);
        return TRect{r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
    };
    if (table.Flags & bfTableStart) {
        TRect moveArea = area;
        if (page && table.Doc &&
            (IsWhiteSpaceHidden(*table.Doc) || table.Doc->ViewMode == vmNormal || table.Doc->ViewMode == vmWeb))
            moveArea.top += page->ViewInsets.top;
        table.MoveHandle = place(TRect{cells.left - kTableHandleSize, cells.top - kTableHandleSize, cells.left,
                                       cells.top},
                                 moveArea);
    }
    if (table.Flags & bfTableEnd) {
        // Integer division: a handle size of 10 would give a side of 6.
        const int32_t side = kTableHandleSize / 2 + 1;
        table.SizeHandle = place(TRect{cells.right, cells.bottom, cells.right + side, cells.bottom + side}, area);
    }
}

void UpdateCellBorderPixels(const TDoc* doc, TCellBox& cell) {
    if (!cell.Cell) return;
    for (int side = 0; side < 4; ++side) {
        TCellBorder& b = cell.Cell->Borders[side];
        const bool horizontal = side == 0 || side == 2;
        int32_t px = horizontal ? ToPixelsX(doc, b.ResolvedTwips) : ToPixelsY(doc, b.ResolvedTwips);
        // A border with a width must not vanish at small scales, so a result of 0 becomes 1 pixel;
        // a width of 0 stays 0.
        if (b.ResolvedTwips != 0 && px < 1) px = 1;
        b.ResolvedPixels = px;
    }
}

// A parent's view bounds are written before its children are visited, because they clip against
// them. The parent passed in for the topmost box must therefore have current ViewBounds already.
void UpdateTree(TBox& box, const TBox* parent) {
    const TDoc* doc = box.Doc;
    TRect view = ToPixels(doc, box.Bounds);
    if (parent) {
        // Rounding can push a child past its parent, so right and bottom are cut to the parent's
        // view size. Inside a parent 200 pixels wide, a right edge of 201 becomes 200.
        view.right = std::min(view.right, parent->ViewBounds.right - parent->ViewBounds.left);
        view.bottom = std::min(view.bottom, parent->ViewBounds.bottom - parent->ViewBounds.top);
    } else if (box.IsPage()) {
        // A page's view position is the page arrangement's; only its size follows the layout.
        view = TRect{box.ViewBounds.left, box.ViewBounds.top, box.ViewBounds.left + view.Width(),
                     box.ViewBounds.top + view.Height()};
    }
    box.ViewBounds = view;
    box.ViewInsets = ToPixels(doc, box.Insets);
    if (box.ClassIndex == bcTable) {
        auto& table = static_cast<TTableBox&>(box);
        table.ViewCellBounds = ToPixels(doc, table.CellBounds);
    }
    if (box.ClassIndex == bcCell && box.IsRealCell()) UpdateCellBorderPixels(doc, static_cast<TCellBox&>(box));
    for (int i = 0; i < box.ChildCount(); ++i) UpdateTree(*box.Child(i), &box);
    // The handles need the page-relative position of the table, which the loop above does not change.
    if (box.ClassIndex == bcTable) UpdateTableHandles(static_cast<TTableBox&>(box));
}

}  // namespace

// Adds a box of no height at the bottom of the stack, as wide as this one and of the same Kind;
// the caller gives it its height.
TBox* TBox::AddStackedChild(uint8_t classIndex, uint32_t flags) {
    TBox* child = NewBox(classIndex, this);
    child->Flags = flags;
    child->Kind = Kind;
    // Read before Add, while the last child is still the one above the new box.
    const TBox* last = LastChild();
    const int32_t top = last ? last->Bounds.bottom : Insets.top;
    child->Bounds = TRect{0, top, Width(), top};
    child->Insets.left = Insets.left;
    child->Insets.right = Insets.right;
    Add(child);
    return child;
}

void TBox::StackChildren() {
    StackFrom(*this, Insets.top);
}

// Only kinds 0 and 3 are stacked; others keep their place and take no room. With Insets.top 0 and
// kinds 0, 1, 3 of heights 500, 80, 120, kind 0 gets 0 to 500 and kind 3 gets 500 to 620.
void TBox::StackStoryBoxes() {
    int32_t y = Insets.top;
    for (int i = 0; i < ChildCount(); ++i) {
        TBox* child = Child(i);
        if (child->Kind != 0 && child->Kind != 3) continue;
        MoveTo(*child, y);
        y = child->Bounds.bottom;
    }
}

void TBox::CentreChildren() {
    if (ChildCount() == 0) return;
    const int32_t content = LastChild()->Bounds.bottom - FirstChild()->Bounds.top;
    // Half the spare height goes above the content. Height 1000, insets of 100 at top and bottom
    // and content of 400 give a start of 100 + (800 - 400) / 2 = 300.
    StackFrom(*this, Insets.top + (Height() - Insets.bottom - Insets.top - content) / 2);
}

// Shapes move by how far the content moved, so text and its shapes stay together.
void TBox::StackChildrenFromBottom(bool moveShapes) {
    if (ChildCount() == 0) return;
    const int32_t oldTop = FirstChild()->Bounds.top;
    // Works upward from the bottom inset. Height 1000, inset 100 and child heights 300 and 200 put
    // the last child at 700 to 900 and the first at 400 to 700.
    int32_t y = Height() - Insets.bottom;
    for (int i = ChildCount() - 1; i >= 0; --i) {
        TBox* child = Child(i);
        MoveTo(*child, y - child->Height());
        y = child->Bounds.top;
    }
    const int32_t newTop = FirstChild()->Bounds.top;
    if (!moveShapes || newTop == 0 || newTop == oldTop || !Page) return;
    for (int i = 0; i < Page->Shapes.Count(); ++i) {
        auto* shape = static_cast<TShape*>(Page->Shapes[i]);
        const TLine* line = shape->FindAnchorLine();
        // Page->Shapes covers the whole page, so a shape moves only if its anchor line lies in
        // this box or below it. IsDescendantOf leaves out the box itself, hence the separate
        // comparison.
        if (line && line->Box && (line->Box == this || line->Box->IsDescendantOf(this)))
            shape->MoveWithText(newTop - oldTop);
    }
}

// Needs the final heights of the cell and its children. A box without a Cell is stacked from the
// top, and shapes stay where they are even with bottom alignment.
void TCellBox::AlignContent() {
    if (IsEmpty()) return;
    switch (Cell ? Cell->VertAlign : 0) {
        case 1: CentreChildren(); break;
        case 2: StackChildrenFromBottom(false); break;
        default: StackChildren(); break;
    }
}

// Passing Parent lets a subtree be refreshed alone, clipped to its parent as in a walk from the
// page.
void TBox::UpdateViewRects() {
    UpdateTree(*this, Parent);
}
