// The Control Board's index pane: its tab, its commands (edit, delete and go to the highlighted entries) and the
// count of highlighted entries their states are judged by.
#pragma once

class TIndexPanel;
struct TCommandContext;

void InstallIndexPanelSeams();
void RemoveIndexPanelSeams();
// The number of entries highlighted in the pane when it shows the active document, else 0.
void FillIndexPanelContext(TCommandContext& c);
// The pane when it was made (its tab shown once), else nil.
TIndexPanel* ExistingIndexPanel();
