// Indexes run row by row (index = row x 16 + column). Every selection goes through SelectIndex, which brings
// a scroll target into view first and then the selected row, so a Unicode block's first character ends up
// selected with as much of the block shown as fits; the top row never passes the last screen.
#include "dialogs/insert/CharMapGrid.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

namespace {
// Shared empty font for the character grid: FontAt returns a reference, so it needs an object that
// outlives the call.
const std::string kNoFont;
}  // namespace

// Rows and cell sizes are raised to at least 1 because HitTest divides by the cell size.
// totalRows_ is initialised from the already raised visibleRows_, which works because visibleRows_
// is declared before it.
TCharMapGrid::TCharMapGrid(bool favourites, int32_t visibleRows, int32_t cellWidth, int32_t cellHeight,
                           int32_t scrollBarWidth)
    : favourites_(favourites),
      visibleRows_(std::max(visibleRows, 1)),
      cellWidth_(std::max(cellWidth, 1)),
      cellHeight_(std::max(cellHeight, 1)),
      scrollBarWidth_(scrollBarWidth),
      totalRows_(visibleRows_) {}

// selectedCode_ and selectedFont_ keep their old values, so Reselect can look them up in the new
// list.
void TCharMapGrid::SetCharacters(std::vector<uint16_t> codes, std::vector<std::string> fonts) {
    codes_ = std::move(codes);
    fonts_.clear();
    if (favourites_) {
        fonts_ = std::move(fonts);
        // Missing fonts become empty and surplus ones are dropped, so FontAt can index fonts_ with
        // any valid code index.
        fonts_.resize(codes_.size());
    }
    // Rounds up to whole rows: 33 codes give (33 + 15) / 16 = 3, which becomes 5 when five rows
    // are visible.
    totalRows_ = std::max(visibleRows_, (Count() + kCharMapColumns - 1) / kCharMapColumns);
    topRow_ = std::clamp(topRow_, 0, LastTopRow());
    if (selectedIndex_ >= Count()) selectedIndex_ = 0;
}

// The magnifier state is carried over. When the code is found at its old index the result reports
// no change, even if other cells now differ.
TCharMapChange TCharMapGrid::Reselect() {
    if (codes_.empty()) return {};
    const int32_t index = IndexOfCode(selectedCode_, selectedFont_);
    return SelectIndex(index < 0 ? 0 : index, std::nullopt, magnified_);
}

const std::string& TCharMapGrid::FontAt(int32_t index) const {
    return favourites_ ? fonts_[static_cast<size_t>(index)] : kNoFont;
}

TCharMapScrollBar TCharMapGrid::ScrollBar() const {
    TCharMapScrollBar bar;
    bar.enabled = totalRows_ > visibleRows_;
    if (bar.enabled) {
        // With the page set, a Windows scroll bar stops at max - page + 1: 20 rows with 5 visible
        // give 19 - 5 + 1 = 15, which equals LastTopRow().
        bar.max = totalRows_ - 1;
        bar.page = visibleRows_;
        bar.largeStep = std::max(1, visibleRows_ - 1);
    }
    return bar;
}

// Only the view moves; the selection stays and may end up outside the visible rows.
bool TCharMapGrid::ScrollTo(int32_t position) {
    topRow_ = std::clamp(position, 0, LastTopRow());
    magnified_ = false;
    return topRow_ == position;
}

TCharMapPoint TCharMapGrid::CellOrigin(int32_t index) const {
    return {index % kCharMapColumns * cellWidth_, (RowOf(index) - topRow_) * cellHeight_};
}

TCharMapPoint TCharMapGrid::MagnifierOrigin(int32_t index) const {
    const TCharMapPoint cell = CellOrigin(index);
    // The magnifier is 5/3 of the cell, so the extra 2/3 is split evenly: a cell 30 wide gets 50,
    // starting 10 to the left. The first column therefore gives a negative x.
    return {cell.x - cellWidth_ / 3, cell.y - cellHeight_ / 3};
}

