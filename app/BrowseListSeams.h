// The pop-up string list plugged into the shell: Show Bookmarks (4538) lists the current document's bookmarks
// centred on the main window, a right click on the status bar's position sections lists them at the pointer, and
// the chosen one takes the caret.
#pragma once
#include <cstdint>

void InstallBrowseListSeams();
void RemoveBrowseListSeams();
void RunShowBookmarksCommand(int32_t id);
// The status bar's position sections: the list at the screen point, true when shown; false when the document
// has no bookmarks or a header or footer is edited in place (the right click then goes on as usual).
bool ShowBookmarkListAtPointer(int32_t x, int32_t y);
