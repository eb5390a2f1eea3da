// "Customize Colors": the palette editor. It works on a copy of the palette; OK puts the copy back behind the
// automatic colour, Cancel leaves the palette as it was.
#pragma once
#include <cstdint>

#include "dialogs/colors/ColorPalList.h"
#include "dialogs/format/FormatDlgForm.h"

class TButton;
class TLabel;
class TListBox;

class TEditColPalFrm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TEditColPalFrm(TComponent* owner);

    void AfterFormLoad() override;
    // Fills the list with palette entries 1 to the end and selects the first.
    void Open(const std::vector<uint32_t>& palette);
    // The stored palette the list makes: the automatic colour, then the list's colours in order.
    std::vector<uint32_t> Result() const;

    void NewClick();
    void ChangeClick();
    void DeleteClick();
    void UpClick();
    void DownClick();
    void DefaultClick();

    TLabel* ColorsLbl = nullptr;
    TListBox* LstBx = nullptr;
    TButton* NewBtn = nullptr;
    TButton* ChangeBtn = nullptr;
    TButton* DeleteBtn = nullptr;
    TButton* UpBtn = nullptr;
    TButton* DownBtn = nullptr;
    TButton* DefaultBtn = nullptr;

private:
    void Fill();
    void UpdateButtons();
    void DrawItem(int32_t index, const TRect& rect);

    TColorPalEditList list_{{}};
};

// The editor on the process-wide palette; true when OK replaced it.
bool EditColorPalette();
