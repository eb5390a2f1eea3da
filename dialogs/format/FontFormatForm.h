// "Font Format": edits one character-format record in place; its callers decide what the record is for.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/format/FontFormatState.h"
#include "dialogs/format/FormatDlgForm.h"

class TBitmap;
class TButton;
class TCheckBox;
class TFontPreview;
class TColorPalComboBox;
class TComboBox;
class TEditW;
class TGroupBox;
class TLabel;
class TListBox;
class TListBoxW;
class TPageControl;
class TPaintBox;
class TTabSheet;
class TUpDownEdit;
class TValEdit;

class TFontFormatForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TFontFormatForm(TComponent* owner);
    ~TFontFormatForm() override;

    void AfterFormLoad() override;
    // The font name first (refused or declined: false), then every numeric edit that is not shown empty.
    bool ValidateInputs() override;

    // Takes the caller's record and options and fills the controls.
    void Open(const TCharFormatRec& rec, uint8_t options);
    // A control changed: its property is set by the change rules, then the other controls follow.
    void ControlChange(TObject* sender);

    TFontFormatState State;

    TPageControl* Pages = nullptr;
    TTabSheet* FontSheet = nullptr;
    TTabSheet* SpacingSheet = nullptr;
    TLabel* FontLbl = nullptr;
    TEditW* FontEdt = nullptr;
    TListBoxW* FontLstBx = nullptr;
    TLabel* SizeLbl = nullptr;
    TValEdit* FontSizeEdt = nullptr;
    TListBox* FontSizeLstBx = nullptr;
    TLabel* ColorLbl = nullptr;
    TColorPalComboBox* ColorCmbBx = nullptr;
    TLabel* HiliteLbl = nullptr;
    TColorPalComboBox* HiliteCmbBx = nullptr;
    TLabel* UStyleLbl = nullptr;
    TComboBox* UStyleCmbBx = nullptr;
    TLabel* UColorLbl = nullptr;
    TColorPalComboBox* UColorCmbBx = nullptr;
    TGroupBox* EffectsGrp = nullptr;
    TCheckBox* BChkBx = nullptr;
    TCheckBox* IChkBx = nullptr;
    TCheckBox* StrikeChkBx = nullptr;
    TCheckBox* DblStrikeChkBx = nullptr;
    TCheckBox* SupChkBx = nullptr;
    TCheckBox* SubChkBx = nullptr;
    TCheckBox* SmallCapsChkBx = nullptr;
    TCheckBox* AllCapsChkBx = nullptr;
    TCheckBox* ShadChkBx = nullptr;
    TCheckBox* OutlChkBx = nullptr;
    TCheckBox* EmbossChkBx = nullptr;
    TCheckBox* EngraveChkBx = nullptr;
    TLabel* ScaleLbl = nullptr;
    TUpDownEdit* CharScaleUpDnEdt = nullptr;
    TLabel* IntervalLbl = nullptr;
    TComboBox* IntervalTypeCmbBx = nullptr;
    TLabel* IntervalByLbl = nullptr;
    TUpDownEdit* IntervalValUpDnEdt = nullptr;
    TLabel* LocatLbl = nullptr;
    TComboBox* LocatTypeCmbBx = nullptr;
    TLabel* LocatByLbl = nullptr;
    TUpDownEdit* LocatValUpDnEdt = nullptr;
    TCheckBox* KernChkBx = nullptr;
    TUpDownEdit* KernEdt = nullptr;
    TLabel* KernLbl = nullptr;
    TGroupBox* PreviewPanel = nullptr;
    TPaintBox* PreviewImg = nullptr;
    TButton* DefBtn = nullptr;
    TButton* CopyBtn = nullptr;
    TButton* PasteBtn = nullptr;

    // The preview as last drawn (the size of PreviewImg) and the scratch document it was laid out in.
    std::unique_ptr<TBitmap> PreviewBitmap;
    std::unique_ptr<TFontPreview> Preview;
    // With visual styles the preview sits on the active tab sheet, whose themed background it then shows.
    void PlacePreviewPanel();

private:
    void Fill(TObject* skip);
    void DrawPreview();
    // The font list's item of that name (without regard to case), -1.
    int32_t IndexOfFontName(const std::wstring& name) const;
    // The first item that begins with the text, in any case; -1 for none or an empty text.
    int32_t FirstFontNameBeginningWith(const std::wstring& text) const;

    std::vector<std::wstring> fontNames_;  // the font list's items

    bool ready_ = false;
};

// Edits the record: on OK it is overwritten (the language undefined) and the answer is true; Cancel leaves it.
bool ShowFontFormatDialog(TCharFormatRec& rec, uint8_t options, int32_t helpContext);
