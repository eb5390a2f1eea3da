// The Options dialog reached from the menu, over the settings table and the options holder.
#pragma once

void InstallOptionsDialogSeams();
void RemoveOptionsDialogSeams();
