// The base of the formatting dialogs: OK first checks every numeric edit (and whatever a dialog adds to
// ValidateInputs) and keeps the dialog open on the first refusal. Three-state dialogs give their value
// controls the "&Clear" pop-up menu, which makes the property of the control it was opened on undefined.
#pragma once
#include <functional>
#include <initializer_list>
#include <utility>

#include "framework/dialogs/FormEx.h"

class TControl;
class TPopupMenu;

class TFormatDlgForm : public TStdDlgForm {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TFormatDlgForm(TComponent* owner) : TStdDlgForm(owner) {}

    void ButtonsClick(TObject* sender) override;

    // Each control gets the property index as its tag and the "&Clear" menu, whose item hands onClear the tag
    // of the control the menu was opened on.
    void AttachUndefMenu(std::initializer_list<std::pair<TControl*, int>> controls, std::function<void(int tag)> onClear);
    TPopupMenu* UndefMenu = nullptr;  // nil until attached
};
