// A table row: the object a row-end character (content kind 27) refers to by handle, with its cells.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/DocPos.h"
#include "document/HandleTable.h"
#include "foundation/FormatRec.h"
#include "foundation/Object.h"

constexpr int kMaxTableCells = 63;
constexpr int32_t kUndefinedCellValue = static_cast<int32_t>(0x80000000u);

// One side of a cell's borders; the layout writes the resolved widths.
struct TCellBorder {
    int32_t Width = 0;
    int32_t Style = 255;  // 255 = no line
    int32_t Color = static_cast<int32_t>(0xFF000000u);
    int32_t Distance = 0;  // twips
    int32_t ResolvedTwips = 0;   // own width: Width when Style draws a line, else 0 (layout)
    int32_t ResolvedPixels = 0;  // the own width in device pixels, at least 1 when not 0
};

struct TTableCell {
    int32_t RightX = kUndefinedCellValue;  // twips, relative to the text
    int32_t Insets[4] = {kUndefinedCellValue, kUndefinedCellValue, kUndefinedCellValue, kUndefinedCellValue};
    uint8_t VertAlign = 0;   // 0 top, 1 centre, 2 bottom
    uint8_t MergeFirst = 0;  // first cell of a vertical merge
    uint8_t Merged = 0;      // covered by a vertical merge
    TCellBorder Borders[4];  // left, top, right, bottom
    int32_t EffectiveTopBorder = 0;  // between rows, written by the layout
    int32_t EffectiveBottomBorder = 0;
    int32_t EffectiveLeftBorder = 0;  // shared with the neighbouring cell at the same x, written by the layout
    int32_t EffectiveRightBorder = 0;
    // Quick-table copies: the slot (from 1; 0 = none) of the template cell's formats in the quick-table buffer
    // (QuickTables.h), a number rather than a pointer so that it fits the row image.
    uint32_t QuickParFormat = 0;
    uint32_t QuickCharFormat = 0;
    uint32_t BackColor = 0xFF000000u;  // the cell's shading; 0xFF000000 (automatic) = none
    uint8_t RelativeWidth = 0;            // the cell's width is relative to the table's
    uint32_t PatternColor = 0xFF000000u;  // the shading pattern's colour, drawn over BackColor
    int32_t Shading = 0;                  // the pattern's share, 1/100 percent (0 = none, 10000 = solid)
};

enum TRowBorderSide { rbLeft, rbTop, rbRight, rbBottom, rbInsideH, rbInsideV, kRowBorderCount };

// A row's fields: what the table commands set, and what the layout writes (not part of the row image).
struct TTableRowData {
    int32_t Alignment = 0;      // of the table, read from its first row: 0 left, 1 centre, 2 right
    int32_t LeftOffset = 0;     // twips: x of the first cell's left edge relative to the text
    int32_t RelativeWidth = 0;  // 1/50 percent (5000 = 100 %); 0 = absolute
    int32_t Height = 0;         // twips: positive at least, negative exactly, 0 automatic
    int32_t DefaultInsets[4] = {0, 0, 0, 0};  // left, top, right, bottom
    THandle TableStartField = kNoHandle;
    std::vector<TTableCell> Cells;  // invariant: at most kMaxTableCells
    int32_t DistributedWidth = 0;    // the width the cells were last distributed for
    int32_t AppliedRelativeWidth = 0;
    uint8_t Distributed = 0;  // cleared after distribution
    THandle PrevRow = kNoHandle;  // written by the layout to detect changes
    THandle NextRow = kNoHandle;
    uint8_t CannotSplit = 0;  // cannot split across pages
    uint8_t HeadingRow = 0;   // repeated at the top of each page
    uint8_t WidthsDirty = 0;
    // The row's own borders (TRowBorderSide order) and shading: what a file gives the row as a whole; the cells'
    // borders default to them when a file leaves theirs unset.
    TCellBorder Borders[kRowBorderCount];
    uint32_t BackColor = 0xFF000000u;
    uint32_t PatternColor = 0xFF000000u;
    int32_t Shading = 0;
    int32_t Ordinal = 0;        // within its table, written by the layout
    TDocRangeRec Range{};       // written by the layout
};

// ==== row image: begin
// The row image: everything of a row that the table commands copy out and back, as one fixed block of 32-bit
// words, because the undo record of row formats keeps only the words that differ. Object references are handles;
// the values the layout writes are left out, so laying a table out never makes its rows differ.
struct TCellBorderImage {
    int32_t Width = 0;
    int32_t Style = 255;
    int32_t Color = static_cast<int32_t>(0xFF000000u);
    int32_t Distance = 0;
};

struct TTableCellImage {
    int32_t RightX = kUndefinedCellValue;
    int32_t Insets[4] = {kUndefinedCellValue, kUndefinedCellValue, kUndefinedCellValue, kUndefinedCellValue};
    uint8_t VertAlign = 0;
    uint8_t MergeFirst = 0;
    uint8_t Merged = 0;
    uint8_t RelativeWidth = 0;
    TCellBorderImage Borders[4];
    uint32_t BackColor = 0xFF000000u;
    uint32_t QuickParFormat = 0;
    uint32_t QuickCharFormat = 0;
    uint32_t PatternColor = 0xFF000000u;
    int32_t Shading = 0;
};

constexpr int kTableRowImageWords = 2518;
constexpr int kTableRowImageUsedWords = 10 + kMaxTableCells * 27 + 3 + kRowBorderCount * 4 + 3;

struct TTableRowImage {
    int32_t Alignment = 0;
    int32_t LeftOffset = 0;
    int32_t RelativeWidth = 0;
    int32_t Height = 0;
    int32_t DefaultInsets[4] = {0, 0, 0, 0};
    int32_t CellCount = 0;  // a row given more takes kMaxTableCells
    THandle TableStartField = kNoHandle;
    TTableCellImage Cells[kMaxTableCells];  // slots from CellCount on hold their defaults
    int32_t DistributedWidth = 0;
    int32_t AppliedRelativeWidth = 0;
    uint8_t Distributed = 0;
    uint8_t CannotSplit = 0;
    uint8_t HeadingRow = 0;
    uint8_t WidthsDirty = 0;
    TCellBorderImage Borders[kRowBorderCount];
    uint32_t BackColor = 0xFF000000u;
    uint32_t PatternColor = 0xFF000000u;
    int32_t Shading = 0;
    int32_t Reserved[kTableRowImageWords - kTableRowImageUsedWords] = {};
};
static_assert(sizeof(TCellBorderImage) == 4 * 4 && sizeof(TTableCellImage) == 27 * 4);
static_assert(sizeof(TTableRowImage) == kTableRowImageWords * 4, "the row image is 2518 32-bit words");
static_assert(offsetof(TTableRowImage, Reserved) == kTableRowImageUsedWords * 4);
// ==== row image: end

class TTableRow : public TObject, public TTableRowData {
public:
    TTableRow() : slot_(this) {}
    THandle Handle() const { return slot_.Get(); }

    int32_t GetCellCount() const { return static_cast<int32_t>(Cells.size()); }
    // Clamped to 0 .. kMaxTableCells; new cells take their defaults.
    void SetCellCount(int32_t n);
    TTableRowImage GetImage() const;
    // Cells beyond kMaxTableCells are dropped; the values the layout writes stay.
    void SetImage(const TTableRowImage& image);

private:
    THandleSlot slot_;
};
