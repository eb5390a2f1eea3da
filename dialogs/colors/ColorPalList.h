// The colour palette without its windows: the reserved colour values, the 72 default colours, where the
// palette grid puts its buttons, and the editor's working list with its moves and which of them are possible.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kPalAutoColor = 0xFF000000;       // the automatic colour; entry 0 of the stored palette
constexpr uint32_t kPalAnyColor = 0xFE000000;        // no swatch is drawn for it
constexpr uint32_t kPalUndefinedColor = 0x80000000;  // a mixed selection: no current colour

constexpr int kDefaultPaletteSize = 72;
// The most colours a palette holds: a longer stored value is cut, and the editor and the add button stop there.
constexpr size_t kMaxPaletteColors = 256;
extern const uint32_t kDefaultColorPalette[kDefaultPaletteSize];
// The stored form: the automatic colour, then the 72 defaults.
std::vector<uint32_t> DefaultColorPalette();

struct TPalRect {
    int32_t left = 0, top = 0, width = 0, height = 0;
};

struct TColorPalLayoutRequest {
    std::vector<uint32_t> palette;  // entries 1 to the end of the stored palette
    uint32_t current = kPalUndefinedColor;
    bool showSpecial[2] = {true, false};
    uint32_t specialValue[2] = {kPalAutoColor, kPalAnyColor};
    int32_t cell = 21;             // d: the side of a cell
    int32_t customLabelWidth = 0;  // the width of "Custom color:"
};

struct TColorPalLayout {
    int32_t width = 0, height = 0;
    int specials = 0;                  // special buttons shown
    TPalRect special[2];               // those shown, from the first
    int specialIndex[2] = {-1, -1};    // which special (0 or 1) each shown button is
    std::vector<uint32_t> cellColors;  // the grid's colours; the custom cell last when custom
    std::vector<TPalRect> cells;
    bool custom = false;         // the current colour gets a cell, a label and an add button of its own
    TPalRect bevel, label, add;  // label: its left and the row it is centred on
    TPalRect more, customize;
};

TColorPalLayout ComputeColorPalLayout(const TColorPalLayoutRequest& request);

// The palette editor's list: the colours in order and the selected one (-1 none). Each change keeps the
// selection where the user expects it.
class TColorPalEditList {
public:
    explicit TColorPalEditList(std::vector<uint32_t> colors);

    const std::vector<uint32_t>& Colors() const { return colors_; }
    int32_t Selected() const { return selected_; }
    void Select(int32_t index);

    // A colour not yet listed is added at the end; either way its item is selected. False when the list is full.
    bool Add(uint32_t color);
    // The selected item's colour is replaced.
    void Change(uint32_t color);
    void Delete();
    void MoveUp();
    void MoveDown();
    void RestoreDefault();

    bool CanChange() const { return !colors_.empty() && selected_ >= 0; }
    bool CanDelete() const { return CanChange(); }
    bool CanMoveUp() const { return CanDelete() && selected_ > 0; }
    bool CanMoveDown() const { return CanDelete() && selected_ < static_cast<int32_t>(colors_.size()) - 1; }

private:
    std::vector<uint32_t> colors_;
    int32_t selected_ = -1;
};
