// TLabelNameWindow: a static window of no size, kept just above the control its label names.
#include "framework/controls/LabelNameWindow.h"

#include <windows.h>

#include <vector>

#include "framework/FrameworkMessages.h"
#include "framework/controls/Label.h"
#include "framework/controls/Utf16Controls.h"

const TClassInfo& TLabelNameWindow::StaticClass() {
    static const TClassInfo info("TLabelNameWindow", &TWinControl::StaticClass(),
                                 ClassCreator<TLabelNameWindow>());
    return info;
}

TLabelNameWindow::TLabelNameWindow(TComponent* owner, bool wide) : TWinControl(owner), wide_(wide) {
    SetBounds(0, 0, 0, 0);
    SetTabStop(false);
}

void TLabelNameWindow::FillWindowParams(TWindowParams& params) {
    TWinControl::FillWindowParams(params);
    CreateSubClass(params, "STATIC");
    params.style |= SS_LEFT;
}

void TLabelNameWindow::CreateWindowHandle(const TWindowParams& params) {
    if (wide_) {
        CreateWindowHandleW(this, params, "STATIC");
    } else {
        TWinControl::CreateWindowHandle(params);
    }
}

void TLabelNameWindow::CreateWnd() {
    TWinControl::CreateWnd();
    if (wide_ && HandleAllocated()) SetWindowTextW(Handle(), text_.c_str());
}

// Readers take the window right above the control (GW_HWNDPREV); the windowed list runs from the bottom of
// the z-order up, so that is the place just after the control in it.
void TLabelNameWindow::Name(TWinControl* control, const std::string& caption, const std::wstring& text,
                            bool visible) {
    TWinControl* parent = control->Parent();
    if (!parent) return;
    if (Parent() != parent) SetParent(parent);
    SetBounds(control->Left(), control->Top(), 0, 0);
    SetCaption(caption);
    if (wide_) {
        text_ = text;
        if (HandleAllocated()) SetWindowTextW(Handle(), text_.c_str());
    }
    SetVisible(visible);
    const int mine = parent->WindowedIndexOf(this);
    const int theirs = parent->WindowedIndexOf(control);
    if (mine >= 0 && theirs >= 0 && mine != theirs + 1)
        SetZOrderPosition(parent->WindowlessCount() + (mine < theirs ? theirs : theirs + 1));
}

void MakeLabelNameWindows(TWinControl* window) {
    TWinControl* top = window;
    while (top->Parent()) top = top->Parent();
    std::vector<TWinControl*> parents{top};
    for (size_t i = 0; i < parents.size(); ++i) {
        // Made name windows join the parent's controls: the count is read afresh.
        for (int k = 0; k < parents[i]->ControlCount(); ++k) {
            TControl* control = parents[i]->GetControl(k);
            if (dynamic_cast<TLabel*>(control)) control->Perform(FM_MAKELABELNAME, 0, 0);
            if (auto* windowed = dynamic_cast<TWinControl*>(control)) parents.push_back(windowed);
        }
    }
}
