// What the structural table commands share: the rows and cells of a table as paragraph spans, the formats of new
// cells, and the recorded steps they are built from. Paragraph indices go stale after any text change, so callers
// read the spans again after each step; row objects stay.
#pragma once
#include <cstdint>
#include <vector>

#include "document/tables/TableRow.h"
#include "editing/tables/TableWalk.h"
#include "foundation/FormatRec.h"

class TDoc;
class TMemory;

namespace tables {

struct TCellSpan {
    int32_t First = 0, Last = 0;  // paragraphs; Last ends with the cell mark
};

bool IsCovered(const TTableCell& cell);
// The left boundary of cell k: the row's left position for cell 0.
int32_t CellLeft(const TTableRow& row, int32_t k);
int32_t CellWidth(const TTableRow& row, int32_t k);
// The first cell whose right boundary is near x; -1 when none.
int32_t CellWithRightNear(const TTableRow& row, int32_t x);

// The rows of the table holding the paragraph, top to bottom; empty outside tables.
inline std::vector<TRowPars> RowSpans(const TDoc& doc, int32_t parIndex) {
    return CollectTableRows(doc, parIndex);
}
int32_t RowIndexOf(const std::vector<TRowPars>& rows, const TTableRow* row);
int32_t RowIndexOfPar(const std::vector<TRowPars>& rows, int32_t parIndex);
std::vector<TCellSpan> CellSpans(const TDoc& doc, const TRowPars& row);  // the cells the row's text holds
// Cell k of the row, read afresh; a cell past the row's marks is the row-end paragraph.
TCellSpan CellAt(const TDoc& doc, const TTableRow* row, int32_t tablePar, int32_t k);
// One paragraph of one character with no picture anchored in it.
bool IsEmptyCell(const TDoc& doc, const TCellSpan& cell);

// The character format at the paragraph's start and the paragraph's format.
void FormatsAt(TDoc& doc, int32_t parIndex, TCharFormatRec& charFormat, TParFormatRec& parFormat);
// Appends an empty paragraph ended by a cell mark (kind ckCellEnd) or a row mark (ckRowEnd with the row's handle).
void AppendEmptyCell(TMemory& fragment, const TCharFormatRec& charFormat, const TParFormatRec& parFormat);
void AppendRowEnd(TMemory& fragment, const TTableRow& row, const TCharFormatRec& charFormat,
                  const TParFormatRec& parFormat);
// Inserts n empty cells before the paragraph, each with the formats.
void InsertEmptyCells(TDoc& doc, int32_t atPar, int32_t n, const TCharFormatRec& charFormat,
                      const TParFormatRec& parFormat);
// Deletes the paragraphs first..last whole, cell and row marks with them.
void DeleteParagraphs(TDoc& doc, int32_t first, int32_t last);
// The paragraph's last character becomes a cell mark (kClassCellEnd) or a paragraph end (kClassParEnd).
void SetParEnd(TDoc& doc, int32_t parIndex, uint8_t kind);
// Moves the paragraphs first..last before target (an index before the move), recorded; the marks of fields reaching
// out of the block stay outside it.
void MoveBlock(TDoc& doc, int32_t first, int32_t last, int32_t target);
// The paragraphs of a cell and the one empty paragraph of another cell trade places; both cells keep their marks.
void TradeWithEmptyCell(TDoc& doc, const TCellSpan& cell, int32_t emptyPar);

// Applies the images (the rows' new data) as one recorded change; nothing when they equal the rows.
void ApplyRowImages(TDoc& doc, int32_t tablePar, const std::vector<TTableRow*>& rows,
                    const std::vector<TTableRowImage>& images);
// Normalises the table holding the paragraph; whether rows were deleted.
bool NormalizeTableAt(TDoc& doc, int32_t parIndex);
// The cells of an image from index on: their records from at move with them.
void InsertImageCells(TTableRowImage& image, int32_t at, int32_t n, const TTableCellImage& record);
void RemoveImageCells(TTableRowImage& image, int32_t at, int32_t n);
int32_t ImageCellLeft(const TTableRowImage& image, int32_t k);

}  // namespace tables
