// Row formats: every change to the geometry or look of table rows goes in as complete new row images, recorded as
// one change; and the even spreading of cell boundaries.
#pragma once
#include <cstdint>
#include <vector>

#include "document/DocPos.h"
#include "document/tables/TableRow.h"

class TDoc;
class TList;

// The state flags of the table commands.
enum : uint8_t {
    sfTableNormalizeWaits = 145,  // NormalizeTable returns at once; the command normalises at its end
    sfNormalizeAfterRows = 146,   // FormatRows normalises the table after a recorded change
    sfTableNormalizing = 149,
};

// What FormatRows applies: the rows and their new images, in pairs.
struct TFormatRowsRec {
    std::vector<TTableRow*> Rows;
    std::vector<TTableRowImage> Images;
    int32_t Alignment = -1;  // paragraph alignment for the selected cells (0 left .. 3 justified); -1 none
    int32_t TablePar = 0;    // any paragraph of the table
    // Where to scroll after undo and redo; kNoScrollPoint (none) from the table commands.
    int32_t MarkerX = kNoScrollPoint, MarkerY = kNoScrollPoint;
};

// The cell count an image may be trusted with: 0 .. kMaxTableCells.
int32_t ImageCellCount(const TTableRowImage& image);

// Applies the images after snapping their edges to the table's column edges; true when something was recorded.
// Images equal to the rows' data record nothing.
bool FormatRows(TDoc& doc, const TFormatRowsRec& rec);
// FormatRows for one row, alignment left alone.
bool SetRowRecord(TDoc& doc, TTableRow* row, int32_t tablePar, const TTableRowImage& image);
// A copy of the image whose cells first..last (last -1: the row's last) share the span of those cells evenly.
TTableRowImage SpreadCellBoundaries(const TTableRowImage& image, int32_t first, int32_t last);

// The first near value of the list (integers), else the value.
int32_t SnapToFirstNear(int32_t value, const TList& edges);
