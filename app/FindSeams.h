// Find and replace plugged into the shell: the find commands and their hot keys, the window they open, and the
// questions and messages of the find session.
#pragma once

void InstallFindSeams();
void RemoveFindSeams();
