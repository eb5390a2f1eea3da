// What the rest of the program reads of a running print job: the document windows and rulers draw the
// snapshot instead of the document, and idle work holds back its document passes.
#pragma once

struct HBITMAP__;

bool PrintingInProgress();
// While the flag is set and a snapshot was taken, the display freezes on the snapshot; clearing it thaws the
// display and repaints the main window, whose documents were laid out for the printer meanwhile.
void SetPrintingInProgress(bool on);

// A copy of the main window's client area, taken before a job's dialog opens; nil when none was taken.
HBITMAP__* PrintSnapshot();
// Replaces the copy; without a visible main window there is none.
void SnapshotMainWindow();
void FreePrintSnapshot();

// Takes the copy and frees it however the job ends.
class TPrintSnapshotScope {
public:
    TPrintSnapshotScope() { SnapshotMainWindow(); }
    ~TPrintSnapshotScope() { FreePrintSnapshot(); }
    TPrintSnapshotScope(const TPrintSnapshotScope&) = delete;
    TPrintSnapshotScope& operator=(const TPrintSnapshotScope&) = delete;
};
