// Laying a table out row by row into a table box: one cell box per cell filled by the flow, row-end and
// covered-cell boxes, rows cut at a page or column end or moved whole, heading rows kept free at the top of every
// continuation, vertical merges, shared border widths and the table's alignment. All lengths are twips.
#pragma once
#include <cstdint>

class TBox;
class TCellBox;
class TDoc;
class TList;
class TPage;
class TTableBox;
struct TRangeLayout;

// The document state flag pushed while the paragraphs of a covered cell or a row end are laid out.
constexpr uint8_t sfHiddenCellLayout = 5;
// Space (twips) between a row's last cell and the row-end mark.
constexpr int32_t kRowEndGap = 20;
// The row-end box is this percentage of the mark's width wide.
constexpr int32_t kRowEndWidthPercent = 110;

// Plugs the table branch into the flow (engine start-up).
void InstallTableLayout();

// The table branch of TBox::LayoutRange at a table paragraph in a box that is not a cell box: lays the table
// out into a new table box of layout.box, sets layout.result and advances the range; true when the table ended
// in the box and the range goes on after it.
bool LayoutTable(TRangeLayout& layout);

// Distributes the cell widths of a table's rows (TTableRow, in order) for the width and resolves the borders:
// own widths (a border's width when its style draws a line, else 0; continuation cells of a vertical merge take
// none between them), the shared left and right width at every x (the widest own width there) and one shared
// width per row boundary. Nothing when no row changed its neighbours, its width or its dirty mark.
void ResolveTableBorders(TDoc& doc, TList& rows, int32_t width);

// The table box of the same table (FirstPar) laid out before `current` on an earlier page, or earlier on the
// same page (an earlier column); the latest such part; nil when none. startOnly: only the part where the table
// begins (bfTableStart).
TTableBox* FindContinuedTableBox(TDoc& doc, int32_t firstPar, const TTableBox* current, bool startOnly);
// Appends the cell boxes of the table box's last row: the real cell boxes whose bottom is that of its last real
// cell box, in order.
void CollectContinuedCells(const TTableBox& table, TList& cells);
// True when every cell box's last line (any story) ends its cell's last paragraph; an empty box counts as
// complete. exceptMerged: cells whose vertical merge reaches beyond the list's highest row ordinal are not
// required. mark: the complete boxes get bfCellComplete.
bool AreCellsComplete(const TList& cells, bool exceptMerged, bool mark);
// The highest row ordinal of the cell boxes' rows; -1 for none.
int32_t GetMaxRowOrdinal(const TList& cells);
// When the cell boxes lie in the table box: each bottom becomes the largest among them and the content is
// aligned; with the table's start in this box and rowCount heading rows laid out, HeadingHeight becomes that
// bottom.
void EqualizeRow(TTableBox& table, const TList& cells, int32_t rowCount);
// Moves the table box's cells by the table's alignment (and, in normal and web view, so that nothing starts
// left of the box), then sets CellBounds; marks the page when heading rows are repeated on it.
void PositionTable(TTableBox& table, const TList& rows);
