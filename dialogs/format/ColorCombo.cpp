// Colour combo boxes. Each item's object is the colour value itself, so custom colours and the special
// first entries need no table beside the list.
#include "dialogs/format/ColorCombo.h"

#include <cstdint>
#include <cstdio>

#include "foundation/BasicColors.h"
#include "foundation/FormatRec.h"
#include "framework/base/ControlCanvas.h"
#include "framework/controls/ComboBox.h"

namespace {

// Fills, draws and reads owner-drawn colour lists whose items carry their colour in the object
// pointer. FillColorCombo sets up the items and the drawing handler; SelectColor and SelectedColor
// then translate between a colour and the selected item, with kUndefined standing for no
// selection. The combo itself holds all the state, so the list has to be filled before a colour is
// selected.
const char* const kBasicColorNames[kBasicColorCount] = {
    "Auto",         "Black",    "Blue",        "Cyan",      "Green",     "Magenta",
    "Red",          "Yellow",   "White",       "Dark Blue", "Dark Cyan", "Dark Green",
    "Dark Magenta", "Dark Red", "Dark Yellow", "Dark Gray", "Light Gray"};

// Going through uint32_t prevents sign extension where pointers have 64 bits: -1 becomes
// 0xFFFFFFFF, and ColorOf turns it back into -1.
void* AsObject(int32_t color) {
    return reinterpret_cast<void*>(static_cast<intptr_t>(static_cast<uint32_t>(color)));
}

int32_t ColorOf(void* object) {
    return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<intptr_t>(object)));
}

// A set top byte marks a value that is not plain RGB, so such an item is drawn without a swatch.
bool IsRealColor(int32_t color) {
    return (static_cast<uint32_t>(color) & 0xFF000000u) == 0;
}

}  // namespace

int32_t ColorComboItemColor(TComboBox& combo, int32_t index) {
    if (index < 0 || index >= combo.Items().Count()) return kUndefined;
    return ColorOf(combo.Items().GetObject(index));
}

void DrawColorComboItem(TComboBox& combo, int32_t index, const TRect& rect, int32_t swatchColor) {
    TControlCanvas& canvas = combo.Canvas();
    // The background is painted before the index check, so a call without a valid item still
    // clears its rectangle.
    canvas.FillRect(rect);
    if (index < 0 || index >= combo.Items().Count()) return;
    int textLeft = rect.left + 4;
    if (IsRealColor(swatchColor)) {
        // The swatch is twice as wide as it is high: a 16 pixel row gives 24 by 12, and the text
        // starts 32 pixels from the left.
        const TRect swatch{rect.left + 3, rect.top + 2, rect.left + 3 + 2 * (rect.bottom - rect.top - 4),
                           rect.bottom - 2};
        const TColorValue background = canvas.Brush().GetColor();
        canvas.Brush().SetColor(swatchColor);
        canvas.FillRect(swatch);
        canvas.Brush().SetColor(0x808080);
        canvas.FrameRect(swatch);
        canvas.Brush().SetColor(background);
        textLeft = swatch.right + 5;
    }
    canvas.TextOut(textLeft, rect.top + 1, combo.Items().Get(index));
}

void FillColorCombo(TComboBox& combo, const std::vector<TColorEntry>& first) {
    combo.SetStyle(csOwnerDrawFixed);
    combo.Items().Clear();
    for (const TColorEntry& entry : first) combo.Items().AddObject(entry.text, AsObject(entry.color));
    // Starts at 1 because entry 0, "Auto", is left to the caller's first entries.
    for (int i = 1; i < kBasicColorCount; ++i)
        combo.Items().AddObject(kBasicColorNames[i], AsObject(static_cast<int32_t>(kBasicColors[i])));
    combo.SetDropDownCount(combo.Items().Count());
    combo.OnDrawItem = [&combo](TObject*, int32_t index, const TRect& rect, TOwnerDrawState) {
        DrawColorComboItem(combo, index, rect, ColorComboItemColor(combo, index));
    };
}

void SelectColor(TComboBox& combo, int32_t color) {
    if (color == kUndefined) {
        combo.SetItemIndex(-1);
        return;
    }
    // Looking the colour up first keeps a custom colour selected twice from getting a second item.
    int index = combo.Items().IndexOfObject(AsObject(color));
    if (index < 0) {
        char text[16];
        std::snprintf(text, sizeof(text), "#%06X", static_cast<unsigned>(color) & 0xFFFFFFu);
        index = combo.Items().AddObject(text, AsObject(color));
    }
    combo.SetItemIndex(index);
}

int32_t SelectedColor(TComboBox& combo) {
    const int32_t index = combo.GetItemIndex();
    if (index < 0) return kUndefined;
    return ColorOf(combo.Items().GetObject(index));
}
