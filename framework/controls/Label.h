// TLabel: static text on the system's "STATIC" class: it sizes itself to its caption, hands its
// accelerator to the control it describes and shows the parent's themed background. TNonDlgLabel
// shows "&" as it is.
#pragma once
#include <cstdint>

#include "framework/base/FocusLabel.h"
#include "framework/base/WinControl.h"

enum TAlignment : uint8_t { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

class TLabel : public TWinControl, public IFocusLabel {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TLabel(TComponent* owner);

    void Dispatch(TMessage& message) override;
    void FillWindowParams(TWindowParams& params) override;
    void AfterFormLoad() override;
    void ComponentNotify(TComponent* component, TComponentOperation operation) override;

    // IFocusLabel: the control is watched, and forgotten when it is freed.
    TWinControl* FocusControl() const override { return focusControl_; }
    void SetFocusControl(TWinControl* control) override;

    TAlignment Alignment() const { return alignment_; }
    // A change re-creates the window.
    void SetAlignment(TAlignment value);
    bool AutoSize() const { return autoSize_; }
    // Switching it on sizes the label at once.
    void SetAutoSize(bool value);
    // The caption without its "&" marks on one line, plus four border widths each way.
    void AdjustSize();

private:
    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    TWinControl* focusControl_ = nullptr;  // not owned
};

class TNonDlgLabel : public TLabel {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TNonDlgLabel(TComponent* owner) : TLabel(owner) {}
    void FillWindowParams(TWindowParams& params) override;
};

// The caption as a label shows it: each "&" dropped, a doubled "&&" kept as one.
std::string StripAccelerators(const std::string& caption);
