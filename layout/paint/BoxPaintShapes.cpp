// The page painter's floating shapes, the selection frames and anchor mark of selected shapes, and the handles
// and size-drag feedback of the current table.
//
// A page paint draws its shapes from a list of its own (TPageShape): the page's shapes with the rectangles
// pagination recorded for the page, and the shapes of a table's heading rows repeated on the page, moved with
// the table. Neither the page's shape list nor the shapes' rectangles change for it.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "document/colors/ColorManager.h"
#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "document/shapes/Shape.h"
#include "foundation/runtime/Memory.h"
#include "graphics/DrawUtils.h"
#include "graphics/ServiceBitmap.h"
#include "layout/boxes/Box.h"
#include "layout/paint/BoxPaintInternal.h"
#include "layout/view/DocView.h"
#include "layout/paint/LinePaintState.h"
#include "layout/paint/PagePaint.h"
#include "layout/paint/Painting.h"
#include "layout/tables/TableLayout.h"

namespace {

constexpr int32_t kPosRelParagraph = 2, kPosRelLine = 3;  // vertical references that move with the text
constexpr uint32_t kHandleColor = 0x0000FF;               // red: the current table's handles

int gShapeSelectionMargin = 8;
int gShapeFrameWidth = 6;

// The rectangle pagination recorded for the page's shape i. The list was sorted when it was recorded, and
// hiding white space later drops the headers' shapes from its front, so the records line up from the end.
box_paint::TPageShape Recorded(const TPage& page, int i, TShape& shape) {
    const int records = page.ShapeRects ? page.ShapeRects->Length() / static_cast<int32_t>(sizeof(TRect)) : 0;
    const int k = i + records - page.Shapes.Count();
    if (!page.ShapeRects || k < 0 || k >= records || records < page.Shapes.Count())
        return box_paint::TPageShape{&shape, false, TRect{}};
    return box_paint::TPageShape{&shape, true, reinterpret_cast<const TRect*>(page.ShapeRects->Data())[k]};
}

TShape* ShapeAt(const TList& list, int i) {
    auto* shape = dynamic_cast<TShape*>(static_cast<TObject*>(list[i]));
    return shape && !(shape->Flags & (shfRemoved | shfHidden)) ? shape : nullptr;
}

bool Holds(const std::vector<box_paint::TPageShape>& shapes, const TShape* shape) {
    return std::any_of(shapes.begin(), shapes.end(), [shape](const auto& s) { return s.shape == shape; });
}

// The shapes anchored in the repeated heading rows of each continued table on the page, from the table's first
// page, moved by the distance between the two parts when they are placed relative to the text.
void AddHeadingRowShapes(TDoc& doc, const TBox& box, TPage& page, std::vector<box_paint::TPageShape>& shapes) {
    for (int c = 0; c < box.ChildCount(); ++c) {
        const TBox* child = box.Child(c);
        if (child->ClassIndex == bcTable && !child->Is(bfTableStart) &&
            static_cast<const TTableBox*>(child)->HeadingRows > 0) {
            const auto& table = *static_cast<const TTableBox*>(child);
            const TTableBox* start = FindContinuedTableBox(doc, table.FirstPar, &table, true);
            TPage* first = start ? start->Page : nullptr;
            if (!first || first == &page) continue;
            const TPoint32 here = table.TwipsPointToAncestor(TPoint32{0, 0}, &page);
            const TPoint32 there = start->TwipsPointToAncestor(TPoint32{0, 0}, first);
            for (int i = 0; i < first->Shapes.Count(); ++i) {
                TShape* shape = ShapeAt(first->Shapes, i);
                const int32_t anchor = shape && shape->AnchorPar ? shape->AnchorPar->Index : -1;
                if (anchor < table.FirstPar || anchor > table.HeadingLastPar || Holds(shapes, shape)) continue;
                TRect r = Recorded(*first, i, *shape).PageRect();
                const int32_t rel = shape->Props->GetProp(spPosRelV);
                if (rel == kPosRelParagraph || rel == kPosRelLine) {
                    const int32_t dx = here.x - there.x, dy = here.y - there.y;
                    r = TRect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
                }
                shapes.push_back(box_paint::TPageShape{shape, true, r});
            }
            continue;
        }
        if (!child->Is(bfLines)) AddHeadingRowShapes(doc, *child, page, shapes);
    }
}

void PaintShape(TShape& shape, HDC dc, const TRect& target, uint8_t flags) {
    if (const auto paint = Answers<TPagePaintServices>().paintShape)
        paint(shape, dc, target, kAutoColor, flags);
    else
        shape.PaintPicture(dc, target, kAutoColor, flags);
}

HRGN ShapeFrameRegion(TDoc& doc) {
    TDocView::TPaintRegions& regions = doc.View().Regions;
    // Made on demand while a paint runs (the selection region exists only then); the window painter frees it.
    if (!regions.ShapeFrame && regions.Selection)
        regions.ShapeFrame = reinterpret_cast<HRGN__*>(CreateRectRgn(0, 0, 0, 0));
    return reinterpret_cast<HRGN>(regions.ShapeFrame);
}

// The four strips along the inside of the frame band join the shape-frame region, clipped to the page.
void AddFrameStrips(TDoc& doc, const TRect& band, const TRect& page) {
    HRGN region = ShapeFrameRegion(doc);
    if (!region) return;
    const int w = ShapeFrameWidth();
    const TRect strips[4] = {
        {band.left, band.top, band.right, band.top + w},
        {band.left, band.bottom - w, band.right, band.bottom},
        {band.left, band.top, band.left + w, band.bottom},
        {band.right - w, band.top, band.right, band.bottom},
    };
    for (TRect strip : strips)
        if (ClipRectTo(strip, page)) AddRectToRgn(strip, region);
}

TRect PageDeviceRect(const TPage& page, int32_t x, int32_t y) {
    return TRect{x, y, x + page.ViewBounds.Width(), y + page.ViewBounds.Height()};
}

TRect Inflated(const TRect& r, int32_t d) {
    return TRect{r.left - d, r.top - d, r.right + d, r.bottom + d};
}

// The box is in the page's tree (compared by address only: a dragged box may have gone since).
bool TreeHolds(const TBox& box, const TBox* wanted) {
    for (int i = 0; i < box.ChildCount(); ++i)
        if (box.Child(i) == wanted || TreeHolds(*box.Child(i), wanted)) return true;
    return false;
}

// The device context's clip region and the service bitmap's clip rectangle lifted for a scope.
class TUnclippedScope {
public:
    explicit TUnclippedScope(const box_paint::TPaintTarget& t)
        : dc_(t.dc), bitmap_(t.bitmap), saved_(CreateRectRgn(0, 0, 0, 0)) {
        hadRegion_ = saved_ && GetClipRgn(dc_, saved_) == 1;
        SelectClipRgn(dc_, nullptr);
        if (bitmap_) {
            clip_ = bitmap_->ClipRect();
            bitmap_->ResetClip();
        }
    }
    ~TUnclippedScope() {
        SelectClipRgn(dc_, hadRegion_ ? saved_ : nullptr);
        if (saved_) DeleteObject(saved_);
        if (bitmap_) bitmap_->SetClipRect(clip_);
    }
    TUnclippedScope(const TUnclippedScope&) = delete;
    TUnclippedScope& operator=(const TUnclippedScope&) = delete;

private:
    HDC dc_;
    TServiceBitmap* bitmap_;
    HRGN saved_;
    bool hadRegion_ = false;
    TRect clip_;
};

// Two 2-pixel strokes with a 2-pixel gap of the page colour between them, across (horizontal) or down.
void MarkerBand(const box_paint::TPaintTarget& t, int32_t from, int32_t to, int32_t at, bool horizontal, uint32_t mark,
                uint32_t page) {
    if (to <= from) return;
    for (int k = 0; k < 3; ++k) {
        const uint32_t color = k == 1 ? page : mark;
        const int32_t a = at + 2 * k, b = a + 2;
        box_paint::Fill(t, horizontal ? TRect{from, a, to, b} : TRect{a, from, b, to}, color);
    }
}

// A column drag shows the row's cells as bands along the middle of the feedback, measured from its right edge.
void PaintColumnBands(const box_paint::TPaintTarget& t, const TDocView::TTableDragState& drag, uint32_t mark,
                      uint32_t page) {
    TDoc& doc = t.doc;
    if (drag.RowPar < 0 || drag.RowPar >= doc.GetParCount()) return;
    TDocRangeRec row{};
    doc.GetRowRange(drag.RowPar, row);
    struct TSpan {
        int32_t left, right;
    };
    std::vector<TSpan> cells;
    for (int32_t p = row.StartPos.ParIndex; p < row.EndPos.ParIndex && cells.size() < kMaxTableCells;) {
        int32_t left = 0, right = 0;
        doc.GetCellXRange(p, left, right);
        if (left == kCellXNone) break;
        cells.push_back(TSpan{left, right});
        TDocRangeRec cell{};
        doc.GetCellRange(p, cell);
        if (cell.EndPos.ParIndex < p) break;
        p = cell.EndPos.ParIndex + 1;
    }
    if (cells.empty()) return;
    const TRect& r = drag.Feedback;
    const int32_t rowRight = doc.TwipsToPixelsX(cells.back().right);
    const int32_t middle = (r.top + r.bottom) / 2 - 3;
    for (const TSpan& cell : cells) {
        const int32_t right = r.right - (rowRight - doc.TwipsToPixelsX(cell.right)) + drag.XOffset;
        const int32_t left = right - (doc.TwipsToPixelsX(cell.right) - doc.TwipsToPixelsX(cell.left));
        MarkerBand(t, std::max(left + 2, r.left + 2), std::min(right - 2, r.right - 2), middle, true, mark, page);
    }
}

// A row drag shows the rows as bands down the feedback's left edge, beside the first cell of each row.
void PaintRowBands(const box_paint::TPaintTarget& t, int32_t y, const TBox& table, const TRect& r, uint32_t mark,
                   uint32_t background) {
    const TPoint32 origin = table.PointToPage(TPoint32{0, 0});
    for (int i = 0; i < table.ChildCount(); ++i) {
        const TBox* cell = table.Child(i);
        if (cell->ClassIndex != bcCell || !cell->IsRealCell() || static_cast<const TCellBox*>(cell)->CellIndex != 0)
            continue;
        const int32_t top = y + origin.y + cell->ViewBounds.top, bottom = y + origin.y + cell->ViewBounds.bottom;
        MarkerBand(t, std::max(top + 2, r.top + 2), std::min(bottom - 2, r.bottom - 2), r.left + 2, false, mark,
                   background);
    }
}

void PaintTableDragFeedback(const box_paint::TPaintTarget& t, int32_t y, uint32_t mark) {
    TDoc& doc = t.doc;
    const TDocView::TTableDragState& drag = doc.View().TableDrag;
    const uint32_t background = ColorManager().CurrentPalette().Color(sePageBackground);
    TUnclippedScope unclipped(t);
    const TRect& r = drag.Feedback;
    box_paint::Fill(t, r, background);
    box_paint::Frame(t, r, mark);
    box_paint::Frame(t, Inflated(r, -1), mark);
    box_paint::Fill(t, TRect{r.left + 3, r.top + 6, r.left + 11, r.top + 8}, mark);  // the plus sign
    box_paint::Fill(t, TRect{r.left + 6, r.top + 3, r.left + 8, r.top + 11}, mark);
    if (drag.Kind == 1)
        PaintColumnBands(t, drag, mark, background);
    else
        PaintRowBands(t, y, *drag.Table, r, mark, background);
}

}  // namespace

