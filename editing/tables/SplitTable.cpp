// Splitting a table before the row of the selection's start: a paragraph outside tables goes between the two.
// Covered cells of that row would lose their merge start above, so each takes its merge start's record first.
#include <vector>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableGeometry.h"
#include "document/tables/TableRow.h"
#include "editing/EditPrimitives.h"
#include "editing/tables/TableEditSupport.h"
#include "editing/tables/TableStructure.h"
#include "foundation/runtime/Memory.h"

using namespace tables;

// Works on row images first and on the text second. It copies the caret row's image, turns its
// covered cells into merge starts, writes the image back and normalises, and then inserts one
// paragraph in front of the row. Paragraph indexes are read again between the two halves, since
// normalisation may change the rows. The caret ends in the new paragraph.
void SplitTable(TDoc& doc) {
    const int32_t par = doc.HasSelection() ? doc.Selection->GetRange(0)->StartPos.ParIndex : doc.CaretPos.ParIndex;
    if (par < 0 || par >= doc.GetParCount() || !doc.GetPar(par)->Format.InTable) return;
    std::vector<TRowPars> rows = RowSpans(doc, par);
    const int32_t r = RowIndexOfPar(rows, par);
    if (r < 0) return;
    const int32_t tablePar = rows.front().First;
    TTableRow* row = rows[static_cast<size_t>(r)].Row;
    TTableRowImage image = row->GetImage();
    bool changed = false;
    for (int32_t k = 0; k < image.CellCount; ++k) {
        TTableCellImage& cell = image.Cells[k];
        if (!cell.Merged || cell.MergeFirst) continue;
        // Climbs row by row through covered cells that share this right boundary. With the merge
        // start two rows up, the row between is covered and passed over, and the start's record is
        // copied.
        for (int32_t up = r - 1; up >= 0; --up) {
            const TTableRow& above = *rows[static_cast<size_t>(up)].Row;
            const int32_t j = CellWithRightNear(above, cell.RightX);
            if (j < 0) break;
            const TTableCell& record = above.Cells[static_cast<size_t>(j)];
            if (record.MergeFirst) {
                // The copied record brings its own boundary, which is only nearly equal, so this
                // row's value is kept aside.
                const int32_t right = cell.RightX;
                cell = above.GetImage().Cells[j];
                cell.RightX = right;
                break;
            }
            if (!IsCovered(record)) break;
        }
        // Also reached when no start was found; the cell then starts a merge with its own record.
        cell.MergeFirst = cell.Merged = 1;
        changed = true;
    }
    if (changed) {
        ApplyRowImages(doc, tablePar, {row}, {image});
        NormalizeTableAt(doc, tablePar);
        rows = RowSpans(doc, tablePar);
    }
    // The row is looked up by address, because its index may have shifted.
    const int32_t at = RowIndexOf(rows, row);
    if (at < 0) return;
    const int32_t first = rows[static_cast<size_t>(at)].First;
    TCharFormatRec charFormat;
    TParFormatRec parFormat;
    FormatsAt(doc, first, charFormat, parFormat);
    parFormat.InTable = 0;
    TMemory fragment;
    for (int k = 0; k < kCharPropCount; ++k)
        if (charFormat[k] != DefaultCharFormat[k]) AppendFormatRecord(fragment, static_cast<uint8_t>(k), charFormat[k]);
    AppendFormatRecord(fragment, ckSpecialChar, kClassParEnd);
    AppendParFormatBlock(fragment, parFormat);
    TDocPosRec pos{};
    SetDocPos(first, 0, pos);
    doc.InsertContent(fragment, pos, 1, doc.GetStoryOfPar(first), ifFormatted);
    TPostActions& post = doc.GetPostActions();
    post.Selection->Clear();
    SetDocPos(first, 0, post.CaretPos);
}
