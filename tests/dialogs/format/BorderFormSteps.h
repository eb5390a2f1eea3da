// Steps that drive the borders and shading dialog as a user would: mouse messages on a side of its preview,
// clicks on its preset buttons.
#pragma once
#include <windows.h>

#include <string>

#include "dialogs/format/BorderForm.h"
#include "dialogs/format/ModalDriver.h"
#include "framework/base/WndProcObject.h"
#include "framework/own/PaintBox.h"

namespace bordersteps {

inline TBorderForm* BorderFormOf(HWND d) {
    return dynamic_cast<TBorderForm*>(FindControl(d));
}

// The mouse moved to a point of the preview (paint-box pixels).
inline void MouseOnPreview(HWND d, int x, int y, UINT msg = WM_MOUSEMOVE, WPARAM keys = 0) {
    TBorderForm* form = BorderFormOf(d);
    SendMessageA(d, msg, keys, MAKELPARAM(form->PaintBox->Left() + x, form->PaintBox->Top() + y));
}

// A left-button press and release on the middle of a side's band, held for that long.
inline TModalDriver::TStep ClickSide(int side, DWORD heldMs = 0) {
    return [side, heldMs](HWND d) {
        const TRect r = BorderFormOf(d)->SideRect(side);
        const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
        MouseOnPreview(d, x, y);
        MouseOnPreview(d, x, y, WM_LBUTTONDOWN, MK_LBUTTON);
        if (heldMs) Sleep(heldMs);
        MouseOnPreview(d, x, y, WM_LBUTTONUP);
    };
}

// A click on a preset button, by its name: the buttons show pictures, not captions.
inline TModalDriver::TStep ClickPreset(std::string name) {
    return [name](HWND d) { TModalDriver::Click(TModalDriver::Control(d, name)); };
}

}  // namespace bordersteps
