// The interface colour picker's answers: the colour of the toolbar style shown now, so that switching between
// tool bands and classic toolbars keeps a colour for each.
#include "app/InterfaceColorSeams.h"

#include <windows.h>
#undef GetObject  // the string lists' GetObject, not the GDI call; this also keeps the file out of the batches

#include "app/MainFormBand.h"
#include "commands/toolbars/ToolbarManager.h"
#include "dialogs/colors/GUIColorPal.h"

namespace {

uint32_t* LayoutColor() {
    return &ToolbarManager().CurrentSettings().BackgroundColor;
}

bool* LayoutCustomized() {
    return &ToolbarManager().CurrentSettings().Customized;
}

}  // namespace

void InstallInterfaceColorSeams() {
    TGUIColorServices services;
    services.color = LayoutColor;
    services.customized = LayoutCustomized;
    services.rebuildToolbars = RebuildCommandBars;
    Install<TGUIColorServices>(services);
}
