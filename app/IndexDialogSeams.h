// The index-entry commands with their dialog: New index entry (and its second identifier) marks the selection or
// the word at the caret as an index entry, or every occurrence of it.
#pragma once

void InstallIndexDialogSeams();
void RemoveIndexDialogSeams();
