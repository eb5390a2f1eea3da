// OLE drag and drop of the document windows: a drop pastes through the Paste command with the drop as its
// source, and a move out of a window deletes the source's selection in one step with the drop.
#pragma once

void InstallDocDropSeams();
void RemoveDocDropSeams();
