// The formatting dialogs whose commands sit in the file range: their command hooks.
#pragma once

void InstallFormatDialogSeams();
void RemoveFormatDialogSeams();
