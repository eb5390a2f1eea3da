// Tools > Customize > Hot Keys plugged into the shell: the dialogs' answers come from the hot-key manager and the
// command manager, and the command keeps a copy of every key list so that Cancel puts them all back.
#pragma once
#include <cstdint>

void InstallHotKeyDialogSeams();
void RemoveHotKeyDialogSeams();
// The Hot Keys command: the dialog with the system-wide keys released; OK binds the menus again, Cancel restores
// the command, parameter and symbol keys as they were when it opened.
void RunHotKeysCommand(int32_t id);
