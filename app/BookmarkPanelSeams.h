// The Control Board's bookmarks pane: its tab, its commands (go to, rename, delete, link to the highlighted
// bookmark), the highlight and re-sort that New bookmark asks of it, and the states its commands are enabled by.
#pragma once

class TBookmarkPanel;
struct TCommandContext;

void InstallBookmarkPanelSeams();
void RemoveBookmarkPanelSeams();
// The number of bookmarks highlighted in the pane when it shows the active document, else 0.
void FillBookmarkPanelContext(TCommandContext& c);
// The pane when it was made (its tab shown once), else nil.
TBookmarkPanel* ExistingBookmarkPanel();
