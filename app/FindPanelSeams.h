// The Control Board's find pane plugged into the shell: its documents, its tab on the board, the painter's
// question whether a document shows the pane's hits, the restart of its search after an edit, its idle slices,
// and the Find and Replace commands that open the pane instead of the window.
#pragma once
#include <cstdint>

void InstallFindPanelSeams();
void RemoveFindPanelSeams();

// The Find and Replace commands (tab 0 Find, 1 Replace): true when the pane serves instead of the window, which
// is then placed but not shown; the board shows the pane's tab and its "Find what" box takes the focus.
bool UseFindPane(int tab);

// Idle steps: whether each document shows the pane's hits changed (repainted soon), a delayed repaint that is
// due, and, while the board shows the find tab, one slice of the pane's search.
void FindPaneIdleStep();
