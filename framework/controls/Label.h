// TLabel: static text drawn by its parent, with no window of its own: it sizes itself to its caption,
// hands its accelerator to the control it describes and lets the parent's background show through. Only a
// label that names a control keeps a window, of no size, for other programs to read the name from
// (TLabelNameWindow). TNonDlgLabel shows "&" as it is.
#pragma once
#include <cstdint>
#include <string>

#include "framework/base/FocusLabel.h"
#include "framework/base/GraphicControl.h"

enum TAlignment : uint8_t { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

class TLabelNameWindow;

class TLabel : public TGraphicControl, public IFocusLabel {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TLabel(TComponent* owner);

    void Dispatch(TMessage& message) override;
    void AfterFormLoad() override;
    void ComponentNotify(TComponent* component, TComponentOperation operation) override;

    // IFocusLabel: the control is watched, and forgotten when it is freed.
    TWinControl* FocusControl() const override { return focusControl_; }
    void SetFocusControl(TWinControl* control) override;

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    bool AutoSize() const { return autoSize_; }
    // Switching it on sizes the label at once.
    void SetAutoSize(bool value);
    // The text as shown on one line, plus four border widths each way.
    void AdjustSize();
    // The flags DrawText gets for the caption: alignment, word breaks, and how "&" shows.
    uint32_t TextFormat() const;

protected:
    // The text to draw, "&" marks still in it; the caption in the ANSI code page here.
    virtual std::wstring ShownText();
    // True where "&" is text rather than an accelerator mark.
    virtual bool KeepsAmpersands() const { return false; }
    // Draws the text on its parent's context, moved and clipped to the label.
    void PaintText(HDC dc);
    // True where the text may lie outside the ANSI code page.
    virtual bool WideText() const { return false; }
    // Its name window made, moved and filled for the control it names, or given up without one.
    void UpdateNameWindow();

public:
    // The window other programs read the label's text from; nil while it names no control.
    TLabelNameWindow* NameWindow() const { return nameWindow_; }

private:
    TAlignment alignment_ = taLeftJustify;
    bool autoSize_ = true;
    TWinControl* focusControl_ = nullptr;  // not owned
    TLabelNameWindow* nameWindow_ = nullptr;  // owned; watched, since its parent may free it first
};

class TNonDlgLabel : public TLabel {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TNonDlgLabel(TComponent* owner) : TLabel(owner) {}

protected:
    bool KeepsAmpersands() const override { return true; }
};

// The caption as a label shows it: each "&" dropped, a doubled "&&" kept as one.
std::string StripAccelerators(const std::string& caption);
std::wstring StripAccelerators(const std::wstring& caption);
