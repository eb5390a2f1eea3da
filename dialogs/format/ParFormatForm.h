// "Paragraph Format": edits one paragraph-format record in place; its callers decide what the record is for.
#pragma once
#include <cstdint>

#include "dialogs/format/FormatDlgForm.h"
#include "dialogs/format/ParFormatState.h"

class TButton;
class TCheckBox;
class TComboBox;
class TGroupBox;
class TLabel;
class TPageControl;
class TPopupMenu;
class TTabSheet;
class TUpDownEdit;

class TParFormatForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TParFormatForm(TComponent* owner);

    void AfterFormLoad() override;

    // Takes the caller's record and options and fills the controls.
    void Open(const TParFormatRec& rec, uint8_t options);
    // A control changed: its property is set by the change rules, then the other controls follow.
    void ControlChange(TObject* sender);
    // The items of "More": the tab stops of the record, its borders and shading, each in its own dialog.
    void EditTabs();
    void EditBorders();

    TParFormatState State;

    TPageControl* Pages = nullptr;
    TTabSheet* IndentsSheet = nullptr;
    TTabSheet* BreaksSheet = nullptr;
    TLabel* AlignLbl = nullptr;
    TComboBox* AlignBx = nullptr;
    TLabel* OutlineLbl = nullptr;
    TComboBox* OutlineBx = nullptr;
    TGroupBox* IndentGrp = nullptr;
    TLabel* LILbl = nullptr;
    TUpDownEdit* LIEdt = nullptr;
    TLabel* RILbl = nullptr;
    TUpDownEdit* RIEdt = nullptr;
    TLabel* FILbl = nullptr;
    TComboBox* FIBx = nullptr;
    TLabel* FIAtLbl = nullptr;
    TUpDownEdit* FIEdt = nullptr;
    TGroupBox* SpacingGrp = nullptr;
    TLabel* SBLbl = nullptr;
    TUpDownEdit* SBEdt = nullptr;
    TLabel* SALbl = nullptr;
    TUpDownEdit* SAEdt = nullptr;
    TLabel* LSpLbl = nullptr;
    TComboBox* LSpBx = nullptr;
    TUpDownEdit* LSpEdt = nullptr;
    TCheckBox* ContextBx = nullptr;
    TGroupBox* PaginationGrp = nullptr;
    TCheckBox* WOBx = nullptr;
    TCheckBox* KWNChkBx = nullptr;
    TCheckBox* IntactBx = nullptr;
    TCheckBox* BreakBx = nullptr;
    TCheckBox* HyphBx = nullptr;
    TCheckBox* NumBx = nullptr;
    TButton* DefBtn = nullptr;
    TButton* MoreBtn = nullptr;
    TButton* CopyBtn = nullptr;
    TButton* PasteBtn = nullptr;
    TPopupMenu* MoreMenu = nullptr;

private:
    void Fill(TObject* skip);
    void SetLineSpacingMode(bool linesMode);

    bool linesMode_ = true;
    bool ready_ = false;
};

// Edits the record: on OK it is overwritten and the answer is true; Cancel leaves it.
bool ShowParFormatDialog(TParFormatRec& rec, uint8_t options, int32_t helpContext);
