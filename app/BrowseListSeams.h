// The pop-up string list plugged into the shell: Show Bookmarks (4538) lists the current document's bookmarks
// centred on the main window, and the chosen one takes the caret.
#pragma once
#include <cstdint>

void InstallBrowseListSeams();
void RemoveBrowseListSeams();
void RunShowBookmarksCommand(int32_t id);
