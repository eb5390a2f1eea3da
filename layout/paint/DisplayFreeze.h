// The display freeze: while a print job has changed a document's view for a moment, the document windows show
// a copy of the main window's client area taken when the freeze began instead of painting the changed view.
#pragma once

struct HBITMAP__;

// Starts the freeze with the copy (owned from now on; a freeze already on drops its own copy).
void BeginDisplayFreeze(HBITMAP__* snapshot);
// Ends the freeze and frees the copy.
void EndDisplayFreeze();
bool DisplayFrozen();
HBITMAP__* DisplaySnapshot();  // nil when not frozen
