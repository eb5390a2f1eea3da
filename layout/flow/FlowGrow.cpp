// Growing a box inside its ancestors, and where a box stands on its page (top of the page, bottom of the body).
//
// A box grows only as far as every ancestor can make room: a column or story box (cells included) needs the sum
// of its children's heights, a table box the bottom of its lowest cell, other boxes their child's height; the
// page itself never grows. Forced growth takes whatever room is left and succeeds when any was left.
#include <algorithm>

#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "document/shapes/Shape.h"
#include "layout/boxes/Box.h"
#include "layout/flow/ShapeBands.h"

namespace {

int32_t SumOfChildHeights(const TBox& box) {
    int64_t sum = 0;
    for (int i = 0; i < box.ChildCount(); ++i) sum += box.Child(i)->Height();
    return static_cast<int32_t>(std::min<int64_t>(sum, kUnlimitedHeight));
}

bool AnchoredOutsideTables(const TShape& shape) {
    return !shape.AnchorPar || shape.AnchorPar->Format.InTable <= 0;
}

// Shapes that text does not flow around push a table down below them; returns how far.
int32_t PushTableBelowShapes(TBox& table, int32_t delta) {
    const TPage* page = table.Page;
    if (!page || page->Shapes.Count() == 0) return 0;
    TRect cells{};
    if (!table.GetRealCellBounds(cells)) return 0;
    const TPoint32 origin = table.TwipsPointToAncestor(TPoint32{0, 0}, page);
    TRect r{cells.left + origin.x, cells.top + origin.y, cells.right + origin.x, cells.bottom + origin.y + delta};
    const int32_t startTop = r.top;
    // Each move goes strictly down, so the shapes are passed at most once each.
    for (int pass = 0; pass <= page->Shapes.Count(); ++pass) {
        bool moved = false;
        for (int i = 0; i < page->Shapes.Count(); ++i) {
            const auto* shape = static_cast<const TShape*>(page->Shapes[i]);
            if (!AnchoredOutsideTables(*shape) || shape->GetEffectiveLayout() == lkNoWrap) continue;
            if (!RectsMeet(r, shape->Rect) || shape->Rect.bottom <= r.top) continue;
            const int32_t h = r.bottom - r.top;
            r.top = shape->Rect.bottom;
            r.bottom = r.top + h;
            moved = true;
            break;
        }
        if (!moved) break;
    }
    return r.top - startTop;
}

}  // namespace

bool TBox::GrowChild(TBox* child, int32_t delta, int32_t& granted, bool force) {
    granted = 0;
    if (!child) return false;
    if (child->Is(bfTable) && child->Page && child->Page->Shapes.Count() > 0) {
        const int32_t moved = PushTableBelowShapes(*child, delta);
        delta += moved;
        child->Insets.top += moved;
    }
    if (delta <= 0) return true;
    const int64_t wanted = static_cast<int64_t>(child->Height()) + delta;
    if (child->MaxHeight < wanted) {
        if (!force) return false;
        granted = child->MaxHeight - child->Height();
        if (granted < 1) {
            granted = 0;
            return false;
        }
    } else {
        granted = delta;
    }

    int64_t needed;
    if (Is(bfTable)) {
        needed = child->Bounds.bottom;
        if (child->ClassIndex == bcCell && child->IsRealCell()) {
            const auto* cell = static_cast<const TCellBox*>(child);
            if (cell->Cell) needed += cell->Cell->EffectiveBottomBorder / 2;
        }
    } else if (Is(bfColumn | bfStory) || !Parent) {
        needed = SumOfChildHeights(*this);
    } else {
        needed = child->Height();
    }
    needed += static_cast<int64_t>(granted) + Insets.top + Insets.bottom;
    int64_t extra = needed - Height();
    // What the content itself needs of the growth; a row height asks for more, or (exact) for other room.
    int64_t contentExtra = extra;
    if (ClassIndex == bcCell && IsRealCell()) {
        const auto* cell = static_cast<const TCellBox*>(this);
        const int32_t rowHeight = cell->Row ? cell->Row->Height : 0;
        if (rowHeight > 0 && Height() == 0) extra = std::max<int64_t>(extra, rowHeight);
        if (rowHeight < 0) {
            extra = Height() == 0 ? -static_cast<int64_t>(rowHeight) : 0;
            contentExtra = 0;  // an exact height clips its content
        }
    }
    if (extra > 0) {
        int32_t parentGranted = 0;
        const int32_t ask = static_cast<int32_t>(std::min<int64_t>(extra, kUnlimitedHeight));
        const bool ok = Parent && Parent->GrowChild(this, ask, parentGranted, force);
        if (!ok) {
            if (!force) {
                granted = 0;
                return false;
            }
            parentGranted = 0;
        }
        // Forced, a row height taller than the room left is cut where the ancestors end (a row at the top of a
        // page that no page can hold); the child loses only what its content lacks, and gets nothing when the
        // cell got no room at all.
        int64_t shortfall = extra - parentGranted;
        if (force && parentGranted > 0) shortfall = std::clamp<int64_t>(contentExtra - parentGranted, 0, shortfall);
        granted -= static_cast<int32_t>(std::min<int64_t>(shortfall, granted));
    }
    if (granted <= 0) {
        granted = 0;
        return false;
    }
    child->Bounds.bottom += granted;
    return force || granted == delta;
}

bool TBox::IsAtPageTop() const {
    if (!IsEmpty()) return false;
    const TBox* body = GetBodyBox();
    if (!body) return true;
    const TBox* columnSet = body->Parent;
    if (columnSet && columnSet->Parent) {
        const TBox* page = columnSet->Parent;
        for (int i = 0; i < page->ChildCount() && page->Child(i) != columnSet; ++i)
            if (page->Child(i)->Is(bfColumnSet)) return false;
    }
    for (const TBox* b = this; b && b != body && b->Parent; b = b->Parent) {
        const TBox* parent = b->Parent;
        if (b->IsRealCell()) {
            for (int i = 0; i < parent->ChildCount(); ++i) {
                const TBox* sibling = parent->Child(i);
                if (sibling != b && sibling->IsRealCell() && sibling->Bounds.top < b->Bounds.top) return false;
            }
        } else if (parent->FirstChild() != b) {
            return false;
        }
    }
    return true;
}

bool TBox::IsAtPageBottom() const {
    const TBox* story = Parent;
    if (!story || !story->Is(bfStory) || story->LastChild() != this) return false;
    const TBox* column = story->Parent;
    if (!column || !column->Is(bfColumn) || column->LastChild() != story) return false;
    const TBox* columnSet = column->Parent;
    const TBox* page = columnSet ? columnSet->Parent : nullptr;
    if (!page || page->ChildCount() == 0) return false;
    const TBox* last = page->LastChild();
    if (last == columnSet) return true;
    return last->Is(bfFooter) && page->ChildCount() >= 2 && page->Child(page->ChildCount() - 2) == columnSet;
}
