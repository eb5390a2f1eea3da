// Declarations shared by the control files (TControl and TWinControl).
#pragma once
#include "framework/base/Control.h"

// The windowless control that holds the capture through its parent's window, or nil.
TControl* WindowlessCaptureControl();
// A control being freed stops being the recorded capture control.
void ForgetCaptureControl(TControl* control);
// A control being freed ends the drag it began and stops being its target.
void ForgetDragControl(TControl* control);
// The rectangle as the system's RECT (same layout).
struct tagRECT;
inline tagRECT* AsRect(TRect& r) {
    return reinterpret_cast<tagRECT*>(&r);
}
inline const tagRECT* AsRect(const TRect& r) {
    return reinterpret_cast<const tagRECT*>(&r);
}
