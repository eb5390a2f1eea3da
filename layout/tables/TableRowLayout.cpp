// One row of a table box: its cell boxes left to right, covered cells under vertical merges, the row-end box,
// the cells' insets and their content, laid out by the flow.
//
// A covered cell reuses the box of the cell above it when that box is in this table box (the merge grows down
// with the row); when that box is on an earlier page a new box continues it. A cell that was cut at the end of
// the previous part continues after its last placed line. A row that is cut does not fit when it may not split
// (or outside page layout), unless it must go here to make progress: the first row of a box at the page top.
#include <algorithm>

#include "document/Doc.h"
#include "document/paragraphs/Line.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableRow.h"
#include "document/shapes/Shape.h"
#include "foundation/numbers/IntMath.h"
#include "foundation/numbers/Units.h"
#include "layout/boxes/Box.h"
#include "layout/flow/Flow.h"
#include "layout/caret/Snapping.h"
#include "layout/tables/TableLayout.h"
#include "layout/tables/TableLayoutInternal.h"

namespace table_layout {

namespace {

bool AnyMergedCell(const TTableRow& row) {
    return std::any_of(row.Cells.begin(), row.Cells.end(), [](const TTableCell& c) { return c.Merged || c.MergeFirst; });
}

const TTableCell* CoveredCellAt(const TTableRow& row, int32_t rightX) {
    for (const TTableCell& c : row.Cells)
        if (IsCoveredCell(c) && TwipsNearlyEqual(c.RightX, rightX)) return &c;
    return nullptr;
}

// The first character of the line that holds a shape's anchor; 0 while its paragraph has no lines.
int32_t AnchorLineStart(const TShape& shape) {
    if (!shape.AnchorPar || !(shape.AnchorPar->Flags & pfLaidOut)) return 0;
    const TLine* line = shape.FindAnchorLine();
    return line ? line->FirstChar : 0;
}

// The last line of a cell placed before: the last line of its box in the part before, or, when that box stayed
// empty (the cell was finished on an earlier page while its row went on), the last placed line of its paragraphs.
// Laying such a cell out from its start again would take its lines away from the page that shows them.
const TLine* LastPlacedLine(const TCellBox& box) {
    if (const TLine* line = box.GetLastLine(kAnyStory)) return line;
    const TDoc* doc = box.Doc;
    if (!doc) return nullptr;
    for (int32_t p = box.CellRange.EndPos.ParIndex; p >= box.CellRange.StartPos.ParIndex; --p) {
        if (p < 0 || p >= doc->GetParCount()) continue;
        const TPar* par = doc->GetPar(p);
        if (!(par->Flags & pfLaidOut)) continue;
        for (int i = par->GetLineCount() - 1; i >= 0; --i)
            if (par->GetLine(i)->Box) return par->GetLine(i);
    }
    return nullptr;
}

// Where a cell's layout goes on after the last line placed in the part before.
void StartAfterLine(const TLine& line, TDocRangeRec& range) {
    const TPar& par = *line.Par;
    if (line.FirstChar + line.CharCount >= par.GetCharCount())
        SetDocPos(par.Index + 1, 0, range.StartPos);
    else
        SetDocPos(par.Index, line.FirstChar + line.CharCount, range.StartPos);
}

}  // namespace

bool TTableLayout::LayOutRow(bool& incomplete) {
    incomplete = false;
    rowEnd_ = nullptr;
    part_->Clear();
    MakeCellBoxes();
    MakeRowEndBox();
    for (int i = 0; i < part_->Count(); ++i)
        if (newInRow_[i]) SetCellInsets(*CellAt(*part_, i));

    if (!LayOutCells()) return false;
    const TTableRow& row = RowAt(*rows_, rowIndex_);
    incomplete = !AreCellsComplete(*part_, true, true);
    if (incomplete && (row.CannotSplit || !pageLayout_) && !(rowCount_ == 0 && atPageTop_) && !AnyMergedCell(row))
        return false;
    if (rowEnd_) LayOutRowEnd();
    return true;
}

void TTableLayout::MakeCellBoxes() {
    TTableRow& row = RowAt(*rows_, rowIndex_);
    const int32_t rowEndPar = RowEndPar(rowIndex_);
    const int32_t prevOrdinal = GetMaxRowOrdinal(*prevPart_);

    // The top of a later row: the bottom of the row above, leaving out merges that go on past it.
    int32_t laterTop = 0;
    if (rowCount_ > 0) {
        bool found = false;
        for (int i = prevPart_->Count() - 1; i >= 0 && !found; --i) {
            const TCellBox& b = *CellAt(*prevPart_, i);
            if (!MergeReachesBeyond(b, prevOrdinal)) {
                laterTop = b.Bounds.bottom;
                found = true;
            }
        }
        for (int i = 0; i < prevPart_->Count() && !found; ++i)
            laterTop = std::max(laterTop, CellAt(*prevPart_, i)->Bounds.bottom);
    } else if (!table_->Is(bfTableStart) && !headingsDropped_) {
        // The first row of a continuation: below the heading rows repeated here.
        const TTableBox* start = FindContinuedTableBox(doc_, table_->FirstPar, table_, true);
        if (start && start->HeadingHeight > 0) {
            table_->HeadingRows = start->HeadingRows;
            table_->HeadingHeight = start->HeadingHeight;
            table_->HeadingLastPar = start->HeadingLastPar;
        }
    }

    int32_t par = continuing_ ? row.Range.StartPos.ParIndex : RowFirstPar(rowIndex_);
    int32_t left = table_->Insets.left + row.LeftOffset;
    const int cells = std::min(row.GetCellCount(), kMaxTableCells);
    for (int k = 0; k < cells && par < rowEndPar; ++k) {
        TTableCell& cell = row.Cells[static_cast<size_t>(k)];
        TDocRangeRec cellRange{};
        doc_.GetCellRange(par, cellRange);
        if (cellRange.EndPos.ParIndex >= rowEndPar)  // a cell without its end mark stops at the row end
            SetDocPos(rowEndPar - 1, doc_.GetPar(rowEndPar - 1)->GetCharCount(), cellRange.EndPos);

        TCellBox* found = IsCoveredCell(cell) ? FindInPart(*prevPart_, cell.RightX) : nullptr;
        if (found) doc_.GetPar(cellRange.StartPos.ParIndex)->MergeStartPar = found->CellRange.StartPos.ParIndex;
        const int slot = part_->Count();
        TCellBox* b = found;
        if (found && found->Parent == table_) {
            LayOutCoveredCell(cellRange.StartPos.ParIndex, k);
            newInRow_[slot] = 0;
        } else {
            b = NewCellBox(k, cellRange, found);
            if (found) LayOutCoveredCell(cellRange.StartPos.ParIndex, k);
            newInRow_[slot] = 1;
            b->Bounds.left = left;
            b->Bounds.right = std::max(left, table_->Insets.left + cell.RightX);
            int32_t top = laterTop;
            if (rowCount_ == 0) {
                if (table_->HeadingHeight > 0 && !table_->Is(bfTableStart))
                    top = table_->HeadingHeight;
                else if (pageLayout_ || table_->Is(bfTableStart))
                    top = cell.EffectiveTopBorder / 2;
                else
                    top = 0;
            }
            b->Bounds.top = b->Bounds.bottom = top;
            table_->Add(b);
        }
        continuesMerge_[slot] = found ? 1 : 0;
        part_->Add(b);
        left = b->Bounds.right;
        par = cellRange.EndPos.ParIndex + 1;
    }
}

TCellBox* TTableLayout::NewCellBox(int cellIndex, const TDocRangeRec& cellRange, TCellBox* continued) {
    TTableRow& row = RowAt(*rows_, rowIndex_);
    auto* b = static_cast<TCellBox*>(NewBox(bcCell, table_));
    b->Flags = bfStory | bfCell | (rowCount_ == 0 ? uint32_t{bfFirstRowPart} : 0u);
    b->Kind = table_->Kind;
    if (continued) {
        b->CellIndex = continued->CellIndex;
        b->CellRange = continued->CellRange;
        b->Cell = continued->Cell;
        b->MergeRows = continued->MergeRows;
        b->Row = continued->Row;
        b->RowRange = continued->RowRange;
        return b;
    }
    TTableCell& cell = row.Cells[static_cast<size_t>(cellIndex)];
    b->CellIndex = cellIndex;
    b->CellRange = cellRange;
    b->Cell = &cell;
    b->Row = &row;
    b->RowRange = row.Range;
    b->MergeRows = 0;
    if (cell.Merged || cell.MergeFirst) {
        b->MergeRows = row.Ordinal;
        if (cell.MergeFirst)
            for (int r = rowIndex_ + 1; r < rows_->Count() && CoveredCellAt(RowAt(*rows_, r), cell.RightX); ++r)
                ++b->MergeRows;
    }
    return b;
}

void TTableLayout::MakeRowEndBox() {
    TTableRow& row = RowAt(*rows_, rowIndex_);
    const int32_t rowEndPar = RowEndPar(rowIndex_);
    if (doc_.GetPar(rowEndPar)->IsPlaced()) return;
    auto* b = static_cast<TCellBox*>(NewBox(bcCell, table_));
    b->Flags = bfStory | bfCell | bfRowEnd;
    b->Kind = table_->Kind;
    b->CellIndex = -1;
    SetDocRange(rowEndPar, 0, rowEndPar, 1, b->CellRange);
    b->Row = &row;
    b->RowRange = row.Range;

    const int n = part_->Count();
    const int32_t x = n > 0 ? CellAt(*part_, n - 1)->Bounds.right : table_->Insets.left + row.LeftOffset;
    b->Bounds.left = b->Bounds.right = x;
    b->Insets.left = (row.Cells.empty() ? 0 : row.Cells.back().EffectiveRightBorder / 2) + kRowEndGap;

    int32_t top = 0;
    bool found = false;
    for (int i = n - 1; i >= 0 && !found; --i) {
        if (continuesMerge_[i]) continue;
        top = CellAt(*part_, i)->Bounds.top;
        found = true;
    }
    for (int i = 0; i < n && !found; ++i) top = i == 0 ? CellAt(*part_, 0)->Bounds.top : std::max(top, CellAt(*part_, i)->Bounds.top);
    // A row made only of continuing merges starts where the row above did: its mark goes under that row's.
    for (int i = 0; i < table_->ChildCount(); ++i) {
        const TBox* other = table_->Child(i);
        if (other->Is(bfRowEnd) && other->Bounds.top == top) top = other->Bounds.bottom;
    }
    b->Bounds.top = b->Bounds.bottom = top;
    table_->Add(b);
    rowEnd_ = b;
}

// The row's default insets, each replaced by the cell's own where it has one, then room for the borders: half
// the shared width above and below, at least half the own width at the sides.
void TTableLayout::SetCellInsets(TCellBox& box) const {
    if (!box.Cell || !box.Row) return;
    const TTableCell& cell = *box.Cell;
    int32_t in[4];
    for (int s = 0; s < 4; ++s) in[s] = cell.Insets[s] != kUndefinedCellValue ? cell.Insets[s] : box.Row->DefaultInsets[s];
    box.Insets.left = std::max(in[0], cell.Borders[0].ResolvedTwips / 2);
    box.Insets.top = in[1] + cell.EffectiveTopBorder / 2;
    box.Insets.right = std::max(in[2], cell.Borders[2].ResolvedTwips / 2);
    box.Insets.bottom = in[3] + cell.EffectiveBottomBorder / 2;
}

bool TTableLayout::LayOutCells() {
    for (int i = 0; i < part_->Count(); ++i) {
        if (!newInRow_[i]) continue;
        TCellBox& b = *CellAt(*part_, i);
        if (!b.IsEmpty()) continue;
        TDocRangeRec range = b.CellRange;
        const TCellBox* before = SameCellInPrevious(b);
        const TLine* last = before ? LastPlacedLine(*before) : nullptr;
        if (last && last->Par)
            StartAfterLine(*last, range);
        else
            b.Flags |= bfNewCell;
        if (CompareDocPos(range.StartPos, range.EndPos) >= 0) continue;  // all of the cell is placed already
        if (!LimitRangeByDeferredShapes(range)) return false;
        const uint8_t flow = b.LayoutRange(range);
        if (flow & frRestart) {
            restart_ = true;
            return false;
        }
        if (flow & frNothing) return false;
    }
    return true;
}

// Shapes that did not fit on the page push its end before their anchor line: a cell stops before that line, and
// a row whose cell would start at or after it does not fit.
bool TTableLayout::LimitRangeByDeferredShapes(TDocRangeRec& range) const {
    const TList* deferred = page_ ? page_->DeferredShapes : nullptr;
    if (!deferred) return true;
    for (int i = 0; i < deferred->Count(); ++i) {
        const auto* shape = static_cast<const TShape*>((*deferred)[i]);
        if (!shape || !shape->AnchorPar) continue;
        const int32_t p = shape->AnchorPar->Index;
        if (p < range.StartPos.ParIndex || p > range.EndPos.ParIndex) continue;
        const int32_t lineStart = AnchorLineStart(*shape);
        if (p == range.StartPos.ParIndex && lineStart <= range.StartPos.CharIndex) return false;
        TDocPosRec end{};
        if (lineStart > 0)
            SetDocPos(p, lineStart, end);
        else
            SetDocPos(p - 1, doc_.GetPar(p - 1)->GetCharCount(), end);
        if (CompareDocPos(end, range.EndPos) < 0) range.EndPos = end;
    }
    return true;
}

// The row-end mark sits right of the last cell, no taller than the row; the box is as wide as the mark needs.
void TTableLayout::LayOutRowEnd() {
    TCellBox& b = *rowEnd_;
    const int n = part_->Count();
    int last = n - 1;
    while (last > 0 && continuesMerge_[last]) --last;
    b.MaxHeight = last >= 0 ? std::max(0, CellAt(*part_, last)->Height()) : 0;

    const int32_t p = b.CellRange.StartPos.ParIndex;
    TPar* par = doc_.GetPar(p);
    TDocRangeRec range{};
    SetDocRange(p, 0, p, par->GetCharCount(), range);
    {
        TStateFlagScope hidden(doc_, sfHiddenCellLayout, true);
        b.LayoutRange(range);
    }
    int32_t markTwips = 0;
    if ((par->Flags & pfLaidOut) && par->GetLineCount() > 0) {
        const TLine* line = par->GetLine(0);
        if (line->Positions && line->CharCount > 0) {
            const int32_t units = line->X(1) - line->X(0);
            markTwips = DocUnitsToPixelsAtSetZoom(PixelsToTwips(units), &doc_);
        }
    }
    const int32_t width = PercentOf(std::max(0, markTwips), kRowEndWidthPercent) + b.Insets.left + b.Insets.right;
    b.Bounds.right = b.Bounds.left + width;
    for (int i = 0; i < b.ChildCount(); ++i)
        if (b.Child(i)->Is(bfLines)) b.Child(i)->Bounds.right = b.Child(i)->Bounds.left + width;
}

// The paragraphs of a covered cell go into a box of no height so that every paragraph has its lines placed.
void TTableLayout::LayOutCoveredCell(int32_t parIndex, int cellIndex) {
    if (doc_.GetPar(parIndex)->IsPlaced()) return;
    TTableRow& row = RowAt(*rows_, rowIndex_);
    TTableCell& cell = row.Cells[static_cast<size_t>(cellIndex)];
    auto* b = static_cast<TCellBox*>(NewBox(bcCell, table_));
    b->Flags = bfStory | bfCell | bfCoveredCell;
    b->Kind = table_->Kind;
    b->CellIndex = cellIndex;
    doc_.GetCellRange(parIndex, b->CellRange);
    b->Cell = &cell;
    b->Row = &row;
    b->RowRange = row.Range;
    b->MaxHeight = 0;
    const int32_t left = cellIndex == 0 ? row.LeftOffset : row.Cells[static_cast<size_t>(cellIndex - 1)].RightX;
    b->Bounds.left = table_->Insets.left + left;
    b->Bounds.right = std::max(b->Bounds.left, table_->Insets.left + cell.RightX);
    table_->Add(b);
    TDocRangeRec range = b->CellRange;
    TStateFlagScope hidden(doc_, sfHiddenCellLayout, true);
    b->LayoutRange(range);
}

TCellBox* TTableLayout::FindInPart(const TList& part, int32_t rightX) const {
    for (int i = 0; i < part.Count(); ++i) {
        TCellBox* b = CellAt(part, i);
        if (b->Cell && TwipsNearlyEqual(b->Cell->RightX, rightX)) return b;
    }
    return nullptr;
}

TCellBox* TTableLayout::SameCellInPrevious(const TCellBox& box) const {
    for (int i = 0; i < prevPart_->Count(); ++i) {
        TCellBox* b = CellAt(*prevPart_, i);
        if (b != &box && b->CellRange.StartPos.ParIndex == box.CellRange.StartPos.ParIndex &&
            b->CellRange.EndPos.ParIndex == box.CellRange.EndPos.ParIndex)
            return b;
    }
    return nullptr;
}

}  // namespace table_layout
