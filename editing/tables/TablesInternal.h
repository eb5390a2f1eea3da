// What the table creation and conversion commands share: row images from defaults and templates, paragraph breaks
// made for a table, and the formats of new cells.
#pragma once
#include <cstdint>
#include <vector>

#include "document/DocPos.h"
#include "document/tables/TableRow.h"
#include "foundation/FormatRec.h"

class TDoc;
class TMemory;

namespace table_internal {

// The row of an empty table: full relative width, 108-twip side margins, cells with undefined boundaries and
// thin single borders.
TTableRowImage DefaultRowImage(int32_t columns);
TTableCellImage DefaultCellImage();
// The template (row or cell) for item index (from 1) of count items among templates: the first for the first,
// the last for the last, else the one at index - 1 held to the ones between; -1 for no templates.
int32_t TemplateIndex(int32_t index, int32_t count, int32_t templates);
// The quick-table row's and cell's looks copied into the image (not the boundaries, not the merges).
void ApplyQuickRow(TTableRowImage& image, const TTableRowImage& quick);
void ApplyQuickCell(TTableCellImage& cell, const TTableCellImage& quick);
// The default row with the looks of the quick-table rows (row index from 1 of count rows); without templates the
// default row.
TTableRowImage QuickRowImage(const std::vector<TTableRowImage>& quick, int32_t row, int32_t count, int32_t columns);
// The formats of a new cell: the base formats with the quick-table cell's own (when given), font, size, style
// character format, language, style, outline level and list left as the base has them; in the table.
void QuickCellFormats(const TTableCellImage* quick, const TMemory* buffer, TCharFormatRec& charFormat,
                      TParFormatRec& parFormat);
// A recorded paragraph end at the position; the text after it keeps its formats.
void InsertParBreak(TDoc& doc, const TDocPosRec& pos);
// A new row object with the image (merge flags cleared, quick-table slots emptied); its handle goes in a row end.
class TTableRow* NewRow(const TTableRowImage& image);
// One cell (character formats, cell end, paragraph format) and the row end of a content fragment.
void AppendCell(TMemory& fragment, const TCharFormatRec& charFormat, const TParFormatRec& parFormat);
void AppendRowEnd(TMemory& fragment, const class TTableRow& row);

}  // namespace table_internal
