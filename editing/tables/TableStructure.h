// The structural table commands: moving from cell to cell, merging and splitting cells, splitting a table, and
// inserting and deleting rows, columns and cells. Each runs inside an open operation and records every change.
#pragma once
#include <cstdint>

class TDoc;
class TCompoundFragment;

// Reasons the merge command is unavailable (the command-state reason table).
enum : int32_t {
    mgOnlyRowEnds = 8,        // "the selected fragment in the active document contains only "end of row" characters"
    mgNotMultipleCells = 49,  // "the current selection doesn't contain multiple cells"
    mgCannotMerge = 50,       // "selected cells cannot be merged"
};

struct TMergeBlockRec {
    bool CanMerge = false;
    int32_t Left = 0, Right = 0;        // twips
    int32_t FirstRow = 0, LastRow = 0;  // row numbers within the table, from 0
    int32_t Reason = mgNotMultipleCells;
};

// Kinds of DeleteTableParts.
enum TDeleteTableKind : uint8_t { dtShiftUp = 0, dtShiftLeft = 1, dtRows = 2, dtTable = 3 };

// The command-state text of a merge reason; "" for another number.
const char* MergeReasonText(int32_t reason);

// The size of part `part` when count items are shared out over parts parts: at least 1, the remainder going to
// the first parts.
int32_t CellPartSize(int32_t part, int32_t count, int32_t parts);

// ---- cell navigation (CellNavigation.cpp)
// Selects the next cell after the paragraph's; in the table's last cell a row is appended (recorded).
void GoToNextCell(TDoc& doc, int32_t parIndex);
void GoToPrevCell(TDoc& doc, int32_t parIndex);

// ---- merging and splitting (MergeCells.cpp, SplitCells.cpp, SplitTable.cpp)
TMergeBlockRec GetMergeBlock(const TDoc& doc);
void MergeCells(TDoc& doc);
// Every selected cell into columns x rows; refused with the column-limit message when a row would pass 63 cells.
void SplitCells(TDoc& doc, int32_t columns, int32_t rows);
void SplitTable(TDoc& doc);

// ---- inserting (InsertRows.cpp, InsertColumns.cpp, InsertCells.cpp)
// Whether rows were deleted by the closing normalisation.
bool InsertRows(TDoc& doc, bool above);
// ranges: one row's ranges (nil: the selection or the caret's cell). True when the columns fit, and unless
// checkOnly were inserted; a refusal shows the column-limit message unless checkOnly.
bool InsertColumns(TDoc& doc, bool left, const TCompoundFragment* ranges, bool checkOnly);
void InsertCells(TDoc& doc, bool shiftDown);
// The row or column that doc.TableInsertMarker describes.
void InsertAtTableMarker(TDoc& doc);
// False, after the column-limit message, when a row of the marker's table has no room for another cell.
bool CanInsertColumns(TDoc& doc);

// ---- deleting (DeleteTableParts.cpp); kind: TDeleteTableKind
void DeleteTableParts(TDoc& doc, uint8_t kind);

// Registers the dispatcher's routines of codes 62, 64 to 67 and 70 to 75 and installs the text commands' table
// deletion.
void InstallTableStructureCommands();
