// A colour chosen in a dialog's colour palette combo box as a user chooses it: the box drops its palette down
// and the button of the colour is clicked, a special button ("Auto", "(None)", "(Any)") or a cell of the grid.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "dialogs/format/ModalDriver.h"
#include "dialogs/colors/ColorPal.h"

inline TModalDriver::TStep PickColorIn(std::string control, uint32_t color) {
    return [control, color](HWND d) {
        TWinControl* form = FindControl(d);
        auto* box = form ? dynamic_cast<TColorPalComboBox*>(form->FindOwnedByName(control)) : nullptr;
        ASSERT_NE(box, nullptr) << control << " is not a colour palette combo box";
        TColorPal& palette = *box->Palette();
        palette.BuildLayout();
        for (TColorPalButton* special : palette.SpecialButtons())
            if (special->Value == color) return special->Click();
        for (TColorPalButton* cell : palette.CellButtons())
            if (cell->Value == color) return cell->Click();
        FAIL() << control << " offers no button of colour " << std::hex << color;
    };
}

// The colour the box shows.
inline uint32_t ColorShownIn(HWND d, const std::string& control) {
    TWinControl* form = FindControl(d);
    auto* box = form ? dynamic_cast<TColorPalComboBox*>(form->FindOwnedByName(control)) : nullptr;
    return box ? box->Color() : kPalUndefinedColor;
}
