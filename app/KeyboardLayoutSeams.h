// The keyboard-layout conversion over the installed layouts, confirmed in "Convert Between Keyboard Layouts".
#pragma once

void InstallKeyboardLayoutSeams();
void RemoveKeyboardLayoutSeams();
