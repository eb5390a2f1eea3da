// "Text Cursor Options": thickness and colour of the standard and the overwrite text cursor, and the size and
// colour of the indicator at its ends, with a blinking preview of both cursors.
#pragma once
#include <cstdint>

#include "dialogs/format/FormatDlgForm.h"

class TCheckBox;
class TComboBox;
class TPaintBox;
class TTrackBar;

// The seven values of the settings table's "Edit" key, in their order there.
struct TCaretSettings {
    int32_t flags = 0;           // "CaretFlags": the indicator bit
    int32_t width = 0;           // "CaretCX": 0 is "Auto"
    int32_t color = 0;           // "CaretCol"
    int32_t ovrWidth = 5;        // "CaretOvrCX"
    int32_t ovrColor = 0xFF;     // "CaretOvrCol"
    int32_t indSize = 1;         // "CaretIndCX", 1 to 9
    int32_t indColor = 0xFF00;   // "CaretIndCol"
    bool operator==(const TCaretSettings&) const = default;
};

class TCaretOptForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TCaretOptForm(TComponent* owner);

    void AfterFormLoad() override;
    void Dispatch(TMessage& message) override;
    void Open(const TCaretSettings& settings);
    // The controls as settings; a white cursor is stored as 0.
    TCaretSettings Result();

    TComboBox* ThickCmbBx = nullptr;
    TComboBox* ColCmbBx = nullptr;
    TComboBox* OvrThickCmbBx = nullptr;
    TComboBox* OvrColCmbBx = nullptr;
    TCheckBox* IndChkBx = nullptr;
    TTrackBar* IndSizeTrkBr = nullptr;
    TComboBox* IndColCmbBx = nullptr;
    TPaintBox* PreviewPntBx = nullptr;
    bool CaretShown = true;  // the preview's blink phase
    int32_t Flags = 0;       // the opened flags: bits other than the indicator's are kept

private:
    void Changed();
    void PaintPreview();
};

// True on OK, with the choice in settings.
bool ShowCaretOptionsDialog(TCaretSettings& settings);
