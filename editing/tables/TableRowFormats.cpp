// Row formats as whole images: snapped to the table's column edges, compared with the rows, recorded as the
// words that differ (TFormatRowsOperation), so an image that changes nothing leaves no undo step.
#include "editing/tables/TableRowFormats.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableGeometry.h"
#include "editing/tables/NormalizeTable.h"
#include "editing/undo/TableRecords.h"
#include "foundation/List.h"

int32_t ImageCellCount(const TTableRowImage& image) {
    return std::clamp(image.CellCount, 0, kMaxTableCells);
}

int32_t SnapToFirstNear(int32_t value, const TList& edges) {
    for (int i = 0; i < edges.Count(); ++i)
        if (TwipsNearlyEqual(value, edges.IntAt(i))) return edges.IntAt(i);
    return value;
}

namespace {

// The selection less the table's row-end paragraphs, or the caret's cell.
void AlignmentTarget(const TDoc& doc, int32_t tablePar, TCompoundFragment& target) {
    target.Clear();
    if (!doc.HasSelection()) {
        TDocRangeRec cell;
        doc.GetCellRange(doc.CaretPos.ParIndex, cell);
        target.Add(cell);
        return;
    }
    target.Assign(*doc.Selection);
    TDocRangeRec table;
    doc.GetTableRange(tablePar, table);
    TPooledFragment rowEnds;
    rowEnds->Clear();
    for (int32_t p = table.StartPos.ParIndex + 1; p <= table.EndPos.ParIndex; ++p) {
        if (!doc.IsRowEndPar(p)) continue;
        TDocRangeRec end;
        SetDocRange(p - 1, doc.GetParLength(p - 1), p, 1, end);
        rowEnds->Add(end);
    }
    target.SortAndMerge();
    target.Subtract(*rowEnds);
}

// As a row holds it: the slots past the cell count and the reserved words blank. The undo record keeps only the
// words that differ from the row, so an image that carried data in unused slots would not come back whole.
void Canonicalize(TTableRowImage& image) {
    image.CellCount = ImageCellCount(image);
    for (int32_t c = image.CellCount; c < kMaxTableCells; ++c) image.Cells[c] = TTableCellImage{};
    std::fill(std::begin(image.Reserved), std::end(image.Reserved), 0);
}

bool SameImage(const TTableRowImage& a, const TTableRowImage& b) {
    return std::memcmp(&a, &b, sizeof(TTableRowImage)) == 0;
}

}  // namespace

// The edges are those of the rows as they stand, so a boundary moved by a few twips next to an existing edge snaps
// back onto it and the change is no change.
bool FormatRows(TDoc& doc, const TFormatRowsRec& rec) {
    if (rec.Rows.empty() || rec.Rows.size() != rec.Images.size()) return false;
    const int32_t tablePar = std::clamp(rec.TablePar, 0, doc.GetParCount() - 1);
    if (doc.GetPar(tablePar)->Format.InTable <= 0) return false;
    if (rec.Alignment != -1) {
        TPooledFragment target;
        AlignmentTarget(doc, tablePar, *target);
        TParFormatRec format = UndefinedParFormat;
        SetParProp(format, 5, rec.Alignment);
        if (target->GetCount() > 0) doc.ApplyParFormat(target.get(), nullptr, format);
    }
    std::unique_ptr<TList> edges(doc.GetTableColumnEdges(tablePar, nullptr, true));
    TRowSnapshot snapshot;
    snapshot.Rows = rec.Rows;
    snapshot.Images = rec.Images;
    bool changed = false;
    for (size_t r = 0; r < snapshot.Rows.size(); ++r) {
        TTableRowImage& image = snapshot.Images[r];
        Canonicalize(image);
        image.LeftOffset = SnapToFirstNear(image.LeftOffset, *edges);
        for (int32_t c = 0; c < image.CellCount; ++c)
            image.Cells[c].RightX = SnapToFirstNear(image.Cells[c].RightX, *edges);
        if (snapshot.Rows[r] && !SameImage(image, snapshot.Rows[r]->GetImage())) changed = true;
    }
    if (!changed || std::find(snapshot.Rows.begin(), snapshot.Rows.end(), nullptr) != snapshot.Rows.end()) return false;
    snapshot.MergeStartPar = tablePar;
    snapshot.ScrollAfterX = rec.MarkerX;
    snapshot.ScrollAfterY = rec.MarkerY == kNoScrollPoint ? 0 : rec.MarkerY;
    doc.FormatRows(snapshot);
    TPostActions& post = doc.GetPostActions();
    post.CaretPos = doc.CaretPos;
    post.CaretPos.LineIndex = 0;
    if (doc.Selection) post.Selection->Assign(*doc.Selection);
    if (doc.GetStateFlag(sfNormalizeAfterRows)) NormalizeTable(doc, tablePar);
    return true;
}

bool SetRowRecord(TDoc& doc, TTableRow* row, int32_t tablePar, const TTableRowImage& image) {
    TFormatRowsRec rec;
    rec.Rows.push_back(row);
    rec.Images.push_back(image);
    rec.TablePar = tablePar;
    return FormatRows(doc, rec);
}

TTableRowImage SpreadCellBoundaries(const TTableRowImage& image, int32_t first, int32_t last) {
    TTableRowImage spread = image;
    const int32_t count = ImageCellCount(image);
    if (last < 0 || last >= count) last = count - 1;
    if (first < 0 || first >= last) return spread;
    const int32_t a = first == 0 ? image.LeftOffset : image.Cells[first - 1].RightX;
    const int32_t b = image.Cells[last].RightX;
    const int32_t cells = last - first + 1;
    for (int32_t c = first; c < last; ++c) spread.Cells[c].RightX = a + MulDiv(b - a, c - first + 1, cells);
    return spread;
}
