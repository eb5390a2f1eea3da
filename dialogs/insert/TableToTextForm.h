// "Convert Table to Text": the separator the cells' texts are joined with, starting from the last one used.
#pragma once
#include <cstdint>

#include "dialogs/format/FormatDlgForm.h"

class TEdit;
class TRadioButton;

class TTableToTextForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TTableToTextForm(TComponent* owner) : TFormatDlgForm(owner) {}

    void AfterFormLoad() override;
    // The radio button of a separator: 2 paragraph marks, 44 commas, below 32 tabs, any other "Other:".
    void ShowSeparator(int32_t separator);
    // "Other:" enables its character box; the others disable it.
    void RadBtnClick(TObject* sender);
    // OK: "Other:" needs a character.
    bool ValidateInputs() override;
    // The chosen separator; a control character typed as "Other:" means tabs.
    int32_t Separator() const;

    TRadioButton* ParRadBtn = nullptr;
    TRadioButton* TabRadBtn = nullptr;
    TRadioButton* CommaRadBtn = nullptr;
    TRadioButton* OtherRadBtn = nullptr;
    TEdit* Edt = nullptr;
};

// Runs the dialog from separator; true on OK with separator set to the choice.
bool AskTableToTextSeparator(int32_t& separator);
