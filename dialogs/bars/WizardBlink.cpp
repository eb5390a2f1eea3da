/*
 * Keeps the blink flags, all clear at the start, and frames a control in red on another window's
 * device context: its corner is mapped through screen coordinates, then one rectangle shrinks a
 * pixel per ring.
 */
#include "dialogs/bars/WizardBlink.h"

#include "foundation/numbers/Units.h"
#include "framework/base/Control.h"

uint8_t WizardBlinkFlags = 0;

void DrawRedMarker(TControl* control, TControl* reference, HDC dc) {
    if (!control || !reference || !dc) return;
    const TPoint32 origin = reference->ScreenToClient(control->ClientToScreen(TPoint32{0, 0}));
    RECT r{origin.x, origin.y, origin.x + control->Width(), origin.y + control->Height()};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    const int rings = ScaleForLargeFont(3);
    for (int inset = 0; inset <= rings; ++inset) {
        FrameRect(dc, &r, red);
        InflateRect(&r, -1, -1);
    }
    DeleteObject(red);
}
