// File > Properties and the save commands' properties prompt: both edit the active document's properties in
// the Document Properties dialog, and OK changes them as one undoable step.
#pragma once

void InstallDocPropertiesSeams();
void RemoveDocPropertiesSeams();
