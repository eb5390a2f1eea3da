// The base of the formatting dialogs: OK first checks every numeric edit (and whatever a dialog adds to
// ValidateInputs) and keeps the dialog open on the first refusal.
#pragma once
#include "framework/dialogs/FormEx.h"

class TFormatDlgForm : public TStdDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TFormatDlgForm(TComponent* owner) : TStdDlgForm(owner) {}

    void ButtonsClick(TObject* sender) override;
};
