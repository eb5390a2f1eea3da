// IFormHost: what a control asks of the form it sits on (the key preview, cancel mode, focus). Forms
// implement it and answer it from TWinControl::FormHost.
#pragma once
#include "framework/FrameworkMessages.h"

class TControl;
class TWinControl;

class IFormHost {
public:
    // Asked with every key message of a control of the form before the control handles it; true
    // ends the message there.
    virtual bool PreviewChildKey(TControl* control, TMessage& message) = 0;
    // With KeyPreview, the form's own key events see a key of one of its controls first; true when
    // the form handled it.
    virtual bool KeyPreviewStep(TWinControl* control, TMessage& message) = 0;
    // Sends FM_CANCELMODE to the active control (and that of the active MDI child).
    virtual void SendCancelMode(TControl* sender) = 0;
    // The control gives up the focus within the form (removing: it leaves the form).
    virtual void DefocusControl(TWinControl* control, bool removing) = 0;
    // WM_SETFOCUS of a control of the form: false drops the message.
    virtual bool SetFocusedControl(TWinControl* control) = 0;
    // Gives the control the focus.
    virtual void FocusControl(TWinControl* control) = 0;
    // The control that has, or will get, the focus when the form is active.
    virtual TWinControl* ActiveControl() const = 0;

protected:
    ~IFormHost() = default;
};
