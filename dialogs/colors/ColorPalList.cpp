// The palette grid's geometry and the editor's list. The grid is eight cells wide; the special buttons stand
// above it, the custom row below it and the two bottom buttons at the foot.
#include "dialogs/colors/ColorPalList.h"

#include <algorithm>

// Works out where the palette's buttons go and keeps the colour list that the editor changes,
// without touching a window. ComputeColorPalLayout depends on its request alone, so equal requests
// give equal layouts. TColorPalEditList pairs a list with a selection that is -1 or a valid index
// after each operation. RestoreDefault fills it without the automatic colour that
// DefaultColorPalette puts in front.
const uint32_t kDefaultColorPalette[kDefaultPaletteSize] = {
    0x000000, 0x4F4F2F, 0x908070, 0x696969, 0x808080, 0xA9A9A9, 0xC0C0C0, 0xD3D3D3, 0x006400, 0x008000, 0x808000,
    0x008080, 0xAAB220, 0xAACD66, 0x32CD9A, 0x00FF00, 0x800000, 0xFF0000, 0xEE687B, 0xFFBF00, 0xE6D8AD, 0xFFFF00,
    0xD4FF7F, 0xFFFFE0, 0x82004B, 0x800080, 0xCC3299, 0xD355BA, 0xFF00FF, 0xEE82EE, 0xDDA0DD, 0xFAE6E6, 0x8515C7,
    0x9314FF, 0xB469FF, 0xCBC0FF, 0x507FFF, 0x4763FF, 0x008CFF, 0x00A5FF, 0x00008B, 0x2222B2, 0x3C14DC, 0x0000FF,
    0x7A96E9, 0x7280FA, 0x8080F0, 0x7AA0FF, 0x000080, 0x8F8FBC, 0x2A2AA5, 0x1E69D2, 0x60A4F4, 0xB3DEF5, 0xC4E4FF,
    0xDCF8FF, 0x6BB7BD, 0x00D7FF, 0x00FFFF, 0x8CE6F0, 0xB9DAFF, 0xB5E4FF, 0xD2FAFA, 0xE0FFFF, 0xE1E4FF, 0xF5F0FF,
    0xE6F0FA, 0xF0FFFF, 0xDCF5F5, 0xFFF8F0, 0xFFFFF0, 0xFFFFFF};

std::vector<uint32_t> DefaultColorPalette() {
    std::vector<uint32_t> palette(1, kPalAutoColor);
    palette.insert(palette.end(), std::begin(kDefaultColorPalette), std::end(kDefaultColorPalette));
    return palette;
}

// The cell side d must be positive, as the custom row divides by it. With d = 21, one special, 72
// colours and no custom row, the width is 182 and the height 25 + 21 * 10 + 18 = 253.
TColorPalLayout ComputeColorPalLayout(const TColorPalLayoutRequest& r) {
    TColorPalLayout out;
    const int32_t d = r.cell;
    const std::vector<uint32_t>& list = r.palette;
    // The current colour gets its own row only if no shown button stands for it, so kPalAutoColor
    // with its special hidden becomes a custom cell.
    const bool custom =
        r.current != kPalUndefinedColor && std::find(list.begin(), list.end(), r.current) == list.end() &&
        !(r.showSpecial[0] && r.current == r.specialValue[0]) && !(r.showSpecial[1] && r.current == r.specialValue[1]);
    out.custom = custom;
    for (int i = 0; i < 2; ++i)
        if (r.showSpecial[i]) out.specialIndex[out.specials++] = i;
    // Rounds up: 72 colours take 9 rows, a 73rd starts another, and an empty list has none.
    const int32_t rows = static_cast<int32_t>((list.size() + 7) / 8);
    out.width = 8 * d + 14;
    out.height = out.specials * (d + 4) + (custom ? 2 * d / 3 : 0) + d * (rows + (custom ? 1 : 0) + 1) + 18;
    out.cellColors = list;
    if (custom) out.cellColors.push_back(r.current);
    for (int i = 0; i < out.specials; ++i) out.special[i] = {7, 7 + i * (d + 4), 8 * d, d + 4};
    const int32_t gridTop = 7 + out.specials * (d + 4);
    for (size_t i = 0; i < list.size(); ++i)
        out.cells.push_back({7 + static_cast<int32_t>(i % 8) * d, gridTop + static_cast<int32_t>(i / 8) * d, d, d});
    if (custom) {
        // Half a cell below the last row, right of the label, on a whole number of cells.
        const int32_t labelRoom = (r.customLabelWidth + 14 + d - 1) / d * d;
        // labelRoom is rounded up to whole cells so that this cell lines up with a grid column: a
        // label 70 wide with d = 21 gives 104 / 21 * 21 = 84 and left 91.
        const TPalRect cell{7 + labelRoom, gridTop + rows * d + d / 2, d, d};
        out.cells.push_back(cell);
        out.bevel = {7, cell.top - (d / 4 + 1), out.width - 14, 2};
        out.label = {14, cell.top, r.customLabelWidth, d};
        out.add = {cell.left + d, cell.top, d, d};
    }
    const int32_t half = (out.width - 14) / 2;
    // Measured from the bottom edge. At a height of 253 and d = 21 the top is 221, just where 9
    // rows starting at 32 end.
    out.more = {7, out.height - (d + 4) - 7, half, d + 4};
    out.customize = {7 + half, out.height - (d + 4) - 7, half, d + 4};
    return out;
}

TColorPalEditList::TColorPalEditList(std::vector<uint32_t> colors) : colors_(std::move(colors)) {
    selected_ = colors_.empty() ? -1 : 0;
}

// An index out of range clears the selection instead of being clamped.
void TColorPalEditList::Select(int32_t index) {
    selected_ = index >= 0 && index < static_cast<int32_t>(colors_.size()) ? index : -1;
}

// A colour already listed succeeds even in a full list, since nothing is added.
bool TColorPalEditList::Add(uint32_t color) {
    auto at = std::find(colors_.begin(), colors_.end(), color);
    if (at == colors_.end()) {
        if (colors_.size() >= kMaxPaletteColors) return false;
        at = colors_.insert(colors_.end(), color);
    }
    selected_ = static_cast<int32_t>(at - colors_.begin());
    return true;
}

void TColorPalEditList::Change(uint32_t color) {
    if (CanChange()) colors_[static_cast<size_t>(selected_)] = color;
}

void TColorPalEditList::Delete() {
    if (!CanDelete()) return;
    colors_.erase(colors_.begin() + selected_);
    const auto count = static_cast<int32_t>(colors_.size());
    // The index stays, so the following colour becomes selected; after the last one goes it steps
    // back. Deleting index 2 of three gives min(2, 1) = 1.
    selected_ = count == 0 ? -1 : std::min(selected_, count - 1);
}

void TColorPalEditList::MoveUp() {
    if (!CanMoveUp()) return;
    std::swap(colors_[static_cast<size_t>(selected_)], colors_[static_cast<size_t>(selected_ - 1)]);
    // The selection follows the moved colour, so repeated calls carry it further up.
    --selected_;
}

void TColorPalEditList::MoveDown() {
    if (!CanMoveDown()) return;
    std::swap(colors_[static_cast<size_t>(selected_)], colors_[static_cast<size_t>(selected_ + 1)]);
    ++selected_;
}

void TColorPalEditList::RestoreDefault() {
    colors_.assign(std::begin(kDefaultColorPalette), std::end(kDefaultColorPalette));
    selected_ = 0;
}
