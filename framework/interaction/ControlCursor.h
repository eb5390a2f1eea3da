// Setting a control's cursor and showing it at once, without waiting for the next WM_SETCURSOR.
#pragma once
#include <cstdint>

class TControl;

void SetControlCursor(TControl* control, int32_t index);
