// The table commands' shared spans and recorded steps.
#include "editing/tables/TableEditSupport.h"

#include <algorithm>

#include "document/paragraphs/ContentStream.h"
#include "document/Doc.h"
#include "document/fields/Field.h"
#include "document/formatting/FormatOps.h"
#include "document/paragraphs/Par.h"
#include "document/tables/TableGeometry.h"
#include "editing/EditPrimitives.h"
#include "editing/FieldMarkEditing.h"
#include "editing/tables/NormalizeTable.h"
#include "editing/tables/TableRowFormats.h"
#include "editing/undo/FieldRecords.h"
#include "foundation/runtime/Memory.h"

namespace tables {

// Gives the table commands their lookups, paragraph steps and row image edits. Spans hold
// paragraph indexes, so they go stale after an insertion, deletion or move and must be read again
// with RowSpans; a row is found again by its address. Cell records are changed on image copies,
// which take effect only through ApplyRowImages. Normalising comes after that, as it works on the
// rows in the document.
bool IsCovered(const TTableCell& cell) {
    return cell.Merged && !cell.MergeFirst;
}

// Cells store only right boundaries, so a left edge is the previous cell's right one, or the row's
// offset for the first cell. With offset 100 and boundaries 1000 and 2500, the widths are 900 and
// 1500.
int32_t CellLeft(const TTableRow& row, int32_t k) {
    return k <= 0 ? row.LeftOffset : row.Cells[static_cast<size_t>(k - 1)].RightX;
}

int32_t CellWidth(const TTableRow& row, int32_t k) {
    return row.Cells[static_cast<size_t>(k)].RightX - CellLeft(row, k);
}

// Boundaries of different rows may differ slightly, so they are compared with a tolerance; the
// first match wins.
int32_t CellWithRightNear(const TTableRow& row, int32_t x) {
    for (int32_t k = 0; k < row.GetCellCount(); ++k)
        if (TwipsNearlyEqual(row.Cells[static_cast<size_t>(k)].RightX, x)) return k;
    return -1;
}

// Compares addresses without reading the row, so it can tell whether a row is still in the table
// after normalisation.
int32_t RowIndexOf(const std::vector<TRowPars>& rows, const TTableRow* row) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].Row == row) return static_cast<int32_t>(i);
    return -1;
}

// The row end paragraph counts as part of its row.
int32_t RowIndexOfPar(const std::vector<TRowPars>& rows, int32_t parIndex) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (parIndex >= rows[i].First && parIndex <= rows[i].RowEnd) return static_cast<int32_t>(i);
    return -1;
}

std::vector<TCellSpan> CellSpans(const TDoc&, const TRowPars& row) {
    std::vector<TCellSpan> cells;
    for (size_t k = 0; k < row.CellFirst.size(); ++k) cells.push_back({row.CellFirst[k], row.CellLast[k]});
    return cells;
}

// Reads the spans afresh, so it stays right after earlier edits as long as tablePar is still in
// the table. A cell number out of range gives the row end paragraph: asking for cell 3 of a
// three-cell row gives the place where a further cell would be inserted. A row no longer found
// gives tablePar itself.
TCellSpan CellAt(const TDoc& doc, const TTableRow* row, int32_t tablePar, int32_t k) {
    const std::vector<TRowPars> rows = RowSpans(doc, tablePar);
    const int32_t r = RowIndexOf(rows, row);
    if (r < 0) return {tablePar, tablePar};
    const std::vector<TCellSpan> cells = CellSpans(doc, rows[static_cast<size_t>(r)]);
    if (k >= 0 && k < static_cast<int32_t>(cells.size())) return cells[static_cast<size_t>(k)];
    return {rows[static_cast<size_t>(r)].RowEnd, rows[static_cast<size_t>(r)].RowEnd};
}

// Empty means one paragraph holding just its closing mark. An anchored object adds no character to
// that count, so the content is also searched for its field start.
bool IsEmptyCell(const TDoc& doc, const TCellSpan& cell) {
    if (cell.First != cell.Last) return false;
    const TPar* par = doc.GetPar(cell.First);
    if (par->GetCharCount() != 1) return false;
    const uint8_t* p = par->Content.Data();
    const int32_t n = par->Content.Length();
    for (int32_t off = 0; off + kRecordSize <= n;) {
        // A nonzero first byte begins a text run of varying length, a zero byte a record of fixed
        // size. Stepping by the wrong one would misread all that follows.
        if (p[off] != 0) {
            off += TextRunLength(p + off, n - off);
            continue;
        }
        if (p[off + 1] == ckFieldStart) {
            const auto* field = ObjectOf<TField>(static_cast<THandle>(RecordValue(p + off)));
            if (field && field->Kind == fkObjectAnchor) return false;
        }
        off += kRecordSize;
    }
    return true;
}

