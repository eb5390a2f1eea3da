// Routing of the mouse wheel: the wheel scrolls what is under the pointer, not what has the focus.
#pragma once
#include <cstdint>

#include "framework/FrameworkMessages.h"

class TControl;

// The wheel message of a control: true when routed or handled, false for the default handler.
bool RouteMouseWheel(TControl* control, TMessage& m);
// The key and button state as the wheel handler gets it: Shift 1, Ctrl 4, left button 8, right 16.
uint8_t WheelKeyState();
