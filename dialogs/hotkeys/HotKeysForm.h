// "Hot Keys": the categories of commands with fonts, font sizes and colours; the chosen entry's assigned and
// built-in keys; a new key assigned after the key's present owner agreed to lose it. Every change is made on the
// hot-key manager at once: the caller keeps a copy for Cancel.
#pragma once
#include <cstdint>
#include <string>

#include "dialogs/format/FormatDlgForm.h"
#include "dialogs/hotkeys/HotKeyDialogServices.h"

class TButton;
class THotKey;
class TLabel;
class TListBox;

// The category list's objects besides the command categories 0..30.
constexpr int32_t kAllCommandsCategory = 32;
// A command list's entries never reach the identifiers of the bars' own controls.
constexpr int32_t kLastListedCommand = 199999;

class THotKeysFrm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit THotKeysFrm(TComponent* owner);

    void AfterFormLoad() override;
    // OK with a key still waiting to be assigned asks first.
    bool ValidateInputs() override;

    // The categories: the command categories but the custom bars and the document bar, "All Commands", then
    // the four complex kinds; the first selected and its entries listed.
    void FillCategories();
    void CategoryClick();
    void CommandClick();
    void AssignClick();
    void RemoveClick();
    void RestoreClick();
    void RestoreAllClick();
    void ShowAllClick();
    void ChooseClick();
    // Assign is enabled for a key that the selected entry does not have yet.
    void UpdateAssignButton();

    // The selected entry as a target; false when none is selected.
    bool SelectedTarget(THotKeyTarget& target) const;
    int32_t SelectedCategory() const;

    TLabel* CatLbl = nullptr;
    TListBox* CatLstBx = nullptr;
    TLabel* CmdLbl = nullptr;
    TListBox* CmdLstBx = nullptr;
    TLabel* AssignedLbl = nullptr;
    TListBox* AssignedLstBx = nullptr;
    TButton* RmvBtn = nullptr;
    TLabel* HotKeyLbl = nullptr;
    THotKey* HotKey = nullptr;
    TButton* ChooseBtn = nullptr;
    TButton* AssignBtn = nullptr;
    TLabel* OriginalLbl = nullptr;
    TListBox* OriginalLstBx = nullptr;
    TButton* RestoreBtn = nullptr;
    TButton* RestoreAllBtn = nullptr;
    TButton* ShowAllBtn = nullptr;
    int32_t AllCommandsIndex = -1;

private:
    void FillKeyList(TListBox* list, const std::vector<uint32_t>& keys);
    void DrawCategory(int32_t index, const TRect& rect, uint32_t state);
    void DrawCommand(int32_t index, const TRect& rect, uint32_t state);
    void CommandMouseMove(int32_t x, int32_t y);
};

// The text fitted into the width: characters dropped from the end, and the word separators left before the
// "..." that replaces them. measure gives a text's width.
std::string ShortenedText(const std::string& text, int32_t width, int32_t (*measure)(const std::string&, void*),
                          void* context);

// Runs the dialog on the installed answers: true for OK.
bool RunHotKeysDialog();
