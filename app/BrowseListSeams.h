// The pop-up string list plugged into the shell: Show Bookmarks (4538) lists the current document's bookmarks
// centred on the main window, a right click on the status bar's position sections lists them at the pointer, and
// the chosen one takes the caret.
#pragma once
#include <cstdint>

void InstallBrowseListSeams();
void RemoveBrowseListSeams();
void RunShowBookmarksCommand(int32_t id);
