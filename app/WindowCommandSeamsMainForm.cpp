// The main window's answers to the window and view-mode commands, apart from the commands' own window states
// (their names clash with the form's).
#include "app/WindowCommandSeamsInternal.h"

#include <windows.h>

#include "app/MainForm.h"
#include "docwindow/DocForm.h"
#include "foundation/settings/Options.h"
#include "framework/base/WndProcObject.h"

namespace {

constexpr uint32_t kFsKeepsControlBoard = 0x10;  // of "FS_GUI"
constexpr LONG_PTR kFrameStyles = WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// The main window's placement from before full screen.
WINDOWPLACEMENT gBeforeFullScreen{};

}  // namespace

HWND ShellMdiClient() {
    TMainForm* form = MainForm();
    return form && form->HandleAllocated() ? form->ClientHandle() : nullptr;
}

HWND ShellMainWindow() {
    TMainForm* form = MainForm();
    return form && form->HandleAllocated() ? form->Handle() : nullptr;
}

HWND ShellWindowOfDoc(TDoc* doc) {
    TDocForm* form = doc ? FormOf(*doc) : nullptr;
    return form && form->HandleAllocated() ? static_cast<HWND>(form->Handle()) : nullptr;
}

bool ShellMainFullScreen() {
    return MainForm() && MainForm()->FullScreen();
}

void ShellSetMainFullScreen(bool on) {
    if (MainForm()) MainForm()->SetFullScreen(on);
}

bool ShellKeepsControlBoard() {
    return (Options().view.fsGui & kFsKeepsControlBoard) != 0;
}

int32_t ShellMainMouseTool() {
    return MainForm() ? MainForm()->MouseMode : 0;
}

// The frame changes in place: setting the form's border style would make the window again, and the MDI client
// with its document windows would go with it.
void ShellSetMainBorderless(bool borderless) {
    HWND main = ShellMainWindow();
    if (!main) return;
    if (borderless) {
        gBeforeFullScreen = {};
        gBeforeFullScreen.length = sizeof gBeforeFullScreen;
        if (!GetWindowPlacement(main, &gBeforeFullScreen)) gBeforeFullScreen.length = 0;
    } else if (gBeforeFullScreen.length == sizeof gBeforeFullScreen) {
        // The placement first, while the frame is still off: adding the frame then keeps the rectangle.
        SetWindowPlacement(main, &gBeforeFullScreen);
        gBeforeFullScreen.length = 0;
    }
    LONG_PTR style = GetWindowLongPtrA(main, GWL_STYLE);
    style = borderless ? style & ~kFrameStyles : style | kFrameStyles;
    SetWindowLongPtrA(main, GWL_STYLE, style);
    SetWindowPos(main, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (borderless) ShowWindow(main, SW_MAXIMIZE);
    // The menu bar laid out again on the new frame: under Wine without a window manager the frame took its full
    // screen size only with it (a refresh laid the bar out every time before, which hid this).
    DrawMenuBar(main);
}

// A document window leaves the MDI client as a top-level form and comes back as a child.
HWND ShellSetMdiChild(HWND window, bool child) {
    auto* form = dynamic_cast<TForm*>(FindControl(window));
    if (!form) return window;
    form->SetFormStyle(child ? fsMDIChild : fsNormal);
    return form->HandleAllocated() ? static_cast<HWND>(form->Handle()) : nullptr;
}

void ShellArrangeAfterFullScreen() {
    TMainForm* form = MainForm();
    if (!form) return;
    form->RequestUIUpdate();
    form->UpdateUI();
    if (HWND main = ShellMainWindow()) RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_ERASE);
}

