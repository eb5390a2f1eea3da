// The symbols window plugged into the program: the Insert > Symbol command, the active document, the special
// characters' commands and the hot-key manager's favourites and keys.
#pragma once

void InstallSymbolSeams();
void RemoveSymbolSeams();
