// "Columns": the number of text columns of the sections the selection touches, equal or individual widths and
// spacings, the line between them, five patterns, and the part of the document the layout applies to.
#pragma once
#include <cstdint>

#include "dialogs/format/ColumnsState.h"
#include "dialogs/format/FormatDlgForm.h"

class TCheckBox;
class TComboBox;
class TDoc;
class TGroupBox;
class TLabel;
class TPaintBox;
class TScrollBar;
class TUpDownEdit;

class TColumnEditForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TColumnEditForm(TComponent* owner);

    void AfterFormLoad() override;
    bool ValidateInputs() override;
    // A pattern's accelerator (Alt+O, W, T, L, R) chooses it as a click on its picture does.
    void Dispatch(TMessage& message) override;

    // Takes the common column block and the text width of the page; with a document, its apply-to choices.
    void Open(TDoc* doc, const TSectionFormatRec& block, int32_t textWidth, uint8_t applyTo);
    void ControlChange(TObject* sender);
    uint8_t ApplyTo();
    // The first column the three rows show.
    int FirstShownColumn() const { return offset_; }

    TColumnsState State;

    TGroupBox* PatternGrp = nullptr;
    TPaintBox* Preset1Bx = nullptr;
    TPaintBox* Preset2Bx = nullptr;
    TPaintBox* Preset3Bx = nullptr;
    TPaintBox* PresetLBx = nullptr;
    TPaintBox* PresetRBx = nullptr;
    // The pictures' captions, whose accelerators choose their pattern.
    TLabel* Preset1Lbl = nullptr;
    TLabel* Preset2Lbl = nullptr;
    TLabel* Preset3Lbl = nullptr;
    TLabel* PresetLLbl = nullptr;
    TLabel* PresetRLbl = nullptr;
    TLabel* ColCountLbl = nullptr;
    TUpDownEdit* ColCountEdt = nullptr;
    TCheckBox* LineBetweenChkBx = nullptr;
    TGroupBox* WidthGrp = nullptr;
    TScrollBar* ScrlBar = nullptr;
    TLabel* ColNoLbl = nullptr;
    TLabel* ColWidthLbl = nullptr;
    TLabel* ColSpacingLbl = nullptr;
    TLabel* Col1Lbl = nullptr;
    TLabel* Col2Lbl = nullptr;
    TLabel* Col3Lbl = nullptr;
    TUpDownEdit* Col1WidthEdt = nullptr;
    TUpDownEdit* Col2WidthEdt = nullptr;
    TUpDownEdit* Col3WidthEdt = nullptr;
    TUpDownEdit* Col1SpacingEdt = nullptr;
    TUpDownEdit* Col2SpacingEdt = nullptr;
    TUpDownEdit* Col3SpacingEdt = nullptr;
    TCheckBox* EqualWidthChkBx = nullptr;
    TLabel* ApplyLbl = nullptr;
    TComboBox* ApplyToCmbBx = nullptr;
    TGroupBox* PreviewGrp = nullptr;
    TPaintBox* PreviewImg = nullptr;

private:
    void Fill(TObject* skip);
    void PaintPreset(TPaintBox& box, TColumnPreset preset);
    void PaintPreview();

    bool ready_ = false;
    int offset_ = 0;
};

// The Columns command on the document: on OK the view shows page layout and the layout is applied as one
// undoable step; true then.
bool ShowColumnsDialog(TDoc& doc);
// The same for the caret's section: "This section" proposed, the remembered choice kept for the next time.
bool ShowSectionColumnsDialog(TDoc& doc);
