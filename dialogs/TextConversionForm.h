// The "File Conversion" dialog: the text encoding of a plain-text file, with a preview of the text decoded
// (opening) or as it will be saved (saving), and the line ends when saving.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "framework/dialogs/FormEx.h"

class TComboBox;
class TLabel;
class TListBox;
class TMemoW;

// What the dialog is given and, on OK, gives back.
struct TTextConversion {
    uint8_t Direction = 0;  // 0 opening: Bytes are the file's; 1 saving: Text is the document's
    uint8_t LineEnd = 0;    // saving: 0 CR LF, 1 CR, 2 LF, 3 LF CR
    std::string Bytes;
    std::wstring Text;
    int32_t Encoding = 0;   // 0 to 11
    int32_t Font = -1;      // a font manager index; -1 the dialog's own font
};

// The preview of the sample in an encoding, every line break shown as CR LF.
std::wstring TextConversionPreview(const TTextConversion& conversion, int32_t encoding);

class TTextConvForm : public TStdDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TTextConvForm(TComponent* owner);
    void AfterFormLoad() override;
    // Shows the conversion: the caption of its direction, the line-end row only for saving, the preview.
    void Open(const TTextConversion& conversion);
    // The list's click and the combo box's change: the line end is taken, a new encoding redraws the preview.
    void ControlChange();
    const TTextConversion& Conversion() const { return conversion_; }
    TLabel* MainLbl = nullptr;
    TListBox* LstBx = nullptr;
    TLabel* CRLFLbl = nullptr;
    TComboBox* CRLFCmbBx = nullptr;
    TLabel* PreviewLbl = nullptr;
    TMemoW* PreviewMemo = nullptr;

private:
    void DrawPreview();
    TTextConversion conversion_;
    int32_t shownEncoding_ = -1;
};

void RegisterTextConversionFormClasses();
// The dialog from its form text, showing the conversion.
std::unique_ptr<TTextConvForm> MakeTextConversionForm(const TTextConversion& conversion);
// Modal; true on OK with the conversion's encoding and line end changed.
bool ShowTextConversionDialog(TTextConversion& conversion);
// The open and save encoding questions of the document dialogs answered by this dialog.
void InstallTextConversionDialogs();
void RemoveTextConversionDialogs();
