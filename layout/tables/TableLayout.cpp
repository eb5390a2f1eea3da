// The table branch of the flow: a table laid out row by row into a new table box.
//
// The rows loop. A table box either begins the table (the first row, heading rows counted, borders resolved for
// the box's width) or continues it from the table's part on an earlier page or column, whose last row is the
// first "previous row part". After each row the part just laid out is the previous one. A previous part whose
// cells are complete (merges reaching further excepted) is equalised and followed by the next row whose row end
// is not yet placed; an incomplete part is continued with the same row. Each row is tried under mark 2 and
// taken back whole when it does not fit; the table box under mark 1 goes when no row fits. Every turn takes a
// later row than the last, so the loop ends after at most one turn per row.
#include "layout/tables/TableLayout.h"

#include <algorithm>
#include <cstdlib>

#include "document/Doc.h"
#include "document/paragraphs/Par.h"
#include "document/sections/Section.h"
#include "document/tables/TableRow.h"
#include "layout/boxes/Box.h"
#include "layout/flow/Flow.h"
#include "layout/tables/TableLayoutInternal.h"

namespace {

TTableRow& RowOf(const TList& rows, int i) {
    return *static_cast<TTableRow*>(rows[i]);
}

}  // namespace

void InstallTableLayout() {
    TFlowServices services = Answers<TFlowServices>();
    services.layoutTable = LayoutTable;
    Install<TFlowServices>(services);
}

bool LayoutTable(TRangeLayout& layout) {
    if (!layout.box || !layout.box->Doc || !layout.box->RootPage()) {
        layout.result |= frNothing;
        return false;
    }
    table_layout::TTableLayout table(layout);
    return table.Run();
}

