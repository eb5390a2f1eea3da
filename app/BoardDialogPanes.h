// The panes of the dialogs on the Control Board: the sections, styles, lists and reveal-formatting tabs.
#pragma once

void RegisterDialogBoardPanes();
void UnregisterDialogBoardPanes();
