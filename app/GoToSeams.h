// Edit > Go To plugged into the shell: the command opens the one Go To window on the active document, the main
// window's refresh keeps it current, and editing a header or footer in place hides it.
#pragma once

void InstallGoToSeams();
void RemoveGoToSeams();
// The interface refresh's share: a shown Go To window follows the active document.
void RefreshGoToWindow();
