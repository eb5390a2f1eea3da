// The bullets and numbering dialog where the lower folders ask for it: the style list format's dialog.
#pragma once

void InstallListSeams();
void RemoveListSeams();
