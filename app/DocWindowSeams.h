// The document window's questions about the open documents and the commands: the active document, which
// document an activated window shows, and a command's name for a hint.
#pragma once

void InstallDocWindowSeams();
void RemoveDocWindowSeams();
