// The character grid of the symbols window without its window: 16 columns of cells over a list of codes (the
// favourites grid: each with its own font), the top row and the scroll bar's figures, hit testing with the
// nearest-cell fallback, selection with scroll targets, the keys and the drag's auto-scroll ticks.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

constexpr int32_t kCharMapColumns = 16;
// Visible rows of the character grid and of the favourites grid.
constexpr int32_t kCharMapRows = 5;
constexpr int32_t kFavCharMapRows = 1;
// Cell size before ScaleForLargeFont.
constexpr int32_t kCharMapCellWidth = 30;
constexpr int32_t kCharMapCellHeight = 32;
// The auto-scroll tick of a drag: the main window's timer 12.
constexpr uint32_t kCharMapScrollTimer = 12;
constexpr uint32_t kCharMapScrollInterval = 150;

struct TCharMapScrollBar {
    bool enabled = false;
    int32_t max = 0;        // total rows - 1
    int32_t page = 0;       // visible rows
    int32_t largeStep = 0;  // max(1, visible rows - 1)
};

// What a selection changed, for the window to repaint and tell its owner.
struct TCharMapChange {
    bool any = false;          // false: nothing happened
    bool codeChanged = false;  // code or font: the owner's code box and buttons follow
    bool topChanged = false;   // repaint all; else only oldRow and newRow
    int32_t oldRow = 0;
    int32_t newRow = 0;
};

struct TCharMapPoint {
    int32_t x = 0;
    int32_t y = 0;
};

class TCharMapGrid {
public:
    // The favourites grid keeps a font per character. cellWidth and cellHeight are already scaled;
    // scrollBarWidth is the system's.
    TCharMapGrid(bool favourites, int32_t visibleRows, int32_t cellWidth, int32_t cellHeight,
                 int32_t scrollBarWidth);

    // The characters in display order; fonts holds one per code in the favourites grid (else it is ignored). The scroll
    // figures are set up again; the selection is left for the caller to renew (Reselect).
    void SetCharacters(std::vector<uint16_t> codes, std::vector<std::string> fonts = {});
    // After new characters: the selected code again when the list has it, else the first character.
    TCharMapChange Reselect();

    int32_t Count() const { return static_cast<int32_t>(codes_.size()); }
    uint16_t CodeAt(int32_t index) const { return codes_[static_cast<size_t>(index)]; }
    // The favourite's font, or "" in the character grid.
    const std::string& FontAt(int32_t index) const;
    bool Favourites() const { return favourites_; }

    int32_t Width() const { return kCharMapColumns * cellWidth_ + scrollBarWidth_ + 3; }
    int32_t Height() const { return visibleRows_ * cellHeight_ + 1; }
    int32_t CellWidth() const { return cellWidth_; }
    int32_t CellHeight() const { return cellHeight_; }
    int32_t VisibleRows() const { return visibleRows_; }
    int32_t TotalRows() const { return totalRows_; }
    int32_t TopRow() const { return topRow_; }
    TCharMapScrollBar ScrollBar() const;
    // The scroll bar moved by the user: the top row takes the position, held to the last screen; false when
    // it was held (the bar is set back to TopRow()). The magnifier hides.
    bool ScrollTo(int32_t position);

    // The cell's top-left corner in client coordinates (rows above the top give negative y).
    TCharMapPoint CellOrigin(int32_t index) const;
    // The magnifier's top-left corner relative to the grid: centred over the cell (5/3 of its size).
    TCharMapPoint MagnifierOrigin(int32_t index) const;

    // The character under a client point, clamped into the grid; -1 for an empty cell unless nearest, which
    // gives the visible character nearest by rows plus columns (the first in reading order on a tie). A grid
    // without characters has no cell (-1).
    int32_t HitTest(int32_t x, int32_t y, bool nearest) const;

    int32_t SelectedIndex() const { return selectedIndex_; }
    uint16_t SelectedCode() const { return selectedCode_; }
    const std::string& SelectedFont() const { return selectedFont_; }
    bool Magnified() const { return magnified_; }
    void HideMagnifier() { magnified_ = false; }

    // Selects the code (in the favourites grid: with that font). A code the grid lacks selects the first
    // character. scrollTarget is an index to bring into view first (the end of a Unicode block).
    TCharMapChange SelectChar(uint16_t code, const std::string& font, std::optional<int32_t> scrollTarget,
                              bool magnify);
    TCharMapChange SelectIndex(int32_t index, std::optional<int32_t> scrollTarget, bool magnify);

    // Home, End, the arrows, Page Up and Page Down (virtual-key codes); the selection is magnified. Other
    // keys and a grid without characters change nothing.
    TCharMapChange Key(uint16_t virtualKey);
    // One tick of the drag timer with the mouse at client y: above the grid one row up while rows are above
    // the top, below it one row down while rows remain below the screen.
    TCharMapChange DragTick(int32_t mouseY);

private:
    int32_t IndexOfCode(uint16_t code, const std::string& font) const;
    int32_t RowOf(int32_t index) const { return index / kCharMapColumns; }
    int32_t LastTopRow() const { return totalRows_ - visibleRows_; }

    bool favourites_ = false;
    int32_t visibleRows_;
    int32_t cellWidth_;
    int32_t cellHeight_;
    int32_t scrollBarWidth_;
    std::vector<uint16_t> codes_;
    std::vector<std::string> fonts_;  // invariant: one per code in the favourites grid, else empty
    int32_t totalRows_;               // invariant: max(visible rows, rows the codes fill)
    int32_t topRow_ = 0;              // invariant: 0 <= topRow_ <= totalRows_ - visibleRows_
    int32_t selectedIndex_ = 0;       // invariant: < Count() when there are characters
    uint16_t selectedCode_ = 0;
    std::string selectedFont_;
    bool magnified_ = false;
};