namespace table_layout {

bool IsMergedCell(const TCellBox& box) {
    return box.Cell && (box.Cell->Merged || box.Cell->MergeFirst);
}

bool MergeReachesBeyond(const TCellBox& box, int32_t ordinal) {
    return IsMergedCell(box) && box.MergeRows > ordinal;
}

TTableLayout::TTableLayout(TRangeLayout& layout)
    : layout_(layout), doc_(*layout.box->Doc), box_(*layout.box), page_(layout.box->RootPage()) {}

bool TTableLayout::Run() {
    TDocRangeRec& range = *layout_.range;
    entryStart_ = range.StartPos;
    pageLayout_ = doc_.ViewMode == vmPageLayout;
    layout_.marks->Push(mtTable, layout_.result);

    doc_.GetTableRange(range.StartPos.ParIndex, tableRange_);
    for (int32_t p = tableRange_.StartPos.ParIndex; p <= tableRange_.EndPos.ParIndex; ++p) {
        if (!doc_.IsRowEndPar(p)) continue;
        if (TTableRow* row = doc_.GetTableRow(p)) {
            rows_->Add(row);
            rowEnds_->AddInt(p);
        }
    }
    atPageTop_ = box_.IsAtPageTop();
    AddTableBox();
    if (rows_->Count() == 0) return LayOutLooseTable();

    TTableBox* previous = nullptr;
    if (box_.Kind != stHeadersFooters && doc_.GetPar(table_->FirstPar)->IsPlaced())
        previous = FindContinuedTableBox(doc_, table_->FirstPar, table_, false);
    if (previous) CollectContinuedCells(*previous, *prevPart_);
    if (prevPart_->Count() > 0) {
        if (!TakeRowAfterPart()) return SkipPlacedTable();
    } else {
        StartTable();
    }

    bool rowFailed = false, incomplete = false;
    for (int turn = 0;; ++turn) {
        TTableRow& row = RowOf(*rows_, rowIndex_);
        const int32_t rowEnd = RowEndPar(rowIndex_);
        if (!continuing_ || row.Range.EndPos.ParIndex != rowEnd) doc_.GetRowRange(RowFirstPar(rowIndex_), row.Range);
        layout_.marks->Push(mtRow, layout_.result);
        if (!LayOutRow(incomplete)) {
            if (restart_) {
                layout_.marks->Drop(mtRow);
            } else {
                layout_.result = layout_.marks->RestoreTo(mtRow, layout_.result);
                if (DropHeadingsForFirstRow()) continue;
            }
            rowFailed = true;
            break;
        }
        layout_.marks->Drop(mtRow);
        ++rowCount_;
        if (incomplete) break;
        SetDocPos(rowEnd + 1, 0, range.StartPos);
        if (CompareDocPos(range.StartPos, range.EndPos) > 0) range.StartPos = range.EndPos;
        if (rowIndex_ == rows_->Count() - 1 || rowEnd >= range.EndPos.ParIndex) break;
        if (layout_.marks->Has(mtKeepChain) && layout_.chainLastPar < rowEnd + 1) layout_.marks->Drop(mtKeepChain);
        // A row stands in the box now. A keep chain that starts at a later row saves the result with its mark, and
        // taken back after the table it must not say that nothing was placed: the page was then restored empty
        // and every page after met the same rows again.
        layout_.result = static_cast<uint8_t>((layout_.result & ~(frNothing | frAll)) | frPart);
        prevPart_->Assign(*part_);
        const int last = rowIndex_;
        if (turn >= rows_->Count() || !TakeRowAfterPart() || rowIndex_ <= last) {
            rowIndex_ = last;  // no later row to take: the table stops after the row laid out
            break;
        }
    }
    return Finish(rowFailed, incomplete);
}

void TTableLayout::AddTableBox() {
    table_ = static_cast<TTableBox*>(box_.AddStackedChild(bcTable, bfTable));
    table_->FirstPar = tableRange_.StartPos.ParIndex;
}

// The table begins in this box: its width is resolved for the box (page layout) or the section's text (normal
// and web view, where the box is as wide as the window).
void TTableLayout::StartTable() {
    table_->Flags |= bfTableStart;
    StartChain(table_->FirstPar);
    int32_t width = table_->Width() - table_->Insets.left - table_->Insets.right;
    if (!pageLayout_) {
        const TSection* section = doc_.GetPageSectionOfPar(table_->FirstPar);
        width = section ? section->PageParams.TextWidth : NormalViewTextWidth(doc_);
    }
    ResolveBorders(width);
    int headings = 0;
    while (headings < rows_->Count() && RowOf(*rows_, headings).HeadingRow) ++headings;
    table_->HeadingRows = headings;
    table_->HeadingLastPar = headings > 0 ? RowEndPar(headings - 1) : 0;
    rowIndex_ = 0;
    continuing_ = false;
    RowOf(*rows_, 0).Ordinal = 0;
}

bool TTableLayout::TakeRowAfterPart() {
    ResolveBorders(RowOf(*rows_, 0).DistributedWidth);
    const int32_t n = GetMaxRowOrdinal(*prevPart_);
    const TCellBox* last = nullptr;
    for (int i = 0; i < prevPart_->Count() && !last; ++i)
        if (CellAt(*prevPart_, i)->Row && CellAt(*prevPart_, i)->Row->Ordinal == n) last = CellAt(*prevPart_, i);
    const int at = last ? rows_->IndexOf(last->Row) : -1;
    if (at < 0) return false;  // the part's row has left the table

    if (!AreCellsComplete(*prevPart_, true, true)) {
        rowIndex_ = at;
        continuing_ = true;
        return true;
    }
    int next = at + 1;
    int32_t ordinal = n + 1;
    for (; next < rows_->Count(); ++next, ++ordinal) {
        RowOf(*rows_, next).Ordinal = ordinal;
        if (!doc_.GetPar(RowEndPar(next))->IsPlaced()) break;
    }
    if (next >= rows_->Count()) return false;
    if (CellAt(*prevPart_, 0)->Parent == table_) EqualizePartWithRowHeight(n);
    rowIndex_ = next;
    continuing_ = false;
    StartChain(RowFirstPar(next));
    return true;
}

// The previous row in this box: its cells (merges reaching further excepted) end together, at least the row's
// height below its top. A cell of the row that holds content but ends above that height was cut at the page
// bottom (the row opened a page that cannot hold its height); the row stays cut there.
void TTableLayout::EqualizePartWithRowHeight(int32_t ordinal) {
    const TList& part = *prevPart_;
    int64_t bottom = INT32_MIN;
    for (int i = 0; i < part.Count(); ++i) {
        const TCellBox& b = *CellAt(part, i);
        if (b.Row && b.Row->Ordinal == ordinal && bottom == INT32_MIN)
            bottom = int64_t{b.Bounds.top} + std::llabs(int64_t{b.Row->Height});
    }
    for (int i = 0; i < part.Count(); ++i) {
        const TCellBox& b = *CellAt(part, i);
        if (b.Parent == table_ && b.Row && b.Row->Ordinal == ordinal && !IsMergedCell(b) && b.Height() > 0 &&
            b.Bounds.bottom < bottom)
            bottom = INT32_MIN;
    }
    for (int i = 0; i < part.Count(); ++i)
        if (!MergeReachesBeyond(*CellAt(part, i), ordinal)) bottom = std::max<int64_t>(bottom, CellAt(part, i)->Bounds.bottom);
    const auto b32 = static_cast<int32_t>(std::clamp<int64_t>(bottom, INT32_MIN, INT32_MAX));
    for (int i = 0; i < part.Count(); ++i) {
        TCellBox& b = *CellAt(part, i);
        if (MergeReachesBeyond(b, ordinal)) continue;
        b.Bounds.bottom = b32;
        b.AlignContent();
    }
    if (table_->Is(bfTableStart) && table_->HeadingRows > 0 && ordinal + 1 == table_->HeadingRows)
        table_->HeadingHeight = b32;
}

// Heading rows as tall as the page leave no room below them for any row: the first row at the top of a
// continuation is tried once more without their space, or no page would ever take it.
bool TTableLayout::DropHeadingsForFirstRow() {
    if (headingsDropped_ || rowCount_ > 0 || !atPageTop_ || table_->Is(bfTableStart) || table_->HeadingHeight <= 0)
        return false;
    headingsDropped_ = true;
    table_->HeadingRows = table_->HeadingHeight = table_->HeadingLastPar = 0;
    return true;
}

int32_t TTableLayout::RowFirstPar(int index) const {
    return index == 0 ? tableRange_.StartPos.ParIndex : RowEndPar(index - 1) + 1;
}

// Once per call: the rows, their neighbours and widths do not change while the table is laid out, and asking
// again at every row would cost a pass over all rows per row.
void TTableLayout::ResolveBorders(int32_t width) {
    if (bordersResolved_) return;
    bordersResolved_ = true;
    ResolveTableBorders(doc_, *rows_, width);
}

void TTableLayout::StartChain(int32_t parIndex) {
    StartKeepChain(layout_, parIndex, table_->Is(bfTableStart));
}

// Where the range starts again when a keep-with-next chain or the table leaves the box. A chain may have begun
// before the table (a heading above it): the range goes back to wherever the chain began, or the paragraphs
// between that and the table would be skipped.
void TTableLayout::RewindRange(bool chain) {
    layout_.range->StartPos = chain ? layout_.chainStart : entryStart_;
}

// After the last row: the last row equalised, the table box moved below shapes, the outcome.
bool TTableLayout::Finish(bool rowFailed, bool lastIncomplete) {
    TLayoutMarks& marks = *layout_.marks;
    TDocRangeRec& range = *layout_.range;
    uint8_t& result = layout_.result;
    const TList& lastRow = rowFailed ? *prevPart_ : *part_;
    if (lastRow.Count() > 0) EqualizeRow(*table_, lastRow, rowCount_);
    if (const int32_t dy = table_->Insets.top; dy != 0) {
        for (int i = 0; i < table_->ChildCount(); ++i) {
            table_->Child(i)->Bounds.top += dy;
            table_->Child(i)->Bounds.bottom += dy;
        }
    }

    if (table_->ChildCount() == 0) return LeaveEmpty();

    bool goOn = false;
    const bool ended = !rowFailed && !lastIncomplete && rowIndex_ == rows_->Count() - 1;
    if (ended) {
        table_->Flags |= bfTableEnd;
        PositionTable(*table_, *rows_);
        goOn = MoveRangePastTable();
        if (marks.Has(mtKeepChain) && layout_.chainLastPar < range.StartPos.ParIndex) marks.Drop(mtKeepChain);
    } else {
        result = static_cast<uint8_t>((result & ~(frNothing | frAll)) | frPart);
        PositionTable(*table_, *rows_);
        if (rowFailed) {
            if (marks.Has(mtKeepChain)) {
                if (layout_.chainAtPageTop || restart_) {
                    marks.Drop(mtKeepChain);
                } else {
                    // The chain leaves the box; when it began inside this table the table box may be left empty,
                    // and otherwise keeps the rows placed before the chain, which the result must count: as
                    // nothing placed, they went too and the next page met the same rows again.
                    result = marks.RestoreTo(mtKeepChain, result);
                    RewindRange(true);
                    if (marks.Has(mtTable)) {
                        if (table_->ChildCount() == 0)
                            result = marks.RestoreTo(mtTable, result);
                        else
                            result = static_cast<uint8_t>((result & ~(frNothing | frAll)) | frPart);
                    }
                    if (!(result & frPart)) result |= frNothing;
                }
            }
        } else if (marks.Has(mtKeepChain) && layout_.chainLastPar < RowFirstPar(rowIndex_)) {
            marks.Drop(mtKeepChain);
        }
        if (!rowFailed && lastIncomplete) {
            // The row goes on in the next box: the range starts again at it.
            SetDocPos(RowFirstPar(rowIndex_), 0, range.StartPos);
            if (CompareDocPos(range.StartPos, entryStart_) < 0) range.StartPos = entryStart_;
        }
    }
    if (restart_) result = static_cast<uint8_t>((result | frRestart) & ~frNothing);
    marks.Drop(mtTable);
    return goOn;
}

// Nothing of the table fits: the table box goes, and the keep-with-next chain with it unless it began at the
// page top.
bool TTableLayout::LeaveEmpty() {
    TLayoutMarks& marks = *layout_.marks;
    uint8_t& result = layout_.result;
    result = marks.RestoreTo(mtTable, result);
    RewindRange(false);
    if (marks.Has(mtKeepChain)) {
        if (layout_.chainAtPageTop) {
            marks.Drop(mtKeepChain);
        } else {
            result = marks.RestoreTo(mtKeepChain, result);
            RewindRange(true);
        }
    }
    if (!(result & frPart)) result |= frNothing;
    return false;
}

// The range continues after the table: 0x04 when nothing follows in it, else 0x08 and the loop goes on.
bool TTableLayout::MoveRangePastTable() {
    TDocRangeRec& range = *layout_.range;
    uint8_t& result = layout_.result;
    TDocPosRec after{};
    SetDocPos(tableRange_.EndPos.ParIndex + 1, 0, after);
    if (tableRange_.EndPos.ParIndex + 1 >= doc_.GetParCount() || CompareDocPos(after, range.EndPos) >= 0) {
        range.StartPos = range.EndPos;
        result = static_cast<uint8_t>((result & ~(frNothing | frPart)) | frAll);
        return false;
    }
    range.StartPos = after;
    result = static_cast<uint8_t>((result & ~(frNothing | frAll)) | frPart);
    return true;
}

// Every row of the table was placed before this box (the last part only looked unfinished): the empty table box
// goes and the range moves past the table, so the caller never asks for the same table again.
bool TTableLayout::SkipPlacedTable() {
    layout_.result = layout_.marks->RestoreTo(mtTable, layout_.result);
    return MoveRangePastTable();
}

// A run of table paragraphs without a row object (damaged content) is laid out as one cell as wide as the box,
// so that pagination still makes progress through it.
bool TTableLayout::LayOutLooseTable() {
    TDocRangeRec& range = *layout_.range;
    uint8_t& result = layout_.result;
    auto* cell = static_cast<TCellBox*>(NewBox(bcCell, table_));
    cell->Flags = bfStory | bfCell | bfNewCell | bfFirstRowPart;
    cell->Kind = table_->Kind;
    cell->CellIndex = 0;
    cell->CellRange = tableRange_;
    cell->RowRange = tableRange_;
    const int32_t right = std::max(table_->Insets.left, table_->Width() - table_->Insets.right);
    cell->Bounds = TRect{table_->Insets.left, 0, right, 0};
    table_->Add(cell);
    TDocRangeRec r = range;
    if (CompareDocPos(tableRange_.EndPos, r.EndPos) < 0) r.EndPos = tableRange_.EndPos;
    const uint8_t flow = cell->LayoutRange(r);
    if (flow & frRestart) {
        result = static_cast<uint8_t>((result | frRestart | frPart) & ~(frNothing | frAll));
        layout_.marks->Drop(mtTable);
        return false;
    }
    if (flow & frNothing) return LeaveEmpty();
    table_->CellBounds = cell->Bounds;
    range.StartPos = r.StartPos;
    if (!IsDocRangeEmpty(r)) {
        result = static_cast<uint8_t>((result & ~(frNothing | frAll)) | frPart);
        layout_.marks->Drop(mtTable);
        return false;
    }
    table_->Flags |= bfTableStart | bfTableEnd;
    const bool goOn = MoveRangePastTable();
    layout_.marks->Drop(mtTable);
    return goOn;
}

}  // namespace table_layout
