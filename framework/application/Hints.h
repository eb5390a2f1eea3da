// THintInfo: the record a control's hint query (FM_HINTSHOW) fills: the text, where the hint goes,
// which hint window shows it and when it is shown again or hidden. The application object's hint
// operations are declared in App.h.
#pragma once
#include <cstdint>
#include <string>

#include "foundation/program/WinAdditions.h"

class TClassInfo;
class TControl;

struct THintInfo {
    TControl* HintControl = nullptr;   // the control the hint is for
    bool PlaceAbove = false;           // the hint's bottom 5 pixels above the control's client top
    bool PlaceBeside = false;          // 5 pixels right of the control (left of it when no room)
    bool BesideAtCursor = false;       // with PlaceBeside: at the cursor's height, not the control's top
    bool KeepRect = false;             // the rectangle the hint window computed is not moved
    const TClassInfo* HintWindowClass = nullptr;  // a THintWindow class; nil means THintWindow
    TPoint32 HintPos;                  // screen point: the cursor, 3/5 of the cursor height lower
    int32_t HintMaxWidth = 0;          // 4/10 of the screen width
    TPoint32 CursorPos;                // the cursor in the control's client coordinates
    int32_t ReshowTimeout = 0;         // ms; above 0 the control is asked again after it
    int32_t HideTimeout = 0;           // ms; the application's HintHidePause
    std::wstring HintStr;              // the control's Hint, converted from the ANSI code page
    void* HintData = nullptr;          // for the hint window; not owned
};

// The hint of the control under the mouse changed while the mouse rests on it: the control takes the text, the
// hint shown gives way, and a non-empty text shows at the cursor. Nothing happens when the text is the same.
void ReplaceHintAtCursor(TControl& control, const std::string& hint);
