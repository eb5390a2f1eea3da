// Creating tables and turning them back into text: an empty table, text to table, table to text, and the columns
// of a new table aligned with the table above it.
#pragma once
#include <cstdint>
#include <vector>

#include "document/tables/TableRow.h"

class TDoc;

// The most cells a row holds, and what a command that would go past it says.
extern const char* const kTooManyColumnsMessage;
// The state flag held while text becomes a table.
constexpr uint8_t sfTextToTable = 47;
// The table-to-text separators: 2 paragraphs, 9 tabs, else the character.
constexpr int32_t kSeparatorParagraphs = 2, kSeparatorTab = 9;
// The separator of the last table-to-text conversion asked for (process-wide); table to text uses it when its
// caller gives none.
int32_t& TableToTextSeparator();

// An empty rows x columns table at the selection's start or the caret, beginning a paragraph of its own (the
// paragraph there is split, and one after a table too unless noBreak). Columns are held to 1..kMaxTableCells and
// rows to at least 1; templates: the rows' images (nil: the quick-table template). Nothing in a table cell.
void InsertTable(TDoc& doc, int32_t rows, int32_t columns, bool noBreak, const std::vector<TTableRowImage>* templates);
// The selected paragraphs become a table of columns cells a row, at most rows rows; separator as above (2: one
// paragraph a cell). More than kMaxTableCells columns is refused with the message.
void TextToTable(TDoc& doc, int32_t columns, int32_t rows, int32_t separator);
// The table at the caret, or its selected whole rows, become text, cells joined by the separator.
void TableToText(TDoc& doc, int32_t separator);
// The rows from the paragraph's row to the table's end, all alike, take the boundaries of the row just above.
void AlignTableAbove(TDoc& doc, int32_t firstPar);
