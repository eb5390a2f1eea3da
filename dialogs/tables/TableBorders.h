// The cell borders of Table Properties without the window: what the preview's six edges show for the cells
// being formatted, the border clipboard, and borders applied to the row images with the cells across each
// edge following.
#pragma once
#include <cstdint>
#include <vector>

#include "dialogs/tables/TableColumns.h"

// The preview's edges, and the bits of a set of them.
enum TBorderSlot : int { slotLeft = 0, slotTop, slotRight, slotBottom, slotInsideH, slotInsideV, kBorderSlotCount };
constexpr uint8_t SlotBit(int slot) { return static_cast<uint8_t>(1u << slot); }
constexpr uint8_t kOuterSlots = 0x0F, kInnerSlots = 0x30, kAllSlots = 0x3F;

constexpr int32_t kUnsetBorderStyle = -1;  // no cell gave the edge a border yet
constexpr int32_t kMixedBorderStyle = static_cast<int32_t>(0x80000000u);
constexpr int32_t kNoBorderStyle = 255;
constexpr int32_t kSingleBorderStyle = 1;

// 0 one cell, 1 two rows, 2 two columns, 3 two rows and two columns.
enum TBorderPreviewShape : int { psOneCell = 0, psTwoRows = 1, psTwoColumns = 2, psGrid = 3 };

struct TTableBorderPreview {
    TCellBorderImage slots[kBorderSlotCount];
    int shape = psOneCell;
};

// The edges of the cells (merge continuations left out by the caller): an outer edge where a cell has no
// neighbour among them, an inner one where it has; each shows the stronger of the cell's border and the
// facing borders of the table's cells across it, and becomes mixed when the cells disagree.
TTableBorderPreview TableBorderPreview(const TRowImages& images, const std::vector<TCellRef>& cells);

bool IsRealBorder(const TCellBorderImage& border);  // a line: style 1 to 254
bool SameBorder(const TCellBorderImage& a, const TCellBorderImage& b);
TCellBorderImage NoBorder();
TCellBorderImage SingleBorder(int32_t width, int32_t color);

// "Copy Border" keeps one border in entry 0, "Copy All Borders" all six; for the program run.
struct TTableBorderClipboard {
    TCellBorderImage borders[kBorderSlotCount];
    bool all = false;
    TTableBorderClipboard();
};
TTableBorderClipboard& TableBorderClipboard();

struct TBorderApplication {
    uint8_t removeSet = 0;  // slots that lose their border
    uint8_t applySet = 0;   // slots that get one: the chosen line, or the clipboard's
    bool fromClipboard = false;
    bool wholeTable = false;  // the targets are every cell of the table
    int32_t width = 10;
    int32_t color = static_cast<int32_t>(0xFF000000u);
};

// The borders on the target cells (merge groups included); a cell across an edge takes the change when the
// whole table is the target, or when the targets cover its whole edge, else only when the change weakens its
// border without being stronger than the targets' own.
void ApplyTableBorders(TRowImages& images, const std::vector<TCellRef>& targets, const TBorderApplication& how);
