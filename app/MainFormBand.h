// The main window's command band: the 32 bars built from the current toolbar layout, shown by the "View"
// "Toolbars" option and the refresh's band mask, and what the view commands and hot keys ask of them. Set to
// auto-hide, the band floats over the documents and comes out only while the pointer is at its edge.
#pragma once
#include <cstdint>

#include "foundation/Seam.h"
#include "foundation/program/WinAdditions.h"

class TForm;
struct HWND__;

// The band along the main window's top and its bars (not built until the first refresh reads the options).
void CreateCommandBand(TForm& mainForm);
void FreeCommandBand();

// Every bar built again from the current layout, then arranged.
void RebuildCommandBars();
// The band shown or hidden and its bars placed for the main window's band mask.
void ArrangeCommandBars();
// The refresh's step: bars built when they are not, arranged when the mask changed, their states updated.
void UpdateCommandBars(uint32_t bandMask);

// The toolbars auto-hide now (the option, or full screen that does not keep them; never while customising).
bool MainToolbarsAutoHide();
// The auto-hiding band is shown where it should hide, hidden where it should show, or out along an edge the
// window's new size has moved: the idle pass refreshes.
bool CommandBandVisibilityStale();
// Pixels by which the auto-hiding band at the top covers the window's client top; 0 otherwise.
int32_t CommandBandOverlap(HWND__* window);

void InvalidateCommandBand();
bool CommandBandVisible();
// The command's control on the shown bars: a box is focused with its list open, a button is clicked; false when
// no shown bar holds it. An auto-hidden band comes out for it.
bool ActivateBarCommand(int32_t id);
void ClearMainBandHotState();
// Every bar of the band closes its overflow pop-up, the last bar first.
void CloseBandOverflows();
void RepaintCommandControls();

// Tests only: the pointer (screen coordinates) and whether the program is the active one; null: the system's.
struct TBandPointerTestHooks {
    bool (*cursor)(TPoint32& screen) = nullptr;
    bool (*appActive)() = nullptr;
};