// Takes the character format of the paragraph's start. Callers that insert in front of the
// paragraph need these copies first.
void FormatsAt(TDoc& doc, int32_t parIndex, TCharFormatRec& charFormat, TParFormatRec& parFormat) {
    doc.GetCharFormatInPar(parIndex, 0, charFormat);
    parFormat = doc.GetPar(parIndex)->Format;
}

namespace {

// Writes only the properties that differ from the defaults.
void AppendCharFormat(TMemory& fragment, const TCharFormatRec& charFormat) {
    for (int k = 0; k < kCharPropCount; ++k)
        if (charFormat[k] != DefaultCharFormat[k]) AppendFormatRecord(fragment, static_cast<uint8_t>(k), charFormat[k]);
}

}  // namespace

void AppendEmptyCell(TMemory& fragment, const TCharFormatRec& charFormat, const TParFormatRec& parFormat) {
    AppendCharFormat(fragment, charFormat);
    AppendFormatRecord(fragment, ckCellEnd, 0);
    AppendParFormatBlock(fragment, parFormat);
}

void AppendRowEnd(TMemory& fragment, const TTableRow& row, const TCharFormatRec& charFormat,
                  const TParFormatRec& parFormat) {
    AppendCharFormat(fragment, charFormat);
    AppendFormatRecord(fragment, ckRowEnd, static_cast<int32_t>(row.Handle()));
    AppendParFormatBlock(fragment, parFormat);
}

// The cells go in front of atPar, so passing a row end paragraph adds them at the row's end. Each
// cell is one paragraph, hence n as the paragraph count.
void InsertEmptyCells(TDoc& doc, int32_t atPar, int32_t n, const TCharFormatRec& charFormat,
                      const TParFormatRec& parFormat) {
    if (n <= 0) return;
    TMemory fragment;
    for (int32_t i = 0; i < n; ++i) AppendEmptyCell(fragment, charFormat, parFormat);
    TDocPosRec at{};
    SetDocPos(atPar, 0, at);
    doc.InsertContent(fragment, at, n, doc.GetStoryOfPar(atPar), ifFormatted);
}

// The range reaches the paragraph after the last, so the paragraphs go whole; the table commands hold the flag
// that lets a deletion take cell marks.
void DeleteParagraphs(TDoc& doc, int32_t first, int32_t last) {
    TStateFlagScope cellEnds(doc, sfCellEndDeletion, true);
    TDocRangeRec range;
    SetDocRange(first, 0, last, doc.GetPar(last)->GetCharCount(), range);
    doc.DeleteRange(range, 0);
}

// Replaces only the closing mark, and does nothing when it already has the wanted kind.
void SetParEnd(TDoc& doc, int32_t parIndex, uint8_t kind) {
    const TPar* par = doc.GetPar(parIndex);
    const int32_t last = par->GetCharCount() - 1;
    if (last < 0 || par->GetCharClass(last) == kind) return;
    doc.ReplaceSpecialChar(parIndex, last, kind);
}

// A field reaching out of the block would have the mark inside travel with the text and could end up with its end
// before its start; such a mark stays where the block was: a start mark goes to the start of the paragraph after
// the block, an end mark to the end of the paragraph before it.
void MoveBlock(TDoc& doc, int32_t first, int32_t last, int32_t target) {
    // A target from first to last + 1 would leave the block where it is. A paragraph must follow
    // the block, as start marks may be moved into it.
    if (first < 0 || last < first || last + 1 >= doc.GetParCount() || (target >= first && target <= last + 1)) return;
    doc.ReindexFields();
    std::vector<TField*> fields;
    // Copied first, because doc.Fields is reindexed inside the loop.
    for (int i = 0; i < doc.Fields.Count(); ++i) fields.push_back(static_cast<TField*>(doc.Fields[i]));
    for (TField* field : fields) {
        TDocRangeRec range{};
        if (!doc.GetFieldRange(field, range)) continue;
        const bool startIn = range.StartPos.ParIndex >= first && range.StartPos.ParIndex <= last;
        const bool endIn = range.EndPos.ParIndex >= first && range.EndPos.ParIndex <= last;
        // A field wholly inside travels with the block, and one wholly outside or spanning it
        // keeps its order, so neither needs a change.
        if (startIn == endIn) continue;
        if (startIn) {
            InsDelFieldMark(doc, field, range.StartPos.ParIndex, range.StartPos.CharIndex, kMarkOrderFirst, true,
                            false);
            InsDelFieldMark(doc, field, last + 1, 0, kMarkOrderFirst, false, false);
        } else if (first > 0) {
            InsDelFieldMark(doc, field, range.EndPos.ParIndex, range.EndPos.CharIndex, kMarkOrderLast, true, true);
            // Goes in before the paragraph's closing mark.
            InsDelFieldMark(doc, field, first - 1, std::max(0, doc.GetPar(first - 1)->GetCharCount() - 1),
                            kMarkOrderLast, false, true);
        }
        // Moved marks shift character positions, so the next field's range must be read from a
        // fresh index.
        doc.ReindexFields();
    }
    doc.MoveParagraphBlock(first, last, target);
}

