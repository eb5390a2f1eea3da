// The interface colour picker's answers: the colour of the toolbar style shown now, so that switching between
// tool bands and classic toolbars keeps a colour for each.
#include "app/InterfaceColorSeams.h"

#include <windows.h>

#include "app/MainFormBand.h"
#include "app/SidePanelWiring.h"
#include "commands/toolbars/ToolbarManager.h"
#include "dialogs/colors/GUIColorPal.h"

namespace {

uint32_t* LayoutColor() {
    return &ToolbarManager().CurrentSettings().BackgroundColor;
}

bool* LayoutCustomized() {
    return &ToolbarManager().CurrentSettings().Customized;
}

// The Control Boards take the bars' colour too, and hand it to their panes.
void RebuildBarsAndBoards() {
    RebuildCommandBars();
    for (int board = 0; board < 2; ++board) LayoutControlBoard(board, -1);
}

}  // namespace

void InstallInterfaceColorSeams() {
    TGUIColorServices services;
    services.color = LayoutColor;
    services.customized = LayoutCustomized;
    services.rebuildToolbars = RebuildBarsAndBoards;
    Install<TGUIColorServices>(services);
}
