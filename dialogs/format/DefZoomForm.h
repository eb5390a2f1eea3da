// "Default Zoom": the zoom documents open with (off, a percentage or a fit mode).
#pragma once
#include "dialogs/format/ZoomForm.h"

class TCheckBox;

class TDefZoomForm : public TZoomChoiceForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TDefZoomForm(TComponent* owner);

    void AfterFormLoad() override;
    void ButtonsClick(TObject* sender) override;
    void ControlChange(TObject* sender) override;

    TCheckBox* ChkBx = nullptr;
    TDefZoomState State;

private:
    void Fill(TObject* skip);
};

// Edits the "DefZoom" option; true on OK, when the option took the dialog's value.
bool ShowDefaultZoomDialog();
