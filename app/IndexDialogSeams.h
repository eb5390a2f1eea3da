// The index-entry commands with their dialog: New index entry (and its second identifier) marks the selection or
// the word at the caret as an index entry, or every occurrence of it; Insert > Index and Modify index build the
// index with the layout chosen in their dialog.
#pragma once

void InstallIndexDialogSeams();
void RemoveIndexDialogSeams();
