// SetControlCursor: the cursor changes under a captured mouse too, where WM_SETCURSOR never comes.
#include "framework/interaction/ControlCursor.h"

#include <windows.h>

#include "framework/base/Control.h"
#include "framework/base/ControlServices.h"

void SetControlCursor(TControl* control, int32_t index) {
    if (!control) return;
    control->SetCursor(index);
    HCURSOR cursor = nullptr;
    if (const auto& lookup = Answers<TControlServices>().cursorHandle) {
        cursor = lookup(index);
    } else if (index == kCursorArrow) {
        cursor = LoadCursorA(nullptr, IDC_ARROW);
    }
    if (cursor) ::SetCursor(cursor);
}
