/*
 * Routes the document windows' context menus to the popup menus of the main window. Installation
 * reads the current mouse services, changes only the menu handler and stores them again; the
 * handler passes the requested groups to ShowGroupMenus, which gets MainGroupMenu as its source of
 * menus. With no main window nothing is shown.
 */
#include "app/ContextMenuSeams.h"

#include <string>
#include <vector>

#include "app/MainForm.h"
#include "docwindow/ContextMenuPlace.h"
#include "docwindow/DocForm.h"
#include "docwindow/DocFormMouse.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuResources.h"

namespace {

// The group menus as the main window keeps them, bound to its commands.
TPopupMenu* MainGroupMenu(int index) {
    TMainForm* main = MainForm();
    return main ? dynamic_cast<TPopupMenu*>(main->GetMenuFromResource(msFirstContextGroup + index, MenuGroupName(index)))
                : nullptr;
}

void ShowDocContextMenu(TDocForm& form, int32_t x, int32_t y, uint16_t groups) {
    if (MainForm()) ShowGroupMenus(form, x, y, groups, MainGroupMenu);
}

}  // namespace

void InstallContextMenuSeams() {
    TDocMouseServices mouse = Answers<TDocMouseServices>();
    mouse.showContextMenu = ShowDocContextMenu;
    Install<TDocMouseServices>(mouse);
}

void RemoveContextMenuSeams() {
    TDocMouseServices mouse = Answers<TDocMouseServices>();
    // A handler that someone else has set since stays in place.
    if (mouse.showContextMenu == ShowDocContextMenu) mouse.showContextMenu = nullptr;
    Install<TDocMouseServices>(mouse);
}
