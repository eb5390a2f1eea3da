// The main window keeps the mouse mode; a new mode reaches the pointer over the document at once (a mouse move
// is sent to the window under it) and the command controls that show the modes. A style chosen in the Style box
// while the brush is on goes into the brush.
#include "app/MouseModeSeams.h"

#include <windows.h>

#include "app/MainForm.h"
#include "app/MainFormBand.h"
#include "commands/CommandManager.h"
#include "commands/executors/DataCommands.h"
#include "commands/procedures/MouseModes.h"
#include "commands/state/CommandContext.h"
#include "docwindow/DocForm.h"
#include "document/Doc.h"
#include "foundation/Seam.h"

namespace {

bool gInstalled = false;

void PointerFollows() {
    TDoc* doc = CurrentDoc();
    TDocForm* form = doc ? FormOf(*doc) : nullptr;
    if (!form || !form->HandleAllocated()) return;
    POINT at;
    if (!GetCursorPos(&at)) return;
    HWND window = form->Handle();
    if (WindowFromPoint(at) != window) return;
    ScreenToClient(window, &at);
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
}

void SetMouseMode(uint8_t mode) {
    TMainForm* form = MainForm();
    if (!form) return;
    const uint8_t old = form->MouseMode;
    form->MouseMode = mode;
    InvalidateCommandContext();
    PointerFollows();
    if (old == mtFormatBrush || mode == mtFormatBrush) RepaintCommandControls();
}

void SetBrushStyle(int32_t styleIndex) {
    if (TDoc* doc = CurrentDoc()) SetFormatBrushStyle(*doc, styleIndex);
    RepaintCommandControls();
}

}  // namespace

void InstallMouseModeSeams() {
    if (gInstalled) return;
    gInstalled = true;
    Install<TMouseModeServices>({SetMouseMode});
    TDataCommandHooks data = Answers<TDataCommandHooks>();
    data.setBrushStyle = SetBrushStyle;
    Install<TDataCommandHooks>(data);
}

void RemoveMouseModeSeams() {
    if (!gInstalled) return;
    gInstalled = false;
    if (MainForm()) MainForm()->MouseMode = mtNormal;
    Install<TMouseModeServices>({});
    TDataCommandHooks data = Answers<TDataCommandHooks>();
    if (data.setBrushStyle == SetBrushStyle) data.setBrushStyle = nullptr;
    Install<TDataCommandHooks>(data);
}
