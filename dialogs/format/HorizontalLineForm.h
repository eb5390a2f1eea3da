// "Horizontal Line": the width of a line (a percentage of the text width, or a length), its thickness, colour
// and alignment; the properties change in place as the controls change.
#pragma once
#include <cstdint>
#include <string>

#include "dialogs/format/FormatDlgForm.h"

class TButton;
class TCheckBox;
class TColorPalComboBox;
class TComboBox;
class TLabel;
class TRadioButton;
class TShapeProps;
class TUpDownEdit;

// The Internal "Flags" bit that makes new horizontal lines without this dialog.
constexpr uint32_t kNoHorizontalLineDialogFlag = 0x8;

class THRForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit THRForm(TComponent* owner);

    void AfterFormLoad() override;
    // availableWidth: twips, the text width a percentage is taken of.
    void Open(TShapeProps& props, int32_t availableWidth);
    bool ValidateInputs() override;
    bool PercentMode() const;

    TLabel* WLbl = nullptr;
    TUpDownEdit* WEdt = nullptr;
    TLabel* WCmbLbl = nullptr;
    TComboBox* WCmbBx = nullptr;
    TLabel* HLbl = nullptr;
    TUpDownEdit* HEdt = nullptr;
    TLabel* ColorLbl = nullptr;
    TColorPalComboBox* ColorBox = nullptr;
    TRadioButton* LBtn = nullptr;
    TRadioButton* CBtn = nullptr;
    TRadioButton* RBtn = nullptr;
    TCheckBox* OmitBox = nullptr;
    TButton* DefBtn = nullptr;

private:
    void Fill();
    void ShowWidth();
    void SwitchMeasure();
    void OmitClick();
    void DefaultClick();

    TShapeProps* props_ = nullptr;
    int32_t available_ = 0;
    bool ready_ = false;
};

// OK keeps the edited properties; Cancel gives back those it was opened with.
bool ShowHorizontalLineDialog(TShapeProps& props, int32_t availableWidth);
// The stored default text for the properties: colour and the four width, height and alignment values.
std::string HorizontalLineDefaultText(const TShapeProps& props);
