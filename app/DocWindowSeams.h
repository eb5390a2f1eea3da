// The document window's questions about the main window and the open documents: full screen, the active
// document and which document an activated window shows.
#pragma once

void InstallDocWindowSeams();
void RemoveDocWindowSeams();
