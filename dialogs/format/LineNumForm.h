// "Line Numbers": a section's line-numbering settings, edited in place.
#pragma once
#include "dialogs/format/FormatDlgForm.h"
#include "document/sections/PageParams.h"

class TCheckBox;
class TGroupBox;
class TLabel;
class TRadioButton;
class TUpDownEdit;

class TLineNumForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TLineNumForm(TComponent* owner);

    void AfterFormLoad() override;
    void Open(const TLineNumberingRec& rec);
    // With numbering off nothing is checked; otherwise the start, distance and count-by edits in turn.
    bool ValidateInputs() override;

    TLineNumberingRec Rec{};

    TCheckBox* EnableChkBx = nullptr;
    TLabel* StartAtLbl = nullptr;
    TUpDownEdit* StartAtEdt = nullptr;
    TLabel* DistLbl = nullptr;
    TUpDownEdit* DistEdt = nullptr;
    TLabel* ModLbl = nullptr;
    TUpDownEdit* ModEdt = nullptr;
    TGroupBox* NumberingGrp = nullptr;
    TRadioButton* PageRadBtn = nullptr;
    TRadioButton* SectRadBtn = nullptr;
    TRadioButton* ContRadBtn = nullptr;

private:
    void Fill();
    void EnableControls();
    void ControlChange(TObject* sender);
    bool ready_ = false;
};

// OK writes the record back; Cancel leaves it.
bool ShowLineNumbersDialog(TLineNumberingRec& rec);
