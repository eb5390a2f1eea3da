// The display freeze: while a print job has changed a document's view for a moment, the document windows show
// a copy of the main window's client area taken when the freeze began instead of painting the changed view.
#pragma once

struct HBITMAP__;

// Starts the freeze with the copy, which its owner keeps until the freeze ends.
void BeginDisplayFreeze(HBITMAP__* snapshot);
// Ends the freeze; the copy is left to its owner.
void EndDisplayFreeze();
bool DisplayFrozen();
HBITMAP__* DisplaySnapshot();  // nil when not frozen
