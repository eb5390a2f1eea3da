// "Font Sizes": the sizes the font-size boxes offer, in half-points, edited as a sorted list.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/format/FormatDlgForm.h"

class TButton;
class TListBox;
class TUpDownEdit;

class TFontSizesForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TFontSizesForm(TComponent* owner);

    void AfterFormLoad() override;
    void Open(const std::vector<int32_t>& sizes);
    void AddClick();
    void RemoveClick();
    void DefaultClick();

    std::vector<int32_t> Sizes;  // half-points, ascending
    TListBox* LstBx = nullptr;
    TUpDownEdit* UpDnEdt = nullptr;
    TButton* AddBtn = nullptr;
    TButton* RemoveBtn = nullptr;
    TButton* DefaultBtn = nullptr;

private:
    void Fill(int32_t selected);
};

// A size in half-points as the list shows it, in points: 21 is "10.5", 24 is "12".
std::string FontSizeText(int32_t halfPoints);
// A size typed in tenths of a point, to the nearest half-point: 103 gives 21.
int32_t TenthsToHalfPoints(int32_t tenths);

// True on OK, with the edited list in sizes.
bool ShowFontSizesDialog(std::vector<int32_t>& sizes);
