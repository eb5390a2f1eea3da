// "Writing Target": sets, changes or removes the active document's writing target.
#pragma once
#include "framework/dialogs/FormEx.h"

class TCheckBox;
class TComboBox;
class TDoc;
class TUpDownEdit;

class TTargetForm : public TStdDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TTargetForm(TComponent* owner);

    void AfterFormLoad() override;
    // OK with an invalid amount keeps the dialog open; OK otherwise applies the choice to the document.
    void ButtonsClick(TObject* sender) override;
    void ChkBxClick(TObject* sender);

    TCheckBox* ChkBx = nullptr;
    TUpDownEdit* Edt = nullptr;
    TComboBox* CmbBx = nullptr;
    TDoc* Doc = nullptr;  // the document the dialog acts on
};

void RegisterTargetFormClasses();
// Runs the dialog on the document; true when it was accepted (the target set, changed or removed).
bool ShowWritingTargetDialog(TDoc& doc);
