// The page painter: a page, or any box of its tree, with its lines, cells and tables, floating shapes and the
// header and footer laid out for the page, into a device context; with a range list only the lines near the
// ranges (partial repaint), whose strips are recorded so that only they are copied to the window.
//
// Every box is painted inside its own rectangle: the device context's clip region and the service bitmap's
// clip rectangle are narrowed to it and put back on every way out. Nothing the painter changes in the document
// for the length of a paint (a header laid out for another page than the one it is edited on) outlives the
// paint, even when painting throws.
#include <windows.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "document/Doc.h"
#include "document/services/DocViewInternal.h"
#include "document/services/DocViewServices.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/tables/CellShading.h"
#include "document/tables/TableRow.h"
#include "document/shapes/Shape.h"
#include "foundation/numbers/PaperSizes.h"
#include "graphics/ColorReduction.h"
#include "graphics/DrawUtils.h"
#include "graphics/ServiceBitmap.h"
#include "layout/boxes/Box.h"
#include "layout/LayoutWindowServices.h"
#include "layout/paint/BoxPaintInternal.h"
#include "layout/view/DocView.h"
#include "layout/paint/LinePaintState.h"
#include "layout/paint/PagePaint.h"
#include "layout/paint/Painting.h"
#include "layout/tables/TableLayout.h"

namespace box_paint {

TPaintTarget MakeTarget(TDoc& doc, HDC dc) {
    const bool printing = doc.Printing != 0;
    TServiceBitmap& service = ServiceBitmap();
    TServiceBitmap* bitmap = !printing && dc == service.DC() && service.Bits() ? &service : nullptr;
    return TPaintTarget{doc, dc, bitmap, printing, doc.PrintPreview != 0, !printing};
}

void Fill(const TPaintTarget& t, const TRect& rect, uint32_t color) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    const auto value = static_cast<TColorValue>(color & 0xFFFFFFu);
    if (t.bitmap)
        t.bitmap->FillRect(rect, value);
    else
        FillRectColor(t.dc, rect, value);
}

void Frame(const TPaintTarget& t, const TRect& r, uint32_t color) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    Fill(t, TRect{r.left, r.top, r.right, r.top + 1}, color);
    Fill(t, TRect{r.left, r.top, r.left + 1, r.bottom}, color);
    Fill(t, TRect{r.right - 1, r.top, r.right, r.bottom}, color);
    Fill(t, TRect{r.left, r.bottom - 1, r.right, r.bottom}, color);
}

void DottedLineH(const TPaintTarget& t, int32_t x1, int32_t x2, int32_t y, uint32_t color, int pattern) {
    const auto value = static_cast<TColorValue>(color & 0xFFFFFFu);
    if (t.bitmap)
        t.bitmap->DrawPatternLineH(x1, x2, y, value, pattern);
    else
        DrawDottedHLine(t.dc, x1, x2, y, value);
}

void DottedLineV(const TPaintTarget& t, int32_t x, int32_t y1, int32_t y2, uint32_t color, int pattern) {
    const auto value = static_cast<TColorValue>(color & 0xFFFFFFu);
    if (t.bitmap)
        t.bitmap->DrawPatternLineV(x, y1, y2, value, pattern);
    else
        DrawDottedVLine(t.dc, y1, y2, x, value);
}

void AddToPartialRegion(TDoc& doc, const TRect& rect) {
    HRGN region = reinterpret_cast<HRGN>(doc.View().Regions.Partial);
    if (!region) return;
    const TServiceBitmap& bitmap = ServiceBitmap();
    TRect r = rect;
    if (!ClipRectTo(r, TRect{0, 0, bitmap.Width(), bitmap.Height()})) return;
    AddRectToRgn(r, region);
}

TRect TwipsToDeviceRect(const TDoc& doc, const TRect& twips, int32_t x, int32_t y) {
    return TRect{x + doc.TwipsToPixelsX(twips.left), y + doc.TwipsToPixelsY(twips.top),
                 x + doc.TwipsToPixelsX(twips.right), y + doc.TwipsToPixelsY(twips.bottom)};
}

}  // namespace box_paint

using namespace box_paint;

