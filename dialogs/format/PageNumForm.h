// "Insert Page Numbers" (where automatic page numbers go, with a miniature page) and "Page Numbering Format"
// (a section's number style and starting number). Both edit a small record in place.
#pragma once
#include <cstdint>
#include <functional>

#include "dialogs/format/FormatDlgForm.h"
#include "document/sections/PageParams.h"
#include "editing/headers/HeaderFooterEditing.h"

class TButton;
class TCheckBox;
class TComboBox;
class TGroupBox;
class TLabel;
class TPaintBox;
class TRadioButton;
class TUpDownEdit;
struct TPageNumberingRec;

class TPageNumForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TPageNumForm(TComponent* owner);

    void AfterFormLoad() override;
    void Open(const TPageNumberSettings& settings, const TPageParamsRec& page);
    TPageNumberSettings Result() const;
    // "Format...": runs the page-number format command; true when its change went into the document.
    std::function<bool()> RunFormat;

    TLabel* PosLbl = nullptr;
    TComboBox* PosCmbBx = nullptr;
    TCheckBox* FirstPageChkBx = nullptr;
    TLabel* AlignLbl = nullptr;
    TComboBox* AlignCmbBx = nullptr;
    TButton* FmtBtn = nullptr;
    TGroupBox* PreviewGrpBx = nullptr;
    TPaintBox* PreviewImg = nullptr;

private:
    void FmtBtnClick();
    void PaintPreview();

    TPageParamsRec page_{};
};

class TPgnFmtForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TPgnFmtForm(TComponent* owner);

    void AfterFormLoad() override;
    void Open(const TPageNumberingRec& rec);
    // The starting number is checked only while "Start at" is chosen.
    bool ValidateInputs() override;

    uint8_t Style = 0;
    int32_t Start = -1;

    TLabel* NumFmtLbl = nullptr;
    TComboBox* NumFmtCmbBx = nullptr;
    TGroupBox* NumberingGrp = nullptr;
    TRadioButton* ContRadBtn = nullptr;
    TRadioButton* RestartRadBtn = nullptr;
    TUpDownEdit* InitNumUpDnEdt = nullptr;

private:
    bool ready_ = false;
};

// The style list's text of a number style: its numbers 1 to 7 and an ellipsis ("I, II, III, ..., VII, ...").
std::string PageNumberStyleItem(int style);

// OK writes the placement back. Cancel leaves it, but a confirmed "Format..." is already in the document (its
// Cancel then reads "Close").
bool ShowPageNumbersDialog(TPageNumberSettings& settings, const TPageParamsRec& page,
                           std::function<bool()> runFormat);
// OK answers true; the record is written back only when the style or the starting number changed.
bool ShowPageNumberFormatDialog(TPageNumberingRec& rec);
