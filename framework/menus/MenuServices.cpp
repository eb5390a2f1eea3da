// The menus' services and the system-colour fallback of their look.
#include "framework/menus/MenuServices.h"

#include <windows.h>

namespace {
TMenuServices gServices;
}

TMenuServices SetMenuServices(const TMenuServices& services) {
    const TMenuServices old = gServices;
    gServices = services;
    return old;
}

const TMenuServices& MenuServices() {
    return gServices;
}

TMenuLook CurrentMenuLook() {
    if (gServices.menuLook) return gServices.menuLook();
    return {GetSysColor(COLOR_MENU), GetSysColor(COLOR_MENUTEXT), GetSysColor(COLOR_GRAYTEXT),
            GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT)};
}

void BindMenu(TMenu& menu) {
    if (gServices.bindMenu) gServices.bindMenu(&menu);
}

void UpdateMenuCommands(TMenu& menu) {
    if (gServices.updateMenuCommands) gServices.updateMenuCommands(&menu);
}
