// Edit > Paste Special: the dialog's chosen format pasted through the document's paste.
#pragma once

void InstallPasteSpecialSeams();
void RemovePasteSpecialSeams();
