// TLabelNameWindow: the window through which other programs read a label's text. Labels are drawn by their
// parent, with no window of their own; a screen reader names an edit, list or combo box from the static
// window just above it among its siblings, so a label that names such a control gets one there: visible, of
// no size (nothing to paint), holding the caption. They are made only once a reader asks one of the form's
// windows for its accessible object (WM_GETOBJECT), so that a form nobody reads makes no window for labels.
#pragma once
#include <string>

#include "framework/base/WinControl.h"

// A reader asked a window for its accessible object: every label under the window's top-level parent makes its
// name window.
void MakeLabelNameWindows(TWinControl* window);

class TLabelNameWindow : public TWinControl {
    VELMORAN_COMPONENT_CLASS()
public:
    // A wide one keeps a text the ANSI code page cannot hold.
    TLabelNameWindow(TComponent* owner, bool wide = false);

    void FillWindowParams(TWindowParams& params) override;
    void CreateWindowHandle(const TWindowParams& params) override;
    void CreateWnd() override;

    // On the control's parent, just above the control in the z-order, with the text ("&" marks in it).
    void Name(TWinControl* control, const std::string& caption, const std::wstring& text, bool visible);

private:
    std::wstring text_;  // the wide window's text
    bool wide_ = false;
};
