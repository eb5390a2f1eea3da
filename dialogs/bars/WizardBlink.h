// The parts of the main window the personalisation wizard makes blink while its step is about them: each part
// reads the flags when it paints and frames itself in red while its bit is set.
#pragma once
#include <cstdint>

#include <windows.h>

class TControl;

enum TWizardBlink : uint8_t {
    wbToolbars = 0x01,
    wbControlBoard = 0x02,
    wbDocumentBar = 0x04,
    wbRulers = 0x08,
    wbTypingDemo = 0x10,
};

extern uint8_t WizardBlinkFlags;

// Four one-pixel red frames (insets 0 to 3, scaled for large fonts) around the control's rectangle, drawn on a
// device context of the reference control in its client coordinates: a part made of several windows (the band
// and its bars) is framed as a whole, each window drawing its share.
void DrawRedMarker(TControl* control, TControl* reference, HDC dc);
