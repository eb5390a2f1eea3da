// Raded Ezav's word list: its editor with the feature's options, and the selection added to it.
#pragma once

void InstallRadedEzavCommands();
void RemoveRadedEzavCommands();
