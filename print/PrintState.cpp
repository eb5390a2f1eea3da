// The process-wide printing flag; the job sets it while the document is laid out at printer resolution.
#include "print/PrintState.h"

#include <windows.h>

#include "framework/application/App.h"
#include "framework/forms/Form.h"
#include "layout/paint/DisplayFreeze.h"

namespace {

// Ties a bitmap of the main window to the printing flag and the display freeze. SnapshotMainWindow
// has to run before the flag is set, because setting it with no bitmap takes the thaw branch.
// Clearing the flag or freeing the bitmap ends the freeze. The bitmap belongs to this code until
// FreePrintSnapshot deletes it.
bool gPrintingInProgress = false;
HBITMAP gSnapshot = nullptr;

HWND MainWindowHandle() {
    TForm* main = Application() ? Application()->MainForm() : nullptr;
    return main && main->HandleAllocated() ? main->Handle() : nullptr;
}

// The documents were laid out for the printer while the display was frozen: everything paints afresh.
void Thaw() {
    // Both the flag and the bitmap's release lead here, so with no freeze in force there is no
    // repaint.
    if (!DisplayFrozen()) return;
    EndDisplayFreeze();
    if (HWND main = MainWindowHandle()) RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

}  // namespace

bool PrintingInProgress() {
    return gPrintingInProgress;
}

void SetPrintingInProgress(bool on) {
    gPrintingInProgress = on;
    if (on && gSnapshot)
        BeginDisplayFreeze(gSnapshot);
    else
        Thaw();
}

HBITMAP PrintSnapshot() {
    return gSnapshot;
}

void SnapshotMainWindow() {
    FreePrintSnapshot();
    HWND main = MainWindowHandle();
    if (!main || !IsWindowVisible(main)) return;
    RECT client;
    GetClientRect(main, &client);
    if (client.right <= 0 || client.bottom <= 0) return;
    HDC window = GetDC(main);
    if (!window) return;
    HDC copy = CreateCompatibleDC(window);
    HBITMAP bitmap = CreateCompatibleBitmap(window, client.right, client.bottom);
    if (copy && bitmap) {
        HGDIOBJ old = SelectObject(copy, bitmap);
        BitBlt(copy, 0, 0, client.right, client.bottom, window, 0, 0, SRCCOPY);
        // The bitmap must leave the memory context before that is deleted, as it lives on in
        // gSnapshot.
        SelectObject(copy, old);
        gSnapshot = bitmap;
    } else if (bitmap) {
        DeleteObject(bitmap);
    }
    if (copy) DeleteDC(copy);
    ReleaseDC(main, window);
}

void FreePrintSnapshot() {
    if (!gSnapshot) return;
    // A freeze still showing this bitmap ends first, or painting would use a deleted handle.
    if (DisplaySnapshot() == gSnapshot) Thaw();
    DeleteObject(gSnapshot);
    gSnapshot = nullptr;
}
