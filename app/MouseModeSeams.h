// The main window's mouse mode as the mouse-mode commands set it.
#pragma once

void InstallMouseModeSeams();
void RemoveMouseModeSeams();
