// The Lists pane's commands (9330 to 9335): they act on the list highlighted in the pane the Control Board shows,
// and their states read the same pane.
#pragma once
#include <cstdint>

class TDoc;

// What the commands' states ask of the pane.
struct TListPaneFacts {
    bool pane = false;         // the Lists pane exists
    bool highlighted = false;  // a list of it is highlighted
    bool allSelected = false;  // the selection holds every paragraph of that list
    bool caretList = false;    // that list is the list of the paragraph at the caret
};
TListPaneFacts ListPaneFacts(TDoc& doc);

// Runs one of 9330 to 9335 on the highlighted list (9332 also without one); nothing without the pane.
void RunListPaneCommand(TDoc& doc, int32_t id);
