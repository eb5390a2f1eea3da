// "Edit Style" / "New Style": one style's names, base and next style, hot key, and its formats through the
// format dialogs. The dialog edits a copy; the caller takes it over on OK.
#pragma once
#include <cstdint>
#include <memory>

#include "framework/dialogs/FormEx.h"

class TAutoList;
class TButton;
class TComboBox;
class TEdit;
class TGroupBox;
class THotKey;
class TLabel;
class TStyle;
class TStyleList;
class TStyleListEdit;

// ShowEditStyleDialog's flags.
constexpr uint8_t kEditStyleNew = 1;       // caption "New Style"
constexpr uint8_t kEditStyleNameOpen = 2;  // the name may be edited whatever the style's built-in id

class TEditStyleForm : public TStdDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TEditStyleForm(TComponent* owner);
    ~TEditStyleForm() override;

    void AfterFormLoad() override;
    // The edited style (a copy) of the list, at index there (-1: not in it yet).
    void Open(const TStyleList& styles, int32_t index, TStyle& edited, uint8_t flags);
    // The working copy a list chosen in the list dialog goes to on OK; without one "&List..." stays off.
    void SetWorkingCopy(TStyleListEdit* edit);
    // After OK: a list the list dialog made that the style still carries joins the working copy.
    void TakeChosenList();
    // Every control reports here; ignored while the controls are filled.
    void ControlChange(TObject* sender);
    void ButtonsClick(TObject* sender) override;

    TLabel* NameLbl = nullptr;
    TEdit* NameEdt = nullptr;
    TLabel* BasedOnLbl = nullptr;
    TComboBox* BasedOnCmbBx = nullptr;
    TLabel* NextLbl = nullptr;
    TComboBox* NextCmbBx = nullptr;
    TLabel* HotKeyLbl = nullptr;
    THotKey* HotKey = nullptr;
    TGroupBox* FormatGrp = nullptr;
    TButton* FntBtn = nullptr;
    TButton* ParBtn = nullptr;
    TButton* TabBtn = nullptr;
    TButton* ListBtn = nullptr;
    TButton* BorderBtn = nullptr;
    TGroupBox* DescGrp = nullptr;
    TLabel* Desc2Lbl = nullptr;

private:
    void FillStyleCombo(TComboBox* combo, bool withNone, bool withSelf);
    void SelectInCombo(TComboBox* combo, int32_t index);
    void UpdateControls();
    void EditFormats(TObject* sender);
    void EditList();
    void EditBorders();

    const TStyleList* styles_ = nullptr;
    TStyle* style_ = nullptr;
    int32_t index_ = -1;
    int32_t openingKey_ = 0;
    bool updating_ = false;
    TStyleListEdit* edit_ = nullptr;
    std::unique_ptr<TAutoList> chosenList_;  // the list dialog's last result, until OK hands it over
};

// Edits the style in place (a copy the caller owns, belonging to styles' list, at index there); true on OK.
// With the working copy the style's list can be edited too: a new list definition is adopted by it on OK.
bool ShowEditStyleDialog(const TStyleList& styles, int32_t index, TStyle& style, uint8_t flags,
                         TStyleListEdit* edit = nullptr);
