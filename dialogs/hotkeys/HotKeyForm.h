// "Hot Key": one key for one symbol, style or palette item, checked against the keys' other owners on OK;
// "Choose Hot Key", the list of free keys; and the check both Hot Keys dialogs make before a key changes hands.
#pragma once
#include <cstdint>
#include <string>

#include "dialogs/format/FormatDlgForm.h"

class TButton;
class THotKey;
class TLabel;
class TListBox;

class THotKeyForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit THotKeyForm(TComponent* owner);

    void AfterFormLoad() override;
    // A new key that is reserved keeps the dialog open; one that something owns is taken from it when the user
    // agrees, else the dialog stays open.
    bool ValidateInputs() override;

    THotKey* HotKey = nullptr;
    TButton* ChooseBtn = nullptr;
    TButton* ClearBtn = nullptr;
    TLabel* InfoLbl = nullptr;
    uint32_t OriginalCode = 0;
    std::string TargetName;
};

class TChooseHotKeyFrm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TChooseHotKeyFrm(TComponent* owner);

    void AfterFormLoad() override;
    // The texts of the free keys in the manager's order, the first selected.
    void Fill(bool withChords);
    // The selected key, 0 without a selection.
    uint32_t SelectedCode();

    TListBox* LstBx = nullptr;
};

// The key may go to the target named targetName: false after the reserved-key message or the user's No; after
// a Yes the key was taken from its owner.
bool AcceptHotKeyForTarget(uint32_t code, const std::string& targetName);
// The Hot Key dialog on code; on OK code is the chosen key (0 when cleared) and true. The caller stores it.
bool EditHotKey(uint32_t& code, const std::string& targetName, bool allowChords);
// The free keys (with the two-stroke ones when withChords); true with the chosen one on OK.
bool ChooseFreeHotKey(uint32_t& code, bool withChords);