// Two paragraph moves: the cell's paragraphs go to the empty paragraph's place and the empty paragraph to theirs.
void TradeWithEmptyCell(TDoc& doc, const TCellSpan& cell, int32_t emptyPar) {
    // With the cell at 3..5 and the empty paragraph at 9, the block lands at 6..8 and the empty
    // one then goes from 9 to 3. With the cell at 7..9 and the empty one at 4, the block lands at
    // 4..6, and the empty one, now at 7, goes in front of 10.
    const int32_t count = cell.Last - cell.First + 1;
    if (emptyPar > cell.Last) {
        MoveBlock(doc, cell.First, cell.Last, emptyPar);
        // The block now ends just before the empty paragraph, which stands at emptyPar.
        MoveBlock(doc, emptyPar, emptyPar, cell.First);
    } else {
        MoveBlock(doc, cell.First, cell.Last, emptyPar);
        // The block stands at emptyPar, the empty paragraph after it; its old place begins after the block moved.
        MoveBlock(doc, emptyPar + count, emptyPar + count, cell.Last + 1);
    }
}

// Images pair with rows by position, so lists of unequal length are refused whole.
void ApplyRowImages(TDoc& doc, int32_t tablePar, const std::vector<TTableRow*>& rows,
                    const std::vector<TTableRowImage>& images) {
    if (rows.empty() || rows.size() != images.size()) return;
    TFormatRowsRec rec;
    rec.Rows = rows;
    rec.Images = images;
    rec.TablePar = tablePar;
    FormatRows(doc, rec);
}

// The check lets callers pass an index that may have left the table through earlier edits. Row
// indexes and spans read before the call must not be used after it.
bool NormalizeTableAt(TDoc& doc, int32_t parIndex) {
    if (parIndex < 0 || parIndex >= doc.GetParCount() || !doc.GetPar(parIndex)->Format.InTable) return false;
    return NormalizeTable(doc, parIndex);
}

// The number inserted is cut to the room left, so callers cannot count on n new cells. All new
// cells share the record's right boundary until the caller sets their own.
void InsertImageCells(TTableRowImage& image, int32_t at, int32_t n, const TTableCellImage& record) {
    const int32_t count = std::clamp(image.CellCount, 0, kMaxTableCells);
    n = std::min(n, kMaxTableCells - count);
    at = std::clamp(at, 0, count);
    if (n <= 0) return;
    // Runs from the end so no cell is overwritten before it is moved: with 4 cells, at 1 and n 2,
    // cells 3, 2, 1 go to 5, 4, 3.
    for (int32_t k = count - 1; k >= at; --k) image.Cells[k + n] = image.Cells[k];
    for (int32_t k = at; k < at + n; ++k) image.Cells[k] = record;
    image.CellCount = count + n;
}

// Boundaries are not adjusted, so the cell after the gap widens over the removed ones. Removing 2
// at 1 from 5 cells moves cells 3 and 4 to 1 and 2, and slots 3 and 4 are reset.
void RemoveImageCells(TTableRowImage& image, int32_t at, int32_t n) {
    const int32_t count = std::clamp(image.CellCount, 0, kMaxTableCells);
    if (at < 0 || at >= count || n <= 0) return;
    n = std::min(n, count - at);
    for (int32_t k = at; k + n < count; ++k) image.Cells[k] = image.Cells[k + n];
    for (int32_t k = count - n; k < count; ++k) image.Cells[k] = TTableCellImage{};
    image.CellCount = count - n;
}

// The same rule as CellLeft, for an image not yet applied.
int32_t ImageCellLeft(const TTableRowImage& image, int32_t k) {
    return k <= 0 ? image.LeftOffset : image.Cells[k - 1].RightX;
}

}  // namespace tables
