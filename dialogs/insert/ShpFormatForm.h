// "Picture": text wrapping, position and size of one or more pictures at once. The dialog edits copies of the
// pictures' properties; controls show what all pictures share and a change applies to every copy.
#pragma once
#include <cstdint>
#include <vector>

#include "dialogs/format/FormatDlgForm.h"

class TCheckBox;
class TComboBox;
class TLabel;
class TListBox;
class TPageControl;
class TPanel;
class TRadioButton;
class TShape;
class TShapeProps;
class TUpDownEdit;

class TShpFormatForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TShpFormatForm(TComponent* owner);

    void AfterFormLoad() override;
    bool ValidateInputs() override;

    // Both lists in the same order; the form owns neither.
    void Open(const std::vector<TShape*>& shapes, const std::vector<TShapeProps*>& props);
    // The merged view; changed: the control that changed, left as the user has it.
    void UpdateControls(TObject* changed = nullptr);
    // A control changed: applied to every copy, last to first, then the merged view.
    void ControlChange(TObject* sender);
    void UpdateAspectRatios();
    // The selected style button, -1 when none.
    int SelectedStyle() const { return selectedStyle_; }
    // A click on the style button as the user's.
    void ClickStyle(int style);

    TPageControl* Pages = nullptr;
    TPanel* WrapStylePanel = nullptr;
    TListBox* StyleBtns[7] = {};
    TLabel* StyleLbls[7] = {};
    TRadioButton* BothSidesBtn = nullptr;
    TRadioButton* LSideBtn = nullptr;
    TRadioButton* RSideBtn = nullptr;
    TRadioButton* LargestSideBtn = nullptr;
    TUpDownEdit* TDistEdt = nullptr;
    TUpDownEdit* BDistEdt = nullptr;
    TUpDownEdit* LDistEdt = nullptr;
    TUpDownEdit* RDistEdt = nullptr;
    TRadioButton* HorAlignBtn = nullptr;
    TComboBox* HorAlignBox = nullptr;
    TComboBox* HorAlignRelBox = nullptr;
    TRadioButton* HorAbsBtn = nullptr;
    TUpDownEdit* HorAbsEdit = nullptr;
    TComboBox* HorAbsRelBox = nullptr;
    TRadioButton* VerAlignBtn = nullptr;
    TComboBox* VerAlignBox = nullptr;
    TComboBox* VerAlignRelBox = nullptr;
    TRadioButton* VerAbsBtn = nullptr;
    TUpDownEdit* VerAbsEdit = nullptr;
    TComboBox* VerAbsRelBox = nullptr;
    TUpDownEdit* WidthEdit = nullptr;
    TUpDownEdit* HeightEdit = nullptr;
    TUpDownEdit* ScaleXEdit = nullptr;
    TUpDownEdit* ScaleYEdit = nullptr;
    TCheckBox* LockAspectBox = nullptr;
    TCheckBox* ZoomPageBox = nullptr;
    TLabel* InfoLbl2 = nullptr;

private:
    void BuildStyleButtons();
    void FillInfo();
    void ApplyTo(TShape& shape, TShapeProps& props, TObject* sender, double aspect);
    // Turns the picture's position on one axis into an offset against the reference, keeping it in place.
    void MakeAbsolute(TShape& shape, TShapeProps& props, bool horizontal, int32_t reference);
    bool IsValidEdit(TUpDownEdit* edit) const;

    std::vector<TShape*> shapes_;
    std::vector<TShapeProps*> props_;
    std::vector<double> aspects_;
    int selectedStyle_ = -1;
    int clickedStyle_ = -1;
    bool changes_ = false;  // change handling on
};

// Runs the dialog on the copies (one per shape, same order); true on OK, the copies then hold the result. The
// page left with OK opens next time.
bool ShowPictureFormatDialog(const std::vector<TShape*>& shapes, const std::vector<TShapeProps*>& props);
// The dialog read from its resource and opened on the lists, not shown; the caller owns it.
TShpFormatForm* NewShpFormatForm(const std::vector<TShape*>& shapes, const std::vector<TShapeProps*>& props);