namespace {

// "Show/Hide Document Text" while a header or footer is edited in place.
bool BodyHidden(TDoc& doc) {
    return doc.GetStateFlag(sfShowDocTextOff);
}

bool IsHeaderOrFooterBox(const TBox& box) {
    return box.Page && (&box == box.Page->HeaderBox || &box == box.Page->FooterBox);
}

TField* FieldOfHeaderOrFooterBox(const TPage& page, const TBox& box) {
    if (&box == page.HeaderBox) return page.HeaderField;
    if (&box == page.FooterBox) return page.FooterField;
    return nullptr;
}

// The device context's clip region and the service bitmap's clip rectangle while one box is painted.
class TClipScope {
public:
    TClipScope(HDC dc, TServiceBitmap* bitmap) : dc_(dc), bitmap_(bitmap), saved_(CreateRectRgn(0, 0, 0, 0)) {
        hadRegion_ = saved_ && GetClipRgn(dc, saved_) == 1;
        if (bitmap_) bitmapClip_ = bitmap_->ClipRect();
    }
    ~TClipScope() {
        SelectClipRgn(dc_, hadRegion_ ? saved_ : nullptr);
        if (saved_) DeleteObject(saved_);
        if (bitmap_) bitmap_->SetClipRect(bitmapClip_);
    }
    TClipScope(const TClipScope&) = delete;
    TClipScope& operator=(const TClipScope&) = delete;

    void Narrow(const TRect& r) {
        IntersectClipRect(dc_, r.left, r.top, r.right, r.bottom);
        if (!bitmap_) return;
        TRect clip = bitmapClip_;
        if (!ClipRectTo(clip, r)) clip = TRect{r.left, r.top, r.left, r.top};
        bitmap_->SetClipRect(clip);
    }

private:
    HDC dc_;
    TServiceBitmap* bitmap_;
    HRGN saved_;
    bool hadRegion_ = false;
    TRect bitmapClip_;
};

// The layout of a header or footer that is edited in place on another page, while the paint lays it out for
// this page: its paragraphs (content and lines), where the shapes stood and the edited page. Put back when the
// scope ends, however it ends.
class TEditedLayoutSave {
public:
    TEditedLayoutSave() = default;
    ~TEditedLayoutSave() { Restore(); }
    TEditedLayoutSave(const TEditedLayoutSave&) = delete;
    TEditedLayoutSave& operator=(const TEditedLayoutSave&) = delete;

    void Save(TDoc& doc, TField* field) {
        TDocRangeRec range{};
        if (!view_internal::FieldRange(doc, field, range)) return;
        doc_ = &doc;
        editedPage_ = doc.EditedHeaderFooterPage;
        shapes_.reserve(static_cast<size_t>(doc.Shapes.Count()));
        for (int i = 0; i < doc.Shapes.Count(); ++i)
            if (auto* shape = dynamic_cast<TShape*>(static_cast<TObject*>(doc.Shapes[i])))
                shapes_.push_back(TSavedShape{shape, shape->Rect, shape->Box});
        first_ = std::max(range.StartPos.ParIndex, 0);
        const int32_t last = std::min(range.EndPos.ParIndex, doc.GetParCount() - 1);
        pars_.reserve(static_cast<size_t>(std::max(0, last - first_ + 1)));
        for (int32_t p = first_; p <= last; ++p) {
            pars_.push_back(std::make_unique<TParSavedContent>());
            doc.GetPar(p)->SaveContent(*pars_.back());
        }
    }

private:
    struct TSavedShape {
        TShape* shape;
        TRect rect;
        TBox* box;
    };

    void Restore() noexcept {
        if (!doc_) return;
        TDoc& doc = *doc_;
        doc_ = nullptr;
        for (size_t i = 0; i < pars_.size(); ++i) {
            const int32_t p = first_ + static_cast<int32_t>(i);
            if (p < doc.GetParCount()) doc.GetPar(p)->RestoreContent(*pars_[i]);
        }
        for (const TSavedShape& s : shapes_) {
            if (!(s.shape->Rect == s.rect)) {
                s.shape->Rect = s.rect;
                s.shape->InvalidateWrapOutline();
            }
            s.shape->Box = s.box;
        }
        doc.EditedHeaderFooterPage = editedPage_;
        // The paragraphs are back as they were: their marks are indexed again on the next lookup. This runs while
        // unwinding too, so nothing may escape.
        if (!pars_.empty()) {
            try {
                doc.MarkFieldsDirty(first_, first_ + static_cast<int32_t>(pars_.size()) - 1);
            } catch (...) {
            }
        }
    }

