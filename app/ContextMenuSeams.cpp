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

// The menus of the groups joined into one pop-up at the screen point, with the caret line kept free when the
// keyboard opened it.
void ShowDocContextMenu(TDocForm& form, int32_t x, int32_t y, uint16_t groups) {
    TMainForm* main = MainForm();
    if (!main) return;
    std::vector<TPopupMenu*> menus;
    for (const std::string& name : MenuGroupLayout(groups)) {
        if (name.empty()) {
            menus.push_back(nullptr);
            continue;
        }
        for (int i = 0; i < kMenuGroupCount; ++i)
            if (name == MenuGroupName(i))
                menus.push_back(dynamic_cast<TPopupMenu*>(main->GetMenuFromResource(msFirstContextGroup + i, name.c_str())));
    }
    ShowCombinedPopup(x, ContextMenuTop(y, form.KeyMenuParams), menus, form.KeyMenuParams, static_cast<int>(menus.size()) - 1);
}

}  // namespace

void InstallContextMenuSeams() {
    TDocMouseServices mouse = Answers<TDocMouseServices>();
    mouse.showContextMenu = ShowDocContextMenu;
    Install<TDocMouseServices>(mouse);
}

void RemoveContextMenuSeams() {
    TDocMouseServices mouse = Answers<TDocMouseServices>();
    if (mouse.showContextMenu == ShowDocContextMenu) mouse.showContextMenu = nullptr;
    Install<TDocMouseServices>(mouse);
}
