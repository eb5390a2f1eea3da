// "Proportional Font Scaling": the percentage by which the selection's font sizes are scaled.
#pragma once
#include <cstdint>

#include "dialogs/format/FormatDlgForm.h"

class TLabel;
class TUpDownEdit;

class TScaleFontForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TScaleFontForm(TComponent* owner);

    void AfterFormLoad() override;

    TLabel* ScaleLbl = nullptr;
    TUpDownEdit* PercentageUpDnEdt = nullptr;
};

// Starts from the last percentage used; on OK stores it back. True when the sizes change (not 100 %).
bool ShowScaleFontDialog(int32_t& percent);
