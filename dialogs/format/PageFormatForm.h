// "Page Settings": margins, header and footer distances, paper size and orientation and the layout flags of
// one page-parameters record, with a miniature page, and the part of the document they apply to.
#pragma once
#include <cstdint>

#include "dialogs/format/FormatDlgForm.h"
#include "dialogs/format/PageSetupState.h"

class TButton;
class TCheckBox;
class TComboBox;
class TDoc;
class TGroupBox;
class TLabel;
class TPageControl;
class TPaintBox;
class TRadioButton;
class TTabSheet;
class TUpDownEdit;

class TPageFormatForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TPageFormatForm(TComponent* owner);

    void AfterFormLoad() override;
    bool ValidateInputs() override;
    // Every edit holds a number in its range; the first that does not says so and takes the focus.
    bool EditsValid();

    // Takes the record and, with a document, its apply-to choices (only "This section" when fixedSection).
    void Open(TDoc* doc, const TPageParamsRec& rec, uint8_t applyTo, bool fixedSection);
    void ControlChange(TObject* sender);
    uint8_t ApplyTo();

    TPageSetupState State;

    TPageControl* Pages = nullptr;
    TTabSheet* MarginsSheet = nullptr;
    TTabSheet* FormatSheet = nullptr;
    TTabSheet* LayoutSheet = nullptr;
    TUpDownEdit* TMEdt = nullptr;
    TUpDownEdit* BMEdt = nullptr;
    TLabel* LMLbl = nullptr;
    TUpDownEdit* LMEdt = nullptr;
    TLabel* RMLbl = nullptr;
    TUpDownEdit* RMEdt = nullptr;
    TCheckBox* MirrorBx = nullptr;
    TGroupBox* EdgeGrp = nullptr;
    TUpDownEdit* HMEdt = nullptr;
    TUpDownEdit* FMEdt = nullptr;
    TComboBox* SizeBx = nullptr;
    TUpDownEdit* WEdt = nullptr;
    TUpDownEdit* HEdt = nullptr;
    TGroupBox* OrientGrp = nullptr;
    TRadioButton* PortBtn = nullptr;
    TRadioButton* LandBtn = nullptr;
    TPaintBox* PImg = nullptr;
    TPaintBox* LImg = nullptr;
    TGroupBox* HFGrp = nullptr;
    TCheckBox* OEBx = nullptr;
    TCheckBox* FPBx = nullptr;
    TCheckBox* SEBx = nullptr;
    TButton* LineNumBtn = nullptr;
    TGroupBox* PreviewGrp = nullptr;
    TPaintBox* PreviewImg = nullptr;
    TLabel* ApplyLbl = nullptr;
    TComboBox* ApplyBx = nullptr;
    TButton* DefBtn = nullptr;
    TButton* CopyBtn = nullptr;
    TButton* PasteBtn = nullptr;

private:
    void Fill(TObject* skip);
    void PaintPreview();
    void PaintOrientation(TPaintBox& box, bool landscape);
    // The printable-area question at OK: true when the dialog may close.
    bool MarginsSettled();

    TDoc* doc_ = nullptr;
    bool ready_ = false;
};

// OK writes the record back and the apply-to code (TApplyTo) chosen; Cancel leaves both.
bool ShowPageSettingsDialog(TDoc& doc, TPageParamsRec& rec, uint8_t& applyTo);
// The Page Settings command on the caret's section: one undoable step on OK.
bool RunPageSettingsDialog(TDoc& doc);

// The dialog's sheets in their order.
enum TPageSettingsSheet : int { pssMargins, pssPageFormat, pssLayout };
// One section's settings, "This section" fixed, opened on the sheet; OK writes the record back.
bool ShowSectionPageSettingsDialog(TDoc& doc, TPageParamsRec& rec, int sheet);
