// "Drop Cap": the kind of drop capital of the selected paragraphs, how many lines it drops, its distance from
// the text and its font; edited in place.
#pragma once
#include <string>
#include <vector>

#include "dialogs/format/FormatDlgForm.h"
#include "editing/fields/DropCaps.h"

class TComboBoxW;
class TLabel;
class TPaintBox;
class TRadioButton;
class TUpDownEdit;

class TDropCapForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TDropCapForm(TComponent* owner);

    void AfterFormLoad() override;
    void Open(const TDropCapParams& rec, const std::wstring& font);
    // An edit shown empty for an undefined value is not checked; with the kind "none" nothing is.
    bool ValidateInputs() override;
    // The chosen font by its exact name, empty for "(current font)".
    std::wstring ChosenFont() const;

    TDropCapParams Rec{};

    TPaintBox* NoneBx = nullptr;
    TPaintBox* DroppedBx = nullptr;
    TPaintBox* MarginBx = nullptr;
    TRadioButton* NoneRadBtn = nullptr;
    TRadioButton* DroppedRadBtn = nullptr;
    TRadioButton* MarginRadBtn = nullptr;
    TLabel* LineLbl = nullptr;
    TUpDownEdit* LineEdt = nullptr;
    TLabel* DistLbl = nullptr;
    TUpDownEdit* DistEdt = nullptr;
    TLabel* FntLbl = nullptr;
    TComboBoxW* FntBx = nullptr;

private:
    void Fill();
    void SetKind(uint8_t kind);
    void PaintKind(TPaintBox& box, uint8_t kind);

    bool ready_ = false;
    std::vector<std::wstring> fontNames_;  // the list's items, "(current font)" first
};

// OK writes the record and the font name back (the name empty for "(current font)"); Cancel leaves both.
bool ShowDropCapDialog(TDropCapParams& rec, std::wstring& font);
