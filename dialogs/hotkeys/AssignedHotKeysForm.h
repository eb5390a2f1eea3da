// "Assigned Hot Keys": every key with what it runs, the user's own keys in bold, and the list as text for the
// clipboard.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/hotkeys/HotKeyDialogServices.h"
#include "framework/dialogs/FormEx.h"

class TButton;
class TLabel;
class TListBox;

// The lines "key<TAB>name" of the keys, each once (the first one found keeps its flag), sorted.
struct TAssignedHotKeyLine {
    std::string line;
    bool byUser = false;
};
std::vector<TAssignedHotKeyLine> AssignedHotKeyLines(const std::vector<TAssignedHotKey>& keys);

class TAssignedHotKeysForm : public TFormEx {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TAssignedHotKeysForm(TComponent* owner);

    void AfterFormLoad() override;
    void Fill(const std::vector<TAssignedHotKey>& keys);
    // Every line, joined by CR LF.
    std::string ClipboardText() const;

    TLabel* HotKeyLbl = nullptr;
    TLabel* CmdLbl = nullptr;
    TListBox* LstBx = nullptr;
    TButton* CopyBtn = nullptr;
    TButton* CloseBtn = nullptr;

private:
    void DrawLine(int32_t index, const TRect& rect, uint32_t state);
    std::vector<TAssignedHotKeyLine> lines_;
};

void ShowAssignedHotKeys();
