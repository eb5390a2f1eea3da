// "Paste Special": the clipboard's formats the program can paste, one to choose. The list follows the clipboard
// while the dialog is open.
#pragma once
#include <cstdint>
#include <vector>

#include "dialogs/format/FormatDlgForm.h"
#include "framework/ClipboardViewerLink.h"

class TListBox;

class TPasteSpecialForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TPasteSpecialForm(TComponent* owner);

    void AfterFormLoad() override;
    void CreateWindowHandle(const TWindowParams& params) override;
    void DestroyWindowHandle() override;
    void Dispatch(TMessage& message) override;

    // Lists the formats the clipboard holds, selecting the remembered one, else the first.
    void FillList();
    // The format of the selected item; 0 for none.
    uint32_t SelectedFormat();

    uint32_t Remembered = 0;
    TListBox* FmtLstBx = nullptr;

private:
    std::vector<uint32_t> formats_;  // one per list item
    TClipboardViewerLink viewerLink_;
};

// The format chosen on OK goes into format and the "PasteSpec_Fmt" option; true on OK.
bool ShowPasteSpecialDialog(uint32_t& format);
