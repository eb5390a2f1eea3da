// Floating shapes in the flow: the rectangles text must avoid in a line box, and placing the shapes anchored in
// a line onto the page.
//
// Shape rectangles are page twips. Exclusions are relative to the line box's content area (its left and top
// insets), grown by the shapes' wrap distances; a contour-wrapped shape gives its outline rectangles instead of
// its rectangle. Shapes in front of or behind the text (layout 3) are never exclusions.
#include <algorithm>
#include <climits>

#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/shapes/Shape.h"
#include "layout/boxes/Box.h"
#include "layout/flow/Flow.h"
#include "layout/flow/FlowInternal.h"
#include "layout/flow/ShapeBands.h"
#include "layout/flow/ShapeFrame.h"

using namespace flow_internal;

namespace {

// Cells are told apart by the first paragraph of their ranges; a paragraph outside tables shares a
// cell with none.
bool SameCell(TDoc& doc, const TPar& a, const TPar& b) {
    if (a.Format.InTable <= 0 || b.Format.InTable <= 0) return false;
    TDocRangeRec ca{}, cb{};
    doc.GetCellRange(a.Index, ca);
    doc.GetCellRange(b.Index, cb);
    return ca.StartPos.ParIndex == cb.StartPos.ParIndex;
}

// Shapes of the paragraph's cell, or shapes outside tables for a paragraph outside tables.
bool SharesContainer(TDoc& doc, const TShape& shape, const TPar& par) {
    // A shape without an anchor paragraph counts as standing outside tables.
    const TPar* anchor = shape.AnchorPar;
    const bool anchorInTable = anchor && anchor->Format.InTable > 0;
    if (par.Format.InTable > 0) return anchorInTable && SameCell(doc, *anchor, par);
    return !anchorInTable;
}

TRect Offset(const TRect& r, int32_t dx, int32_t dy) {
    return TRect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Gathers the page, section and box measures that CalcPlacement works from, so first placement and
// later queries for a placed shape use the same frame.
void FillFrame(TBox& b, TPage& page, TPar& par, TPlacementFrame& f) {
    TDoc& doc = *b.Doc;
    // The page's own section comes first; the paragraph's is asked for only when the page has
    // none. With neither, the margin fields keep the values the frame came with.
    const TSection* section = page.Section ? page.Section : doc.GetPageSectionOfPar(par.Index);
    f.PageIndex = page.PageIndex;
    f.PageWidth = page.Width();
    f.PageHeight = page.Height();
    if (section) {
        const TPageParamsRec& pp = section->PageParams;
        // Pages with an odd index swap sides: margins of 1800 left and 1440 right become 1440 left
        // and 1800 right on page index 1.
        const bool swap = pp.MirrorMargins && (page.PageIndex & 1);
        f.MarginLeft = swap ? pp.RightMargin : pp.LeftMargin;
        f.MarginRight = swap ? pp.LeftMargin : pp.RightMargin;
        f.MarginTop = pp.TopMargin;
        f.MarginBottom = pp.BottomMargin;
        f.SectionTextWidth = pp.TextWidth;
    }
    f.BodyTop = page.GetBodyTop();
    f.BottomReserve = page.GetBottomReserve();
    f.BoxLeft = b.Bounds.left;
    f.BoxTop = b.Bounds.top;
    f.BoxWidth = b.Width();
    f.InsetLeft = b.Insets.left;
    f.InsetTop = b.Insets.top;
    f.InsetRight = b.Insets.right;
    const TPoint32 offset = b.TwipsPointToAncestor(TPoint32{0, 0}, &page);
    f.OffsetLeft = offset.x;
    f.OffsetTop = offset.y;
    f.HeaderFooterBox = b.Kind == stHeadersFooters;
    f.NewCellAncestor = b.HasNewCellAncestor();
    f.WebWrapWidth = NormalViewTextWidth(doc);
    if (par.GetLineCount() > 0) {
        const TLine* line0 = par.GetLine(0);
        // Line tops count only within their own box, so a paragraph whose first line lies in
        // another box leaves this field alone.
        if (line0->Box == &b) f.FirstLineTop = line0->Top;
    }
}

// Pushes r back inside 0..limit on one axis, by no more than the overhang on the other side allows.
void PushInside(int32_t& lo, int32_t& hi, int64_t limit) {
    if (hi > limit) {
        const int64_t room = std::max<int64_t>(0, lo);
        const int32_t d = static_cast<int32_t>(std::min<int64_t>(hi - limit, room));
        lo -= d;
        hi -= d;
    }
    // The first step never takes lo below zero, so this serves only extents that began there:
    // -200..300 within 1000 becomes 0..500.
    if (lo < 0) {
        const int64_t room = std::max<int64_t>(0, limit - hi);
        const int32_t d = static_cast<int32_t>(std::min<int64_t>(-static_cast<int64_t>(lo), room));
        lo += d;
        hi += d;
    }
}

}  // namespace

namespace flow_internal {

void CollectShapeExclusions(TBox& b, TPar& par, TExclusionScope& exclusions, int32_t& lowestBottom) {
    TPage* page = b.Page;
    TDoc& doc = *b.Doc;
    // Stays at this value when no wrapping shape shares the cell, and for paragraphs outside
    // tables, so callers must not take it for a position.
    lowestBottom = INT32_MIN;
    if (!page) return;
    // Stacking comes before the origin is read, because that origin turns page rectangles into box
    // coordinates.
    if (TBox* body = b.GetBodyBox()) body->StackStoryBoxes();
    const bool inCell = par.Format.InTable > 0;
    const TPoint32 origin = b.TwipsPointToAncestor(TPoint32{0, 0}, page);
    // Height is left open because the box grows as lines are added; shapes beside or wholly above
    // the box are what the test against this area drops.
    const TRect area{0, 0, b.Width(), kUnlimitedHeight};
    for (int i = 0; i < page->Shapes.Count(); ++i) {
        auto* shape = static_cast<TShape*>(page->Shapes[i]);
        if (!SharesContainer(doc, *shape, par)) continue;
        if (shape->GetEffectiveLayout() == lkNoWrap) {
            // A shape that does not wrap text gives no exclusion and does not count towards the
            // lowest bottom; in a cell it is only tied to this box.
            if (inCell) shape->Box = &b;
            continue;
        }
        TRect rect = Offset(shape->Rect, -origin.x, -origin.y);
        TRect wrap = Offset(shape->GetWrapPolygonBounds(), -origin.x, -origin.y);
        // Measured from the box top before the wrap distances are added, and before the overlap
        // test, so a shape standing clear of the box's width counts too.
        if (inCell) lowestBottom = std::max(lowestBottom, rect.bottom);
        shape->AddWrapDistances(rect, b.Width());
        shape->AddWrapDistances(wrap, b.Width());
        if (!RectsMeet(wrap, area)) continue;
        const int32_t layout = shape->GetEffectiveLayout();
        if ((layout == lkTight || layout == lkThrough) && shape->Props->HasWrapPolygon()) {
            const int n = shape->UpdateWrapOutline();
            const TRect* outline = shape->GetWrapOutline();
            // Taken from the shape's own rectangle, since rect has already grown by the wrap
            // distances and would shift the outline.
            const int32_t x0 = shape->Rect.left - origin.x, y0 = shape->Rect.top - origin.y;
            for (int k = 0; k < n; ++k) {
                // Outline coordinates count steps of 8 twips from the shape's corner: a left of 10
                // with x0 at 700 lies at 780.
                TRect r{outline[k].left * 8 + x0, outline[k].top * 8 + y0, outline[k].right * 8 + x0,
                        outline[k].bottom * 8 + y0};
                shape->AddWrapDistances(r, b.Width());
                exclusions.Add(Offset(r, -b.Insets.left, -b.Insets.top));
            }
        } else {
            // Line breaking measures from inside the insets, so with a left inset of 100 an edge
            // at 500 in the box is handed over as 400.
            exclusions.Add(Offset(rect, -b.Insets.left, -b.Insets.top));
        }
    }
}

// Takes the shapes anchored at characters from first up to, but not including, end. The return
// tells whether the page gained a shape, and with it possibly a new exclusion for lines already
// broken.
bool PlaceAnchoredShapes(TBox& b, TPar& par, int32_t first, int32_t end) {
    TPage* page = b.Page;
    if (!page || !par.AnchoredObjects) return false;
    TDoc& doc = *b.Doc;
    bool placedAny = false;
    for (int i = 0; i < par.AnchoredObjects->Count(); ++i) {
        auto* shape = dynamic_cast<TShape*>(static_cast<TObject*>((*par.AnchoredObjects)[i]));
        if (!shape || !shape->Props || shape->Props->LayoutKind == lkInline || shape->IsHorizontalLine()) continue;
        if (shape->Flags & (shfRemoved | shfHidden)) continue;
        if (shape->AnchorPar != &par || shape->AnchorChar < first || shape->AnchorChar >= end) continue;
        // Shapes kept on the page through a restart are met again here; skipping them leaves their
        // place alone and lets a repeated pass report nothing new.
        if (page->Shapes.Contains(shape)) continue;

        shape->Box = nullptr;
        TPlacementFrame frame;
        FillFrame(b, *page, par, frame);
        TRect rect;
        shape->CalcPlacement(shape->Props->FloatRect, frame, *shape->Props, b.FlowY, rect);
        if (doc.ViewMode == vmNormal || doc.ViewMode == vmWeb) {
            // Below every shape it would overlap; each move goes strictly down.
            for (int pass = 0; pass <= page->Shapes.Count(); ++pass) {
                bool moved = false;
                for (int k = 0; k < page->Shapes.Count(); ++k) {
                    const auto* other = static_cast<const TShape*>(page->Shapes[k]);
                    if (!SharesContainer(doc, *other, par) || !RectsMeet(rect, other->Rect)) continue;
                    // Guarantees that the shift below is positive, so the shape never moves up or
                    // stands still.
                    if (other->Rect.bottom <= rect.top) continue;
                    // The top lands on the other's bottom with the height kept: 100..300 against
                    // 200..400 becomes 400..600. That may run into a shape already checked, hence
                    // the further passes.
                    rect = Offset(rect, 0, other->Rect.bottom - rect.top);
                    moved = true;
                }
                if (!moved) break;
            }
        }
        const bool inCell = par.Format.InTable > 0;
        const TBox* cell = b.GetCellBox();
        const int64_t limitX = inCell && cell ? cell->Width() : page->Width();
        // In a cell the vertical limit is the largest 32-bit value, so the bottom is never pushed
        // up there; a top above zero is still pulled down to it.
        const int64_t limitY = inCell || b.HasNewCellAncestor() ? INT64_C(0x7FFFFFFF) : page->Height();
        PushInside(rect.left, rect.right, limitX);
        PushInside(rect.top, rect.bottom, limitY);
        shape->Rect = rect;
        // The rectangle has just changed, so the outline is marked stale and
        // CollectShapeExclusions has it brought up to date before reading it.
        shape->InvalidateWrapOutline();
        page->Shapes.Add(shape);
        placedAny = true;
    }
    return placedAny;
}

}  // namespace flow_internal

// Rebuilds the frame from the line that now holds the anchor. It returns false, with the frame
// untouched, when the anchor has no line, box, paragraph or page.
bool PlacedShapeFrame(TShape& shape, TPlacementFrame& frame) {
    TLine* line = shape.GetAnchorLine();
    TPar* par = shape.AnchorPar;
    if (!line || !line->Box || !par) return false;
    TBox& box = *line->Box;
    // A line can sit directly in the page box, which is then the page itself rather than a box
    // that points to one.
    TPage* page = box.IsPage() ? static_cast<TPage*>(&box) : box.Page;
    if (!page) return false;
    FillFrame(box, *page, *par, frame);
    return true;
}

// Works as PlacedShapeFrame does but starts from a line and its paragraph, so it needs no shape.
bool LineShapeFrame(TLine& line, TPlacementFrame& frame) {
    if (!line.Box || !line.Par) return false;
    TBox& box = *line.Box;
    TPage* page = box.IsPage() ? static_cast<TPage*>(&box) : box.Page;
    if (!page) return false;
    FillFrame(box, *page, *line.Par, frame);
    return true;
}
