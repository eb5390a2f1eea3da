// The main window's command band: the 32 bars built from the current toolbar layout, shown by the "View"
// "Toolbars" option and the refresh's band mask, and what the view commands and hot keys ask of them.
#pragma once
#include <cstdint>

class TForm;

// The band along the main window's top and its bars (not built until the first refresh reads the options).
void CreateCommandBand(TForm& mainForm);
void FreeCommandBand();

// Every bar built again from the current layout, then arranged.
void RebuildCommandBars();
// The band shown or hidden and its bars placed for the main window's band mask.
void ArrangeCommandBars();
// The refresh's step: bars built when they are not, arranged when the mask changed, their states updated.
void UpdateCommandBars(uint32_t bandMask);

void InvalidateCommandBand();
bool CommandBandVisible();
// The command's control on the shown bars: a box is focused with its list open, a button is clicked; false when
// no shown bar holds it.
bool ActivateBarCommand(int32_t id);
void ClearMainBandHotState();
// Every bar of the band closes its overflow pop-up, the last bar first.
void CloseBandOverflows();
void RepaintCommandControls();