    TDoc* doc_ = nullptr;
    int32_t editedPage_ = 0;
    int32_t first_ = 0;
    std::vector<std::unique_ptr<TParSavedContent>> pars_;
    std::vector<TSavedShape> shapes_;
};

// Should laying a header out throw, the page's shapes that TPage::LayoutHeaderFooter set aside and the
// checkpoint it pushed are put back.
class TLayoutUnwind {
public:
    TLayoutUnwind() = default;
    ~TLayoutUnwind() {
        if (!page_) return;
        try {
            while (page_->CheckpointCount() > checkpoints_) page_->DropCheckpoint();
            page_->Shapes.Assign(*shapes_);
        } catch (...) {
            // Nothing more can be done while unwinding; the next pagination rebuilds the page.
        }
    }
    TLayoutUnwind(const TLayoutUnwind&) = delete;
    TLayoutUnwind& operator=(const TLayoutUnwind&) = delete;

    void Arm(TPage& page) {
        shapes_->Assign(page.Shapes);
        checkpoints_ = page.CheckpointCount();
        page_ = &page;
    }
    void Disarm() { page_ = nullptr; }

private:
    TPage* page_ = nullptr;
    TPooledList shapes_;
    int checkpoints_ = 0;
};

// A page's header or footer box laid out again for the page, so that its fields show the page's values
// (TPage::LayoutHeaderFooter, with the page-dependent fields updated); nothing for the header or footer edited
// in place on this same page, whose layout is the editing's.
class THeaderFooterRelayout {
public:
    THeaderFooterRelayout(TPage& page, TBox& box) {
        TDoc& doc = *page.Doc;
        TField* field = FieldOfHeaderOrFooterBox(page, box);
        if (!field || (doc.EditedHeaderFooter == field && doc.EditedHeaderFooterPage == page.PageIndex)) return;
        if (doc.EditedHeaderFooter == field) edited_.Save(doc, field);
        unwind_.Arm(page);
        TStateFlagScope fields(doc, sfDirtyMarkingOff, true);
        page.LayoutHeaderFooter(field);
        unwind_.Disarm();
    }

private:
    // Destroyed in reverse order: the page's lists first, then the edited layout.
    TEditedLayoutSave edited_;
    TLayoutUnwind unwind_;
};

void PaintBox(TBox& box, HDC dc, int32_t x, int32_t y, const TCompoundFragment* ranges, bool relaid);

void PaintChild(TBox& child, HDC dc, int32_t x, int32_t y, const TCompoundFragment* ranges, bool relaid = false) {
    PaintBox(child, dc, x + child.ViewBounds.left, y + child.ViewBounds.top, ranges, relaid);
}

// ---- line boxes

// The range touches the line's characters; an empty range (a caret) touches the line it stands in.
bool LineMeetsRanges(const TLine& line, const TCompoundFragment& ranges) {
    TDocPosRec start{}, end{};
    SetDocPos(line.Par->Index, line.FirstChar, start);
    SetDocPos(line.Par->Index, line.FirstChar + line.CharCount, end);
    for (int i = 0; i < ranges.GetCount(); ++i) {
        const TDocRangeRec& r = *ranges.GetRange(i);
        if (CompareDocPos(r.StartPos, end) < 0 && CompareDocPos(r.EndPos, start) > 0) return true;
        if (CompareDocPos(r.StartPos, r.EndPos) == 0 && CompareDocPos(r.StartPos, start) >= 0 &&
            CompareDocPos(r.StartPos, end) <= 0)
            return true;
    }
    return false;
}

// The first and last entries of the box's lines that belong to the visual line of entry i.
int FirstSegmentIndex(const TBox& box, int i) {
    const TLine* line = box.GetLine(i);
    const TLine* first = line ? line->FirstSegment() : nullptr;
    return first && first->Box == &box ? std::min<int>(first->BoxIndex, i) : i;
}

int LastSegmentIndex(const TBox& box, int i) {
    const TLine* line = box.GetLine(i);
    const TLine* last = line ? line->LastSegment() : nullptr;
    return last && last->Box == &box ? std::max<int>(last->BoxIndex, i) : i;
}

constexpr int kContextVisualLines = 4;  // visual lines repainted before and after a changed one

// Partial repaint: the lines that meet the ranges and four visual lines on either side of each.
void CollectPartialLines(const TBox& box, const TCompoundFragment& ranges, std::vector<uint8_t>& take) {
    const int n = box.LineCount();
    const bool everyLine = box.ChildCount() > 0;
    for (int i = 0; i < n; ++i) {
        const TLine* line = box.GetLine(i);
        if (!line || !line->Par || !(everyLine || LineMeetsRanges(*line, ranges))) continue;
        int first = FirstSegmentIndex(box, i), last = LastSegmentIndex(box, i);
        for (int k = 0; k < kContextVisualLines && first > 0; ++k) first = FirstSegmentIndex(box, first - 1);
        for (int k = 0; k < kContextVisualLines && last < n - 1; ++k) last = LastSegmentIndex(box, last + 1);
        std::fill(take.begin() + first, take.begin() + last + 1, uint8_t{1});
    }
}

void PaintLineBox(TBox& box, HDC dc, int32_t x, int32_t y, const TCompoundFragment* ranges) {
    TDoc& doc = *box.Doc;
    const int32_t textTop = y + box.ViewInsets.top;
    const int n = box.LineCount();
    if (!ranges) {
        for (int i = 0; i < n; ++i)
            if (TLine* line = box.GetLine(i)) line->Paint(dc, x, textTop + doc.TwipsToPixelsY(line->Top));
        for (int i = 0; i < box.ChildCount(); ++i) PaintChild(*box.Child(i), dc, x, y, nullptr);
        return;
    }
    // Each repainted line records a strip from the top of the repainted line above it down to a little below
    // itself, and at least to the bottom of the repainted visual line below: neighbouring strips overlap, so
    // whatever a line draws past its own height is copied too, and no strip reaches a line not repainted.
    std::vector<uint8_t> take(static_cast<size_t>(n), 0);
    CollectPartialLines(box, *ranges, take);
    const int32_t limit = box.ViewBounds.Height() - box.ViewInsets.top;
    const int32_t width = box.ViewBounds.Width();
    for (int i = 0; i < n; ++i) {
        TLine* line = box.GetLine(i);
        if (!take[static_cast<size_t>(i)] || !line) continue;
        const int32_t top = doc.TwipsToPixelsY(line->Top);
        const TLine* previous = i > 0 && take[static_cast<size_t>(i - 1)] ? box.GetLine(i - 1) : nullptr;
        const int32_t stripTop = previous ? std::min(top, doc.TwipsToPixelsY(previous->Top)) : top;
        int32_t stripBottom = std::min(top + line->GetPixelHeight() + 3, limit);
        const int next = LastSegmentIndex(box, i) + 1;
        if (next < n)
            if (const TLine* below = box.GetLine(next)) {
                const int32_t belowTop = doc.TwipsToPixelsY(below->Top);
                // A line that is not repainted stands only blank page in the bitmap: the window keeps its own.
                if (take[static_cast<size_t>(next)])
                    stripBottom = std::max(stripBottom, belowTop + below->GetPixelHeight());
                else
                    stripBottom = std::min(stripBottom, std::max(belowTop, top + line->GetPixelHeight()));
            }
        AddToPartialRegion(doc, TRect{x, textTop + stripTop, x + width, textTop + stripBottom});
        line->Paint(dc, x, textTop + top);
    }
    if (box.ChildCount() == 0) return;
    // Child boxes (drop caps) are repainted whole.
    TPooledFragment whole;
    doc.GetWholeRange(*whole->GetRange(0));
    for (int i = 0; i < box.ChildCount(); ++i) PaintChild(*box.Child(i), dc, x, y, whole.get());
}

// ---- cells and tables

// In a header or footer a cell shows as selected only while that header or footer is edited here.
bool CellSelectionShown(TDoc& doc, const TBox& cell) {
    const TPage* page = cell.Page;
    if (!page) return true;
    const TBox* owner = page->HeaderBox && cell.IsDescendantOf(page->HeaderBox)   ? page->HeaderBox
                        : page->FooterBox && cell.IsDescendantOf(page->FooterBox) ? page->FooterBox
                                                                                  : nullptr;
    if (!owner) return true;
    if (!doc.EditedHeaderFooter || FieldOfHeaderOrFooterBox(*page, *owner) != doc.EditedHeaderFooter) return false;
    TDocRangeRec edited{};
    doc.GetEditedHeaderFooterRange(edited);
    const auto& range = static_cast<const TCellBox&>(cell).CellRange;
    return CompareDocPos(range.StartPos, edited.StartPos) >= 0 && CompareDocPos(range.EndPos, edited.EndPos) <= 0;
}

void PaintCellBackground(const TPaintTarget& t, TBox& cell, const TRect& rect) {
    TDoc& doc = t.doc;
    if (t.onScreen && cell.ClassIndex == bcCell && CellSelectionShown(doc, cell)) {
        for (int pass = hpSelection; pass < kHighlightPasses; ++pass) {
            if (!HighlightPassShown(doc, pass)) continue;
            THighlightPassScope scope(doc, pass);
            if (cell.IsCellSelected()) AddSelectionRect(doc, rect);
        }
    }
    const uint32_t shading = cell.GetCellShading();
    if (shading != kAutoColor) Fill(t, rect, shading);
}

// A continuation of a table with heading rows shows the heading cells of the table's first part at its top.
// They are painted from there, where they stay: the box trees are not changed.
void CollectTableCells(TDoc& doc, TTableBox& table, std::vector<TBox*>& cells) {
    if (!table.Is(bfTableStart) && table.HeadingRows > 0)
        if (TTableBox* start = FindContinuedTableBox(doc, table.FirstPar, &table, true))
            for (int i = 0; i < start->ChildCount(); ++i) {
                TBox* child = start->Child(i);
                if (child->ClassIndex != bcCell || !child->IsRealCell()) continue;
                const TTableRow* row = static_cast<TCellBox*>(child)->Row;
                if (row && row->Ordinal < table.HeadingRows) cells.push_back(child);
            }
    for (int i = 0; i < table.ChildCount(); ++i) cells.push_back(table.Child(i));
}

// ---- pages

void PaintPageChildren(const TPaintTarget& t, TPage& page, const std::vector<TPageShape>& shapes, int32_t x, int32_t y,
                       const TCompoundFragment* ranges) {
    const bool partial = ranges != nullptr;
    {
        // The header and footer stay laid out for this page until their shapes are painted too.
        std::optional<THeaderFooterRelayout> header, footer;
        if (!partial && page.HeaderBox) header.emplace(page, *page.HeaderBox);
        if (!partial && page.FooterBox) footer.emplace(page, *page.FooterBox);
        PaintFloatingShapes(t, page, shapes, true, true, x, y, partial);
        for (int i = 0; i < page.ChildCount(); ++i)
            if (IsHeaderOrFooterBox(*page.Child(i))) PaintChild(*page.Child(i), t.dc, x, y, ranges, true);
        PaintFloatingShapes(t, page, shapes, true, false, x, y, partial);
    }
    PaintFloatingShapes(t, page, shapes, false, true, x, y, partial);
    for (int i = 0; i < page.ChildCount(); ++i)
        if (!IsHeaderOrFooterBox(*page.Child(i))) PaintChild(*page.Child(i), t.dc, x, y, ranges);
    PaintFloatingShapes(t, page, shapes, false, false, x, y, partial);
}

// Print preview shows only what the default printer can print.
void ShrinkToPrintableArea(TDoc& doc, TPage& page, TRect& clip) {
    const TSection* section = page.Section ? page.Section->GetPageSection() : nullptr;
    if (!section) return;
    tagRECT margins{};
    GetPrinterMinMargins(GetPaperSizeId(section->PageParams.PageWidth, section->PageParams.PageHeight), margins);
    doc.TwipsRectToPixels(margins);
    clip.left += margins.left;
    clip.top += margins.top;
    clip.right -= margins.right;
    clip.bottom -= margins.bottom;
}

bool IsNoteBoxWithSeparator(const TDoc& doc, const TBox& box) {
    const bool shown =
        (box.Kind == stFootnotes && (doc.NoteSeparators & 1)) || (box.Kind == stEndnotes && (doc.NoteSeparators & 2));
    return shown && box.Parent && box.Parent->Is(bfColumn) && box.Bounds.top > box.Parent->Insets.top;
}

void PaintBox(TBox& box, HDC dc, int32_t x, int32_t y, const TCompoundFragment* ranges, bool relaid) {
    if (box.Is(bfCoveredCell)) return;
    TDoc& doc = *box.Doc;
    const TRect rect{x, y, x + box.ViewBounds.Width(), y + box.ViewBounds.Height()};
    const TPaintTarget t = MakeTarget(doc, dc);
    if (t.onScreen) {
        if (HRGN invalid = reinterpret_cast<HRGN>(doc.View().Regions.Invalid)) {
            const RECT r{rect.left, rect.top, rect.right, rect.bottom};
            if (!RectInRegion(invalid, &r)) return;
        }
        if (doc.EditedHeaderFooter && box.Parent && box.Parent->IsPage() && !IsHeaderOrFooterBox(box) &&
            BodyHidden(doc))
            return;
    }

    TClipScope clip(dc, t.bitmap);
    TRect clipRect = rect;
    TPage* page = box.IsPage() ? static_cast<TPage*>(&box) : nullptr;
    std::vector<TPageShape> shapes;
    if (page) {
        CollectPageShapes(*page, shapes);
        if (t.onScreen && MarkSelectedAnchors(doc, shapes, ranges != nullptr) && ranges) {
            ranges = nullptr;
            AddToPartialRegion(doc, rect);
        }
        if (t.preview)
            ShrinkToPrintableArea(doc, *page, clipRect);
        else if (t.onScreen && doc.ViewMode == vmPageLayout && !page->IsEmpty())
            PaintMarginColor(t, *page, x, y);
    }
    clip.Narrow(clipRect);

    {
        std::optional<THeaderFooterRelayout> relayout;
        if (!ranges && !relaid && IsHeaderOrFooterBox(box)) relayout.emplace(*box.Page, box);
        if (box.Is(bfLines)) {
            PaintLineBox(box, dc, x, y, ranges);
        } else if (page) {
            PaintPageChildren(t, *page, shapes, x, y, ranges);
        } else if (box.ClassIndex == bcTable) {
            auto& table = static_cast<TTableBox&>(box);
            std::vector<TBox*> cells;
            CollectTableCells(doc, table, cells);
            for (TBox* cell : cells) PaintChild(*cell, dc, x, y, ranges);
            PaintTableBorders(t, table, cells, x, y);
        } else {
            if (box.Is(bfCell)) PaintCellBackground(t, box, rect);
            for (int i = 0; i < box.ChildCount(); ++i) PaintChild(*box.Child(i), dc, x, y, ranges);
        }
    }

    if (IsNoteBoxWithSeparator(doc, box)) PaintNoteSeparator(t, box, x, y);
    if (box.Is(bfColumnSet) && box.RuleHeight > 0) PaintColumnRules(t, box, x, y);
    if (page && t.onScreen) {
        if (doc.ViewMode == vmPageLayout && !t.preview && !page->IsEmpty()) {
            PaintTextBoundaries(t, *page, x, y);
            if (doc.EditedHeaderFooter) PaintHeaderFooterCaptions(t, *page, x, y);
        }
        PaintTableHandles(t, *page, x, y);
        PaintShapeSelectionFrames(t, *page, shapes, x, y, ranges != nullptr);
        PaintAnchorMark(t, *page, x, y);
    }
}

}  // namespace

void TBox::Paint(HDC__* dc, int32_t x, int32_t y, const TCompoundFragment* ranges) {
    if (!Doc || !dc) return;
    PaintBox(*this, dc, x, y, ranges, false);
}

uint32_t TBox::GetCellShading() const {
    const TBox* box = GetCellBox();
    if (!box || box->ClassIndex != bcCell || box->Is(bfRowEnd)) return kAutoColor;
    const auto& cell = static_cast<const TCellBox&>(*box);
    if (!cell.Cell) return kAutoColor;
    const uint32_t shading = CellShadingColor(*cell.Cell, cell.Row);
    if (shading == kAutoColor) return kAutoColor;
    const uint32_t color = shading & 0xFFFFFFu;
    if (Doc && Doc->IsParInInactiveLayer(cell.CellRange.StartPos.ParIndex))
        return static_cast<uint32_t>(LightenColor(static_cast<TColorValue>(color)));
    return color;
}
