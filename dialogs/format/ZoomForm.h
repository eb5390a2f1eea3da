// "Zoom": changes the active document's zoom live while the user chooses, and puts it back on Cancel.
// Its layout (seven radio buttons and a percentage edit) is shared with "Default Zoom".
#pragma once
#include "dialogs/format/FormatDlgForm.h"
#include "dialogs/format/ZoomState.h"

class TButton;
class TDoc;
class TGroupBox;
class TRadioButton;
class TUpDownEdit;

// The controls both zoom dialogs have, in kZoomButtons order for the radio buttons.
class TZoomChoiceForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TZoomChoiceForm(TComponent* owner);

    void AfterFormLoad() override;
    // A radio button or the edit changed; ignored while the dialog fills its own controls.
    virtual void ControlChange(TObject* sender);

    TRadioButton* Button(int i) const;
    int ButtonIndexOf(TObject* sender) const;

    TGroupBox* ZoomGrp = nullptr;
    TRadioButton* Btn200 = nullptr;
    TRadioButton* BTn100 = nullptr;
    TRadioButton* Btn75 = nullptr;
    TRadioButton* BtnPage = nullptr;
    TRadioButton* BtnText = nullptr;
    TRadioButton* BtnWhole = nullptr;
    TRadioButton* BtnTwo = nullptr;
    TUpDownEdit* Edt = nullptr;

protected:
    // False while the dialog fills its controls (TReadyGuard).
    bool ready_ = false;
};

// Applies a zoom choice to the active document (the zoom data command).
using TZoomApply = void (*)(TZoomChoice zoom);

class TZoomForm : public TZoomChoiceForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TZoomForm(TComponent* owner);

    // The document whose zoom is shown and the way a choice reaches it; then the controls are filled.
    void Open(TDoc& doc, TZoomApply apply);
    void ControlChange(TObject* sender) override;

    TButton* DefBtn = nullptr;

private:
    void Fill(TObject* skip);
    TZoomChoice Current() const;

    TDoc* doc_ = nullptr;
    TZoomApply apply_ = nullptr;
};

// The Zoom dialog on the document: each choice is applied at once; anything but OK restores the zoom the
// document had.
void ShowZoomDialog(TDoc& doc, TZoomApply apply);
