// IFocusLabel: a caption that hands the focus to the control it describes (labels). After loading,
// a form links each such caption that has no control yet to the windowed control that follows it in
// the form resource.
#pragma once

class TWinControl;

class IFocusLabel {
public:
    virtual TWinControl* FocusControl() const = 0;
    virtual void SetFocusControl(TWinControl* control) = 0;

protected:
    ~IFocusLabel() = default;
};
