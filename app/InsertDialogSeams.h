// The Insert dialogs of fields, dates and hyperlinks: their command hooks.
#pragma once

void InstallInsertDialogSeams();
void RemoveInsertDialogSeams();
