// The shell listens to what documents and the commands on them tell: the main window refreshes, the dispatcher
// lays its documents out again, the window menu follows the open documents.
#pragma once

void InstallShellWatcher();
void RemoveShellWatcher();
