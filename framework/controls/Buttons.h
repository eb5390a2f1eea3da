// The push button, check box and radio button on the system's "BUTTON" class, their coloured variants
// that draw themselves under a theme, and the group box the framework draws itself.
//
// Files: Buttons.cpp (the button control base and the push button), CheckBoxes.cpp (check box, radio
// button and their coloured variants), GroupBox.cpp.
#pragma once
#include <cstdint>

#include "framework/base/CustomControl.h"
#include "framework/base/WinControl.h"

// A control that passes a press on only once it has the focus.
class TButtonControl : public TWinControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TButtonControl(TComponent* owner) : TWinControl(owner) {}
    void Dispatch(TMessage& message) override;

protected:
    bool clicksDisabled_ = false;  // the focus change of a press is under way: its click is ignored
};

class TButton : public TButtonControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TButton(TComponent* owner);

    void Dispatch(TMessage& message) override;
    void FillWindowParams(TWindowParams& params) override;
    void CreateWnd() override;
    // The parent form's modal result becomes this button's (also 0), then OnClick.
    void Click() override;
    // BS_DEFPUSHBUTTON or BS_PUSHBUTTON on the window when its style differs.
    virtual void SetButtonStyle(bool isDefault);

    bool Default() const { return default_; }
    void SetDefault(bool value);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }
    bool Active() const { return active_; }
    int32_t ModalResult() const { return modalResult_; }
    void SetModalResult(int32_t value) { modalResult_ = value; }
    // Set while the button answers Enter or Escape pressed elsewhere in the form.
    bool InDialogKey() const { return inDialogKey_; }

private:
    bool default_ = false;
    bool cancel_ = false;
    bool active_ = false;  // shows itself as the default: focused, or Default while no button is
    int32_t modalResult_ = 0;
    bool inDialogKey_ = false;
};

enum TCheckBoxState : uint8_t { cbUnchecked = 0, cbChecked = 1, cbGrayed = 2 };

class TCheckBox : public TButtonControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TCheckBox(TComponent* owner);

    void Dispatch(TMessage& message) override;
    void FillWindowParams(TWindowParams& params) override;
    void CreateWnd() override;
    // The change notice first, then OnClick.
    void Click() override;
    // Unchecked to grayed (when allowed) or checked, checked to unchecked, grayed to checked.
    virtual void Toggle();

    TCheckBoxState State() const { return state_; }
    // A different state is stored, shown and raises the click event.
    void SetState(TCheckBoxState state);
    bool Checked() const { return state_ == cbChecked; }
    void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }
    bool AllowGrayed = false;

protected:
    // Owner drawing under a theme (the coloured variant).
    bool ownerDrawn_ = false;

private:
    TCheckBoxState state_ = cbUnchecked;
};

class TRadioButton : public TButtonControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TRadioButton(TComponent* owner);

    void Dispatch(TMessage& message) override;
    void FillWindowParams(TWindowParams& params) override;
    void CreateWnd() override;

    bool Checked() const { return checked_; }
    // Checking unchecks the other radio buttons of the same parent, then raises the change notice and
    // the click event; the tab stop follows the value.
    void SetChecked(bool value);

protected:
    bool ownerDrawn_ = false;

private:
    bool checked_ = false;
};

// Under a theme these draw their box and caption themselves, so that the font colour shows.
class TColorCheckBox : public TCheckBox {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TColorCheckBox(TComponent* owner) : TCheckBox(owner) {}
    void FillWindowParams(TWindowParams& params) override;
};

class TColorRadioButton : public TRadioButton {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TColorRadioButton(TComponent* owner) : TRadioButton(owner) {}
    void FillWindowParams(TWindowParams& params) override;
};

class TGroupBox : public TCustomControl {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TGroupBox(TComponent* owner);

    void Dispatch(TMessage& message) override;
    void FillWindowParams(TWindowParams& params) override;
    // Children go below the caption, 2 pixels inside every edge.
    void AlignControls(TControl* control, TRect rect) override;

protected:
    void Paint() override;
};

// The form's active control is a key-combination edit, which takes Enter, Escape and accelerators itself.
bool ActiveControlIsHotKey(TControl* control);
