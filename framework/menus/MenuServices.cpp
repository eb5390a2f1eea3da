// The menus' services.
#include "framework/menus/MenuServices.h"

#include <windows.h>

namespace {}

// Passes requests to bind or refresh a menu to the installed services, and ignores them while none
// is installed.
void BindMenu(TMenu& menu) {
    if (Answers<TMenuServices>().bindMenu) Answers<TMenuServices>().bindMenu(&menu);
}

void UpdateMenuCommands(TMenu& menu) {
    if (Answers<TMenuServices>().updateMenuCommands) Answers<TMenuServices>().updateMenuCommands(&menu);
}
