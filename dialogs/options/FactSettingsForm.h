// "Factory Settings": a test copy of the program with its built-in settings, or this installation switched
// to them (the dialog closes with Yes; the command restarts the program).
#pragma once
#include "framework/dialogs/FormEx.h"

class TButton;

class TFactSettingsForm : public TFormEx {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TFactSettingsForm(TComponent* owner);

    void AfterFormLoad() override;
    void Btn1Click();
    void Btn2Click();

    TButton* Btn1 = nullptr;
    TButton* Btn2 = nullptr;
};

// True when the user chose to switch to factory settings.
bool ShowFactorySettingsDialog();
