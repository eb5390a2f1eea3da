// Private declarations shared by the table layout files: the state of one table branch call.
#pragma once
#include <cstdint>

#include "document/DocPos.h"
#include "document/tables/TableRow.h"
#include "foundation/List.h"

class TBox;
class TCellBox;
class TDoc;
class TPage;
class TTableBox;
struct TRangeLayout;

namespace table_layout {

// A cell box stands for a vertically merged cell (a merge start or a covered cell).
bool IsMergedCell(const TCellBox& box);
// Its merge reaches past the row ordinal.
bool MergeReachesBeyond(const TCellBox& box, int32_t ordinal);
// A covered cell: merged into the cell above it.
inline bool IsCoveredCell(const TTableCell& cell) {
    return cell.Merged && !cell.MergeFirst;
}
inline TCellBox* CellAt(const TList& cells, int i) {
    return static_cast<TCellBox*>(cells[i]);
}
inline TTableRow& RowAt(const TList& rows, int i) {
    return *static_cast<TTableRow*>(rows[i]);
}

// One call of the table branch (TableLayout.cpp: the rows loop and the outcome; TableRowLayout.cpp: one row).
//
// The rows loop: the previous row part (the last row of the table's part on an earlier page, then each row just
// laid out) says which row comes next: the row after it when its cells are complete, else the same row
// continued. A row is tried under mark 2 and taken back whole when it does not fit.
class TTableLayout {
public:
    explicit TTableLayout(TRangeLayout& layout);
    TTableLayout(const TTableLayout&) = delete;
    TTableLayout& operator=(const TTableLayout&) = delete;

    bool Run();

private:
    // ---- TableLayout.cpp
    void AddTableBox();
    void StartTable();
    // The row that follows the previous row part; false when no row of the table is left to lay out.
    bool TakeRowAfterPart();
    void EqualizePartWithRowHeight(int32_t ordinal);
    bool DropHeadingsForFirstRow();
    int32_t RowFirstPar(int index) const;
    int32_t RowEndPar(int index) const { return rowEnds_->IntAt(index); }
    void ResolveBorders(int32_t width);
    void StartChain(int32_t parIndex);
    void RewindRange(bool chain);
    bool Finish(bool rowFailed, bool lastIncomplete);
    bool LeaveEmpty();
    bool MoveRangePastTable();
    bool SkipPlacedTable();
    bool LayOutLooseTable();

    // ---- TableRowLayout.cpp
    // Lays out rows_[rowIndex_]: its cell boxes, row end and content; true when the row fits. incomplete: a cell
    // was cut.
    bool LayOutRow(bool& incomplete);
    void MakeCellBoxes();
    TCellBox* NewCellBox(int cellIndex, const TDocRangeRec& cellRange, TCellBox* continued);
    int32_t FirstRowTop(const TTableCell& cell);
    void MakeRowEndBox();
    void SetCellInsets(TCellBox& box) const;
    bool LayOutCells();
    bool LimitRangeByDeferredShapes(TDocRangeRec& range) const;
    void LayOutRowEnd();
    void LayOutCoveredCell(int32_t parIndex, int cellIndex);
    TCellBox* FindInPart(const TList& part, int32_t rightX) const;
    TCellBox* SameCellInPrevious(const TCellBox& box) const;

    TRangeLayout& layout_;
    TDoc& doc_;
    TBox& box_;
    TPage* page_;
    TTableBox* table_ = nullptr;
    TPooledList rows_;              // the table's TTableRow objects
    TPooledList rowEnds_;           // invariant: rowEnds_->IntAt(i) is the row-end paragraph of rows_[i]
    TDocRangeRec tableRange_{};
    TDocPosRec entryStart_{};  // the range start when the branch began
    bool atPageTop_ = false;
    bool pageLayout_ = true;
    int32_t rowCount_ = 0;   // rows that fitted in this table box
    int rowIndex_ = -1;      // the row being laid out
    bool continuing_ = false;  // the row continues from the previous part with its stored range
    bool restart_ = false;
    bool bordersResolved_ = false;  // nothing that resolving reads changes during one call
    bool headingsDropped_ = false;  // the heading rows' space left the first row no room on this page
    TPooledList prevPart_;   // cell boxes of the previous row part
    TPooledList part_;       // cell boxes of the row being laid out, one per cell
    // Per entry of part_: the box was made for this row (not one reused from the previous row), and it stands for
    // a covered cell (a merge continuing from a row above).
    uint8_t newInRow_[kMaxTableCells] = {};
    uint8_t continuesMerge_[kMaxTableCells] = {};
    TCellBox* rowEnd_ = nullptr;
};

}  // namespace table_layout
