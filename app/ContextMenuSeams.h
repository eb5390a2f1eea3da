// The document window's context menus in the running program: the menus of the groups come from the main
// window's menu cache, so a rebinding after customisation reaches them too.
#pragma once

void InstallContextMenuSeams();
void RemoveContextMenuSeams();
