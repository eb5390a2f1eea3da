// Row formatting of a table: only the values of the row images that differ are kept, and swapped.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "document/DocPos.h"
#include "document/tables/TableRow.h"
#include "editing/undo/UndoRecord.h"
#include "foundation/runtime/Memory.h"

// What the table commands hand over: the rows, their images as they were, and where to scroll.
struct TRowSnapshot {
    std::vector<TTableRow*> Rows;
    std::vector<TTableRowImage> Images;  // one per row
    int32_t MergeStartPar = 0;
    int32_t ScrollBeforeX = kNoScrollPoint, ScrollBeforeY = 0;
    int32_t ScrollAfterX = kNoScrollPoint, ScrollAfterY = 0;
    TDocPosRec ScrollAnchor{};
};

// What the layout and the relative-width rule derive in a row: its left position, relative widths and boundaries.
struct TRowGeometry {
    TTableRow* Row = nullptr;
    int32_t Left = 0, Relative = 0, Applied = 0, Distributed = 0;
    std::vector<int32_t> Rights;
};

// Differences: per row, from the last word of its image to the first, pairs of the saved word and its byte offset
// (two int32), then the count and the row index; read backwards when applied.
class TFormatRowsOperation : public TSubOperation {
public:
    TFormatRowsOperation(TDoc* doc, const TRowSnapshot& snapshot);
    void Undo() override;

    TRowSnapshot Snapshot;
    TMemory Differences;
    // The geometry of the table's rows as the last step found them, put back by the next.
    std::vector<TRowGeometry> KeptGeometry;
    bool GeometryKept = false;
};

// The geometry of table rows around a structural table change: the layout fits tables of relative width to the
// page by moving the boundaries of their rows after the change, outside any record. Each step (undo, redo) keeps
// the geometry it finds and puts back the one kept by the step before, so undo gives back the rows as they were
// and redo the rows as the layout left them.
class TTableGeometryOperation : public TSubOperation {
public:
    TTableGeometryOperation(TDoc* doc, std::vector<TTableRow*> rows);
    void Undo() override;

    std::vector<TTableRow*> Rows;
    std::vector<TRowGeometry> Kept;
};
// Records, last in the open operation, the geometry of all the document's table rows (a table command's step).
void RecordTableGeometry(TDoc& doc);
