// While a print job has the documents laid out for the printer, the document windows and rulers show their part
// of the copy of the main window taken before the job.
#pragma once

struct HDC__;
struct HWND__;

// Draws the window's part of the frozen copy into the window's client-area context; false when the display is
// not frozen (the caller paints as usual).
bool PaintFrozenDisplay(HWND__* window, HDC__* dc);
