// "Sounds": the scheme file, a wave file of the user's own for single events, playing an event's sound and
// switching events on and off. The dialog edits the sound manager's choices in place, so every change is heard
// at once; closing it any other way than with OK puts back the choices it started with.
#pragma once
#include <cstdint>

#include "foundation/interaction/SoundChoices.h"
#include "framework/dialogs/FormEx.h"

class TButton;
class TCheckBox;
class TEdit;
class TListBox;
class TOpenDialog;

class TSoundSettingsForm : public TStdDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TSoundSettingsForm(TComponent* owner);

    void AfterFormLoad() override;
    // The scheme loaded and shown by its file name, or "(None)".
    void ShowScheme();
    // The selected event's custom sound, play and enabled state.
    void ShowEvent();
    // The identifier of the selected event; -1 when none is selected.
    int32_t SelectedEvent();
    // The path of the user's own sound for exactly this event; empty when none.
    std::string OverrideOf(int32_t event) const;
    // The check box, "Enable All" and "Disable All".
    void EnableClick(TObject* sender);
    void PlayClick();
    // The choices the dialog started with back in the manager, the scheme reloaded.
    void RestoreSaved();

    TEdit* SchemeEdt = nullptr;
    TButton* BrowseBtn = nullptr;
    TButton* RmvBtn = nullptr;
    TListBox* EventLstBx = nullptr;
    TEdit* CustSndEdt = nullptr;
    TButton* CustSndBrowseBtn = nullptr;
    TButton* CustSndClearBtn = nullptr;
    TButton* PlayBtn = nullptr;
    TCheckBox* EnableChkBx = nullptr;
    TButton* EnableAllBtn = nullptr;
    TButton* DisableAllBtn = nullptr;
    TOpenDialog* SetSchemeDlg = nullptr;
    TOpenDialog* OpenWavDlg = nullptr;

private:
    TSoundChoices& Choices() const;
    void DrawEvent(int32_t index, const TRect& rect);
    void BrowseScheme();
    void RemoveScheme();
    void BrowseWave();
    void ClearWave();
    void Changed();  // repaint the list, show the event again

    bool ready_ = false;  // the change handlers act only when true
    TSoundChoices saved_;
};

void RegisterSoundSettingsFormClasses();
// Runs the dialog over the sound manager's choices; true for OK. Nothing happens without a sound manager.
bool ShowSoundSettings();
