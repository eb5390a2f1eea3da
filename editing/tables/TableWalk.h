// The paragraphs of a table row by row: where each cell starts and ends and which row object closes the row.
#pragma once
#include <cstdint>
#include <vector>

class TDoc;
class TTableRow;

struct TRowPars {
    int32_t First = 0;   // the row's first paragraph
    int32_t RowEnd = 0;  // its row-end paragraph
    TTableRow* Row = nullptr;
    std::vector<int32_t> CellFirst, CellLast;  // one pair per cell found in the text, in order
};

// The rows of the table holding the paragraph, top to bottom; empty outside tables. Rows without a row object
// (damaged text) are left out.
std::vector<TRowPars> CollectTableRows(const TDoc& doc, int32_t parIndex);
// The cell is one paragraph holding only its cell mark.
bool IsEmptyCell(const TDoc& doc, const TRowPars& row, int32_t cell);
