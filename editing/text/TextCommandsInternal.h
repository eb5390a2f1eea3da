// What the text-command files share: the registration of the routines each file holds.
#pragma once

void InstallDragDrop();         // code 18 (DragDrop.cpp)
void InstallHiddenBookmarks();  // codes 83 and 84 (HiddenBookmarks.cpp)
