// "AutoCorrect Options": the global AutoCorrect switches and one language's lists. The dialog edits the live
// options object and the live global values; Cancel puts back the copies made when it opened.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/format/FormatDlgForm.h"
#include "foundation/Seam.h"
#include "editing/autocorrect/AutoCorrectRules.h"

class TAutocorrectLangOptions;
class TButton;
class TCheckBox;
class TCommandBarButton;
class TEdit;
class TEditW;
class TGroupBox;
class TLabel;
class TListBox;
class TRadioButton;

// The symbols window, asked by the "Character map" buttons of the AutoCorrect dialogs: it picks a character in the
// font (mode 1; mode 2 only among the allowed ones), 0 when cancelled; the font's exact name in and out. Null: the
// buttons are not shown.
struct TAutocorrectSymbolServices {
    int32_t (*chooseSymbol)(std::wstring& fontName, int32_t code, const std::vector<uint16_t>& allowed,
                            int32_t mode) = nullptr;
};

// The bits without a check box, kept as they are.
constexpr uint32_t kAutocorrectFlagsKept = 0xE800;

class TAutocorrectOptionsForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TAutocorrectOptionsForm(TComponent* owner);

    void AfterFormLoad() override;
    // The language's live options; the caption names the language.
    void Init(int32_t language);
    void UpdateControls();
    // OK with a Replace text not added yet asks first.
    bool ValidateInputs() override;

    TAutocorrectLangOptions* LangOptions = nullptr;
    bool Ready = false;
    bool FromListClick = false;
    bool SearchByWith = false;

    TCheckBox* AsYouTypeChkBx = nullptr;
    TCheckBox* InitCapsChkBx = nullptr;
    TCheckBox* CapSentChkBx = nullptr;
    TButton* CapSentExceptBtn = nullptr;
    TCheckBox* CapsLockChkBx = nullptr;
    TCheckBox* RmvSpacesChkBx = nullptr;
    TButton* RulesBtn = nullptr;
    TCheckBox* RplcQuotesChkBx = nullptr;
    TRadioButton* SmartQuotesRadBtn = nullptr;
    TRadioButton* FrQuotesRadBtn = nullptr;
    TRadioButton* GerQuotesRadBtn = nullptr;
    TRadioButton* GerGuillQuotesRadBtn = nullptr;
    TCheckBox* FmtUrlChkBx = nullptr;
    TCheckBox* OrdinalChkBx = nullptr;
    TButton* OrdinalBtn = nullptr;
    TCheckBox* FractChkBx = nullptr;
    TCheckBox* NumberingChkBx = nullptr;
    TCheckBox* HRChkBx = nullptr;
    TButton* C = nullptr;
    TButton* D = nullptr;
    TButton* MoreOptBtn = nullptr;
    TCheckBox* SplchkChkBx = nullptr;
    TCheckBox* RplcChkBx = nullptr;
    TGroupBox* RplcGrpBx = nullptr;
    TLabel* RplcLbl = nullptr;
    TLabel* WithLbl = nullptr;
    TEdit* RplcEdt = nullptr;
    TEditW* WithEdt = nullptr;
    TListBox* RplcLstBx = nullptr;
    TButton* AddBtn = nullptr;
    TButton* RplcBtn = nullptr;
    TButton* DelBtn = nullptr;
    TButton* G = nullptr;
    TButton* H = nullptr;
    TButton* I = nullptr;
    TCommandBarButton* CharMapBtn = nullptr;  // made when the symbols window can be asked

private:
    void CharMapClick();
    TCheckBox* FlagBox(uint32_t bit) const;
    void SyncList();
    void FillList();
    void ControlChange(TObject* sender);
    void RplcEdtKeyDown(uint16_t& key);
    void RplcLstBxDrawItem(int32_t index, const TRect& rect, uint32_t state);
    void RplcLstBxClick();
    void AddBtnClick();
    void RplcBtnClick();
    void DelBtnClick();
    void LoadBtnClick();
    void SaveBtnClick();
    void RestoreBtnClick();
    void ListChanged();
    void CapSentExceptClick();
    void OrdinalClick();
    void FileExtsClick();
    void OtherExceptClick();

    int32_t language_ = 0;
};

// A new "Do&n't capitalize after:" entry: two characters at least, ending in ".", "!" or "?", with no other
// word separator before that but "-" and ".".
bool IsCapSentExceptionEntry(const std::string& text);
// A file extension without its dot.
bool IsFileExtEntry(const std::string& text);

// The dialog for the language; a text given becomes the Replace text with the With edit focused. Returns true
// when OK closed it.
bool ShowAutocorrectOptionsDialog(int32_t language, const std::string& text);