namespace box_paint {

TRect TPageShape::PageRect() const {
    return recorded ? recordedRect : shape->Rect;
}

void CollectPageShapes(TPage& page, std::vector<TPageShape>& shapes) {
    shapes.clear();
    for (int i = 0; i < page.Shapes.Count(); ++i)
        if (TShape* shape = ShapeAt(page.Shapes, i)) shapes.push_back(Recorded(page, i, *shape));
    if ((page.Flags & bfHeadingRows) && page.Doc) AddHeadingRowShapes(*page.Doc, page, page, shapes);
    std::stable_sort(shapes.begin(), shapes.end(), [](const TPageShape& a, const TPageShape& b) {
        const bool aTop = a.shape->Layer == kHeaderFooterLayer, bTop = b.shape->Layer == kHeaderFooterLayer;
        if (aTop != bTop) return aTop;
        return a.shape->Props->ZOrder < b.shape->Props->ZOrder;
    });
}

bool MarkSelectedAnchors(TDoc& doc, const std::vector<TPageShape>& shapes, bool partial) {
    bool whole = false;
    for (const TPageShape& s : shapes) {
        TShape& shape = *s.shape;
        const bool selected = shape.AnchorPar && doc.IsParInSelection(shape.AnchorPar->Index);
        if (partial && (selected || (shape.Flags & shfFrameDrawn) || shape.Props->LayoutKind == lkNoWrap ||
                        shape.WrapsToContour()))
            whole = true;
        if (selected)
            shape.Flags |= shfAnchorSelected;
        else
            shape.Flags &= static_cast<uint8_t>(~shfAnchorSelected);
    }
    return whole;
}

void PaintFloatingShapes(const TPaintTarget& t, const TPage& page, const std::vector<TPageShape>& shapes,
                         bool headerFooterLayer, bool behindText, int32_t x, int32_t y, bool partial) {
    TDoc& doc = t.doc;
    for (const TPageShape& s : shapes) {
        TShape& shape = *s.shape;
        if ((shape.Layer == kHeaderFooterLayer) != headerFooterLayer || shape.WrapsToContour() != behindText) continue;
        const TRect r = TwipsToDeviceRect(doc, s.PageRect(), x, y);
        const bool dimmed = shape.AnchorPar && doc.IsParInInactiveLayer(shape.AnchorPar->Index);
        PaintShape(shape, t.dc, r, dimmed ? 2 : 0);
        if (!t.onScreen) continue;
        if (!partial && (shape.Flags & shfAnchorSelected)) {
            const TRect band = Inflated(r, ShapeSelectionMargin());
            AddFrameStrips(doc, band, PageDeviceRect(page, x, y));
            AddSelectionRect(doc, band);
            shape.Flags |= shfFrameDrawn;
        } else {
            if (partial) AddToPartialRegion(doc, r);
            shape.Flags &= static_cast<uint8_t>(~shfFrameDrawn);
        }
    }
}

void PaintShapeSelectionFrames(const TPaintTarget& t, TPage& page, const std::vector<TPageShape>& shapes, int32_t x,
                               int32_t y, bool partial) {
    TDoc& doc = t.doc;
    if (doc.SelectedShapes.Count() == 0) return;
    if (doc.EditedHeaderFooter && doc.EditedHeaderFooterPage != page.PageIndex) return;
    TColorPalette& palette = ColorManager().CurrentPalette();
    const uint32_t selection = palette.Color(seSelection), background = palette.Color(sePageBackground);
    for (int i = 0; i < doc.SelectedShapes.Count(); ++i) {
        const auto found = std::find_if(shapes.begin(), shapes.end(), [&](const TPageShape& s) {
            return static_cast<TObject*>(s.shape) == static_cast<TObject*>(doc.SelectedShapes[i]);
        });
        if (found == shapes.end()) continue;
        const TRect r = TwipsToDeviceRect(doc, found->PageRect(), x, y);
        Frame(t, Inflated(r, 1), selection);
        TRect handles[kSizingHandleCount];
        const uint32_t shown = found->shape->GetSizingHandles(r, handles);
        for (int h = 0; h < kSizingHandleCount; ++h) {
            if (!(shown & (1u << h))) continue;
            Frame(t, handles[h], selection);
            Frame(t, Inflated(handles[h], -1), selection);
            Fill(t, Inflated(handles[h], -2), background);
            if (partial) AddToPartialRegion(doc, handles[h]);
        }
    }
}

// An anchor drawn by inverting disjoint blocks: with a = width / 7 and b = a / 2, a ring at the top, a shank
// down the middle, a crown near the bottom and arms stepping up from its ends.
void PaintAnchorMark(const TPaintTarget& t, TPage& page, int32_t x, int32_t y) {
    TDoc& doc = t.doc;
    if (doc.SelectedShapes.Count() == 0 || !page.CalcAnchorMarkRect()) return;
    const TDocView::TAnchorMarkRect& m = doc.View().AnchorMark;
    const int32_t left = m.left - page.ViewBounds.left + x, top = m.top - page.ViewBounds.top + y;
    const int32_t width = m.right - m.left, bottom = top + (m.bottom - m.top);
    const int32_t a = std::max(1, width / 7), b = std::max(1, a / 2);
    const int32_t cx = left + width / 2 - b;
    const TRect blocks[] = {
        {cx, top, cx + a, top + b},          // ring: top bar
        {cx - b, top + b, cx, top + 3 * b},  // ring: sides
        {cx + a, top + b, cx + a + b, top + 3 * b},
        {cx, top + 3 * b, cx + a, bottom - 3 * b},             // shank
        {cx - b, bottom - 3 * b, cx + a + b, bottom - 2 * b},  // crown
        {cx - 2 * b, bottom - 4 * b, cx - b, bottom - 3 * b},  // arms
        {cx - 3 * b, bottom - 5 * b, cx - 2 * b, bottom - 4 * b},
        {cx + a + b, bottom - 4 * b, cx + a + 2 * b, bottom - 3 * b},
        {cx + a + 2 * b, bottom - 5 * b, cx + a + 3 * b, bottom - 4 * b},
    };
    GdiFlush();
    for (const TRect& block : blocks) {
        if (block.right <= block.left || block.bottom <= block.top) continue;
        const RECT r{block.left, block.top, block.right, block.bottom};
        InvertRect(t.dc, &r);
    }
}

void PaintTableHandles(const TPaintTarget& t, TPage& page, int32_t x, int32_t y) {
    TDoc& doc = t.doc;
    TDocView& view = doc.View();
    const uint32_t mark = ColorManager().AdjustToBackground(kHandleColor);
    if (view.TableDrag.Table) {
        if (TreeHolds(page, view.TableDrag.Table)) PaintTableDragFeedback(t, y, mark);
        return;
    }
    const TBox* current = view.CurrentTableBox;
    if (!current || current->ClassIndex != bcTable || current->Page != &page) return;
    const auto& table = static_cast<const TTableBox&>(*current);
    const TPoint32 origin = table.PointToPage(TPoint32{0, 0});
    const int32_t ox = x + origin.x, oy = y + origin.y;
    const TRect& move = table.MoveHandle;
    if (move.right > move.left && move.bottom > move.top && doc.ViewMode == vmPageLayout) {
        const TRect r{ox + move.left, oy + move.top, ox + move.right, oy + move.bottom};
        Frame(t, r, mark);
        // A double-headed arrow: a line 4 pixels shorter than the handle, ticks one pixel inside its ends.
        const int32_t middle = (r.top + r.bottom) / 2, from = r.left + 2, to = r.right - 2;
        Fill(t, TRect{from, middle, to, middle + 1}, mark);
        Fill(t, TRect{from + 1, middle - 1, from + 2, middle + 2}, mark);
        Fill(t, TRect{to - 2, middle - 1, to - 1, middle + 2}, mark);
    }
    const TRect& size = table.SizeHandle;
    if (size.right > size.left && size.bottom > size.top)
        Frame(t, TRect{ox + size.left, oy + size.top, ox + size.right, oy + size.bottom}, mark);
}

}  // namespace box_paint

int ShapeSelectionMargin() {
    return gShapeSelectionMargin;
}

void SetShapeSelectionMargin(int pixels) {
    gShapeSelectionMargin = std::max(0, pixels);
}

int ShapeFrameWidth() {
    return gShapeFrameWidth;
}

void SetShapeFrameWidth(int pixels) {
    gShapeFrameWidth = std::max(1, pixels);
}
