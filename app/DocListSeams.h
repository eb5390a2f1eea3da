// The window commands' list of open documents, over the dispatcher.
#pragma once

void InstallDocListSeams();
void RemoveDocListSeams();
