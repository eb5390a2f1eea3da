// Where the "HYPERBOX" menu's "&Expand All" and "&Collapse All" go: the pane whose report box was last
// made or pressed. A pane registers itself and takes itself away when it goes.
#pragma once
#include <functional>

void SetHyperBoxMenuTarget(const void* pane, std::function<void(bool expand)> run);
// Only the pane's own registration goes.
void ClearHyperBoxMenuTarget(const void* pane);
bool HasHyperBoxMenuTarget();
// False when no pane is registered.
bool RunHyperBoxMenuCommand(bool expand);