int32_t TCharMapGrid::HitTest(int32_t x, int32_t y, bool nearest) const {
    if (codes_.empty()) return -1;
    x = std::clamp(x, 0, Width() - 2);
    y = std::clamp(y, 0, Height() - 2);
    // Width() includes the scroll bar, so a point over it would give a column past 15 without this
    // limit.
    const int32_t column = std::min(x / cellWidth_, kCharMapColumns - 1);
    const int32_t row = topRow_ + std::min(y / cellHeight_, visibleRows_ - 1);
    const int32_t index = row * kCharMapColumns + column;
    if (index < Count()) return index;
    if (!nearest) return -1;
    int32_t best = -1;
    int32_t bestDistance = INT32_MAX;
    // The search covers visible characters only. With 35 codes and top row 0, a click at row 2,
    // column 5 finds index 21 (distance 1) before index 34 (distance 3).
    const int32_t end = std::min(Count(), (topRow_ + visibleRows_) * kCharMapColumns);
    for (int32_t i = topRow_ * kCharMapColumns; i < end; ++i) {
        const int32_t distance = std::abs(i % kCharMapColumns - column) + std::abs(RowOf(i) - row);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

// The font counts only in the favourites grid; the character grid returns the first match of the
// code, or -1.
int32_t TCharMapGrid::IndexOfCode(uint16_t code, const std::string& font) const {
    if (favourites_) {
        // The last one: a favourite added again sits at the end.
        for (int32_t i = Count() - 1; i >= 0; --i)
            if (codes_[static_cast<size_t>(i)] == code && fonts_[static_cast<size_t>(i)] == font) return i;
        return -1;
    }
    const auto found = std::find(codes_.begin(), codes_.end(), code);
    return found == codes_.end() ? -1 : static_cast<int32_t>(found - codes_.begin());
}

TCharMapChange TCharMapGrid::SelectChar(uint16_t code, const std::string& font,
                                        std::optional<int32_t> scrollTarget, bool magnify) {
    if (codes_.empty()) return {};
    const int32_t index = IndexOfCode(code, favourites_ ? font : kNoFont);
    return SelectIndex(index < 0 ? 0 : index, scrollTarget, magnify);
}

TCharMapChange TCharMapGrid::SelectIndex(int32_t index, std::optional<int32_t> scrollTarget, bool magnify) {
    if (codes_.empty()) return {};
    index = std::clamp(index, 0, Count() - 1);
    const uint16_t code = codes_[static_cast<size_t>(index)];
    const std::string& font = FontAt(index);
    // Compares code and font rather than index, so moving between two equal favourites moves the
    // selection without reporting a code change.
    const bool codeChanged = code != selectedCode_ || font != selectedFont_;
    // A scroll target always goes on, since the view may have to move even when the selection
    // stays.
    if (!codeChanged && index == selectedIndex_ && magnify == magnified_ && !scrollTarget) return {};

    TCharMapChange change;
    change.any = true;
    change.codeChanged = codeChanged;
    change.oldRow = RowOf(selectedIndex_);
    change.newRow = RowOf(index);
    int32_t top = topRow_;
    if (scrollTarget) {
        // The target is handled first so that the selected row has the last word. With 5 rows
        // visible, top 0 and row 10 selected, target row 12 gives top 8, showing both; target row
        // 20 gives 16, which the next step pulls back to 10.
        const int32_t targetRow = RowOf(std::clamp(*scrollTarget, 0, Count() - 1));
        if (targetRow < top)
            top = targetRow;
        else if (targetRow >= top + visibleRows_)
            top = targetRow - visibleRows_ + 1;
    }
    if (change.newRow < top)
        top = change.newRow;
    else if (change.newRow >= top + visibleRows_)
        top = change.newRow - visibleRows_ + 1;
    top = std::clamp(top, 0, LastTopRow());
    // Must be compared before topRow_ is overwritten.
    change.topChanged = top != topRow_;
    topRow_ = top;
    selectedIndex_ = index;
    selectedCode_ = code;
    selectedFont_ = font;
    magnified_ = magnify;
    return change;
}

TCharMapChange TCharMapGrid::Key(uint16_t virtualKey) {
    if (codes_.empty()) return {};
    const int32_t last = Count() - 1;
    // A page is one row less than the screen, so one row stays in view as context.
    const int32_t step = std::max(1, visibleRows_ - 1);
    switch (virtualKey) {
    case VK_HOME: return SelectIndex(0, std::nullopt, true);
    case VK_END: return SelectIndex(last, std::nullopt, true);
    case VK_LEFT: return SelectIndex(std::max(selectedIndex_ - 1, 0), std::nullopt, true);
    case VK_RIGHT: return SelectIndex(std::min(selectedIndex_ + 1, last), std::nullopt, true);
    case VK_UP:
        if (selectedIndex_ < kCharMapColumns) return {};
        return SelectIndex(selectedIndex_ - kCharMapColumns, std::nullopt, true);
    case VK_DOWN:
        if (RowOf(selectedIndex_) >= RowOf(last)) return {};
        // The limit handles a short last row: with 35 codes, Down from index 30 lands on 34
        // instead of 46.
        return SelectIndex(std::min(selectedIndex_ + kCharMapColumns, last), std::nullopt, true);
    // Paging counts from the top row, not from the selection, and selects the first cell of the
    // new top row.
    case VK_PRIOR: return SelectIndex(std::max(topRow_ - step, 0) * kCharMapColumns, std::nullopt, true);
    case VK_NEXT: {
        if (topRow_ + visibleRows_ >= totalRows_) return {};
        const int32_t top = std::min(topRow_ + step, LastTopRow());
        // Passing the last index as target makes the new row the top one. With 20 rows, 5 visible
        // and top 2, the new row 6 is already in view and would not scroll; the target first moves
        // the top to 15, then selecting row 6 pulls it back to 6.
        return SelectIndex(top * kCharMapColumns, last, true);
    }
    default: return {};
    }
}

// Each tick moves the selection by a row and leaves scrolling to SelectIndex, so the view moves
// only once the selected row would leave it.
TCharMapChange TCharMapGrid::DragTick(int32_t mouseY) {
    if (codes_.empty()) return {};
    if (mouseY < 0 && topRow_ > 0 && selectedIndex_ >= kCharMapColumns)
        return SelectIndex(selectedIndex_ - kCharMapColumns, std::nullopt, true);
    if (mouseY >= Height() && topRow_ + visibleRows_ < totalRows_)
        return SelectIndex(std::min(selectedIndex_ + kCharMapColumns, Count() - 1), std::nullopt, true);
    return {};
}
