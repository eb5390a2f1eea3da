// "Index": the layout of the index the document builds from its entries (indented or run-in, right-aligned page
// numbers with a leader, columns, letter headings, language), edited as an INDEX instruction with a preview.
#pragma once
#include <cstdint>
#include <string>

#include "dialogs/format/FormatDlgForm.h"
#include "dialogs/insert/IndexChoices.h"

class TBitmap;
class TCheckBox;
class TComboBox;
class TDoc;
class TImage;
class TLabel;
class TRadioButton;
class TScrollBox;
class TUpDownEdit;

// Builds the index of the instruction in the sample document of the "INDEXPREVIEW" template, on a page as wide
// as the bitmap, and paints it there; styles come from source when given. The index's paragraph count, -1 when
// nothing could be built.
int32_t PaintIndexPreview(const std::wstring& instruction, TDoc* source, TBitmap& bitmap);

class TIndexForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TIndexForm(TComponent* owner);

    void AfterFormLoad() override;
    void Open(const std::wstring& instruction, bool columnsAllowed, TDoc* source);
    // The instruction of the controls; the preview's stands in the active section's columns for "Auto".
    std::wstring BuildInstr(bool preview);
    void ControlChange(TObject* sender);
    bool ValidateInputs() override;

    int32_t PreviewParagraphs = -1;

    TRadioButton* IndentedBtn = nullptr;
    TRadioButton* RunInBtn = nullptr;
    TCheckBox* AlignNumChkBx = nullptr;
    TLabel* TabLeaderLbl = nullptr;
    TComboBox* TabLeaderCmbBx = nullptr;
    TLabel* ColLbl = nullptr;
    TUpDownEdit* ColUpDnEdt = nullptr;
    TComboBox* LangCmbBx = nullptr;
    TCheckBox* HChkBx = nullptr;
    TScrollBox* PreviewBox = nullptr;
    TImage* PreviewImg = nullptr;

private:
    TIndexDialogValues Values();
    void BuildPreview();

    bool columnsAllowed_ = true;
    bool ready_ = false;
    TDoc* source_ = nullptr;
};

void RegisterIndexFormClasses();
// Runs the dialog; OK replaces the instruction with the one built from the controls (true).
bool ShowIndexDialog(std::wstring& instruction, bool columnsAllowed, TDoc* source);
