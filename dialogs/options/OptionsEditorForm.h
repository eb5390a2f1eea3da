// "Options": the program's settings on six sheets, edited on a copy of the options. OK hands the copy to the
// program (applied and saved); Cancel drops it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/format/FormatDlgForm.h"
#include "dialogs/options/OptionalMsgForm.h"
#include "dialogs/options/OptionsDialogServices.h"
#include "document/colors/ColorScheme.h"
#include "foundation/settings/Options.h"

class TCheckBox;
class TComboBox;
class TListBox;
class TPageControl;
struct TOptionControl;

// The sheets, in their order.
enum TOptionsPage : int32_t { opGeneral, opView, opEdit, opLoadSave, opColors, opSpellcheck };

class TOptionsEditorForm : public TFormatDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TOptionsEditorForm(TComponent* owner);

    void AfterFormLoad() override;
    // The copy to edit; the controls are filled from it.
    void Open(const TOptions& options);
    // Rebuilds the copy from the controls (the sender's special rules first), then refills them.
    void ControlChange(TObject* sender);
    // Numbers that are not valid keep the dialog open with the edit's message.
    bool ValidateInputs() override;

    TOptions Copy;
    // The optional messages' answers live beside the options; OK hands them over with the copy.
    TOptionalAnswers OptMsgs{};
    // The settings file chosen with "Load from File..." and confirmed: the program restarts with it.
    std::string SettingsToLoad;
    // The program's colours as the dialog found them, and whether the edited ones were shown since.
    TColorScheme KeptScheme;
    bool ColorsChanged = false;
    // The user's own colour schemes, listed after the built-in ones; OK stores them.
    std::vector<TNamedColorScheme> UserSchemes;
    // What "Sa&ve As..." proposes: the selected user scheme's name.
    std::string PendingSchemeName;
    TPageControl* Pages = nullptr;

private:
    void Fill(TObject* typing = nullptr);
    void ReadControl(const TOptionControl& c);
    void FillControl(const TOptionControl& c);
    bool Slot(const char* key, const char* name, TOptionSlot& slot);
    void SpellcheckSwitched();
    void SchemeChosen();
    void ItemColorChosen();
    void ShowColorsLive();
    void ReadEditedScheme(TColorScheme& edited);
    int32_t ItemSystemColor();
    void DrawColorItem(TListBox& list, int32_t index, const TRect& rect, uint32_t state);
    int FindScheme(const TColorScheme& scheme) const;
    bool SchemeHolds(int index, const TColorScheme& scheme) const;
    void RefillSchemeList();
    std::string SchemeDefinition(int index) const;
    void SaveSchemeAs();
    void DeleteScheme();
    void SaveToFile();
    void LoadFromFile();
    void BrowseDocumentFolder();
    void PlainTextSettings();
    void CaretSettings();
    void DocFormats();
    TCheckBox* Box(const char* name) const;
    bool loading_ = false;
};

// The whole run from the menu: opens on the page (the one used last in this run for -1); true after OK.
bool ShowOptionsDialog(int32_t page);
