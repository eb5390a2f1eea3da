// The colour lists of the formatting dialogs: a first entry with its own meaning ("Auto", "(None)") and the 16
// basic colours, each item drawn as a swatch with its name; a colour that is none of them gets an item of
// its own. The toolbars' colour palette combo will take this place once it exists.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TComboBox;
struct TRect;

struct TColorEntry {
    std::string text;
    int32_t color;
};

// Makes the combo box owner-drawn and fills it: the first entries, then the basic colours.
void FillColorCombo(TComboBox& combo, const std::vector<TColorEntry>& first);
// Selects the item of the colour (none for undefined), adding a custom item when needed.
void SelectColor(TComboBox& combo, int32_t color);
// The colour of the selected item; kUndefined when none is selected.
int32_t SelectedColor(TComboBox& combo);
// Draws one item: its swatch in the given colour (none when it is not an RGB colour) and its name.
void DrawColorComboItem(TComboBox& combo, int32_t index, const TRect& rect, int32_t swatch);
// The colour an item stands for (the object it carries).
int32_t ColorComboItemColor(TComboBox& combo, int32_t index);
