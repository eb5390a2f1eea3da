// The format brush command: the picked style, or the picked formats and table-row properties, over the
// selection.
#include "editing/format/FormatBrush.h"

#include <algorithm>
#include <vector>

#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/formatting/FormatQueries.h"
#include "document/paragraphs/Par.h"
#include "document/styles/StyleList.h"
#include "editing/format/FormatCommandsInternal.h"
#include "editing/undo/TableRecords.h"

using namespace format_internal;

void TFormatBrushState::Clear() {
    StyleName.clear();
    ClearCharFormat(CharFormat);
    for (int prop = 0; prop < kParPropCount; ++prop) SetParPropUndefined(ParFormat, prop);
    Rows.clear();
    Mode = 0;
}

TFormatBrushState& FormatBrushState() {
    static TFormatBrushState state;
    return state;
}

void SetBrushCharFormat(const TCharFormatRec& format) {
    FormatBrushState().CharFormat = format;
    FormatBrushState().FontCopied = true;
    FormatBrushState().StyleName.clear();
    TypingModeState().brushCharFormat = format;
}

namespace {

// What a row carries for itself, apart from its cells and the values the layout and distribution keep.
void CopyRowProps(TTableRowImage& to, const TTableRowImage& from) {
    to.Alignment = from.Alignment;
    to.LeftOffset = from.LeftOffset;
    to.RelativeWidth = from.RelativeWidth;
    to.Height = from.Height;
    std::copy(std::begin(from.DefaultInsets), std::end(from.DefaultInsets), std::begin(to.DefaultInsets));
    to.CannotSplit = from.CannotSplit;
    to.HeadingRow = from.HeadingRow;
}

// A cell's look: insets, vertical alignment, borders and shading. Its width and its place in a vertical merge
// belong to the table's structure and stay.
void CopyCellProps(TTableCellImage& to, const TTableCellImage& from) {
    std::copy(std::begin(from.Insets), std::end(from.Insets), std::begin(to.Insets));
    to.VertAlign = from.VertAlign;
    std::copy(std::begin(from.Borders), std::end(from.Borders), std::begin(to.Borders));
    to.BackColor = from.BackColor;
}

// The picked rows go to the rows the target touches, in target order: the n-th touched row takes the n-th
// picked row (the last one repeats), and the k-th cell range in it the k-th picked cell of that row (the last
// one repeats). The target is widened to whole cells first, one range per cell; a row end touches its row
// without naming a cell.
void BrushRows(TDoc& doc, const TFormatBrushState& brush, const TCompoundFragment& target) {
    TPooledFragment cells;
    cells->Assign(target);
    doc.ExpandToCells(*cells);
    const bool rowsMode = brush.Mode == kBrushRowsMode || brush.Mode == kBrushRowsModeAlt;
    TRowSnapshot snapshot;
    std::vector<int> cellsSeen;
    int32_t tablePar = -1;
    for (int i = 0; i < cells->GetCount(); ++i) {
        const int32_t par = cells->GetRange(i)->StartPos.ParIndex;
        if (par < 0 || par >= doc.GetParCount() || doc.GetPar(par)->Format.InTable <= 0) continue;
        TTableRow* row = doc.GetTableRow(par);
        if (!row) continue;
        if (tablePar < 0) tablePar = par;
        const auto found = std::find(snapshot.Rows.begin(), snapshot.Rows.end(), row);
        const size_t order = static_cast<size_t>(found - snapshot.Rows.begin());
        const TPickedRow& picked = brush.Rows[std::min(order, brush.Rows.size() - 1)];
        if (found == snapshot.Rows.end()) {
            snapshot.Rows.push_back(row);
            snapshot.Images.push_back(row->GetImage());
            cellsSeen.push_back(0);
            if (rowsMode) CopyRowProps(snapshot.Images.back(), picked.Image);
        }
        if (doc.IsRowEndPar(par)) continue;
        TTableRowImage& image = snapshot.Images[order];
        const int pickedCount = std::min(picked.Image.CellCount, kMaxTableCells);
        const int seen = cellsSeen[order]++;
        if (pickedCount <= 0) continue;
        const int source = std::min(seen, pickedCount - 1);
        const int32_t cell = doc.GetCellIndex(par);
        if (picked.ExcludedCells[source] || cell < 0 || cell >= std::min(image.CellCount, kMaxTableCells)) continue;
        CopyCellProps(image.Cells[cell], picked.Image.Cells[source]);
    }
    if (snapshot.Rows.empty()) return;
    TDocRangeRec table;
    doc.GetTableRange(tablePar, table);
    snapshot.MergeStartPar = table.StartPos.ParIndex;
    doc.FormatRows(snapshot);
}

}  // namespace

// A picked style is applied with its formats, when the document has a style of that name. Otherwise the picked
// character format goes to the selection (or the caret), the paragraph format to the selected paragraphs (or
// the caret's), and picked table rows to the cells of the selection when it lies in one table, the mode copies
// rows or the caret is not at a row end.
void TDoc::ApplyFormatBrush() {
    const TFormatBrushState& brush = FormatBrushState();
    TOwnedRanges target(GetSelectionOrCaretPar());
    if (!brush.StyleName.empty()) {
        const int index = GetStyles().IndexOfDisplayName(brush.StyleName);
        if (index >= 0) ApplyStyle(target.get(), nullptr, index, true, nullptr, nullptr);
        return;
    }
    ApplyCharFormat(SelectionTarget(*this), nullptr, brush.CharFormat, 0);
    if (!IsParFormatClear(brush.ParFormat)) ApplyParFormat(target.get(), nullptr, brush.ParFormat);
    const bool rowsMode = brush.Mode == kBrushRowsMode || brush.Mode == kBrushRowsModeAlt;
    if (!brush.Rows.empty() && SelectionInOneTable() && (rowsMode || !IsAtRowEnd())) BrushRows(*this, brush, *target);
}
