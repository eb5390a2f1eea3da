/*
 * Unpacks mouse messages: the point from lParam, the button and modifier flags from wParam.
 */
#include "docwindow/MouseMessages.h"

#include <windows.h>
#include <windowsx.h>

#include "framework/FrameworkMessages.h"

namespace {

constexpr uint32_t kMouseKeys = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL;

}  // namespace

TPoint32 MessagePoint(const TMessage& m) {
    // Signed extraction keeps a captured pointer left of or above the window negative.
    return TPoint32{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
}

uint32_t MessageKeys(const TMessage& m) {
    return static_cast<uint32_t>(m.wParam) & kMouseKeys;
}
