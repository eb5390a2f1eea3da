// "Plain Text Files": whether Save As asks for the encoding of a plain-text file, or which encoding and line
// ends it always uses.
#pragma once
#include <cstdint>

#include "dialogs/format/FormatDlgForm.h"

class TComboBox;
class TRadioButton;

struct TTxtSettings {
    int32_t encoding = -1;  // -1: show the File Conversion dialog; else 0 to 11
    int32_t lineEnd = 0;    // 0 CR LF, 1 CR, 2 LF, 3 LF CR
};

class TTxtSettingsForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TTxtSettingsForm(TComponent* owner);

    void AfterFormLoad() override;
    void Open(const TTxtSettings& settings);
    TTxtSettings Result();

    TRadioButton* ShowDlgRadBtn = nullptr;
    TRadioButton* UseOptsRadBtn = nullptr;
    TComboBox* EncCmbBx = nullptr;
    TComboBox* LineEndCmbBx = nullptr;

private:
    void UpdateControls();
};

// True on OK, with the choice in settings.
bool ShowPlainTextSettingsDialog(TTxtSettings& settings);
