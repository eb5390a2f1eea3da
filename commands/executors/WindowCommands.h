// The Window menu's commands: the arrangement of the document windows inside the main window, activating a
// document, and the side-by-side view of two documents.
#pragma once
#include <cstdint>
#include <vector>

#include "foundation/Seam.h"

class TDoc;
struct HWND__;

// The states of a document window: 0 normal, 1 minimised, 2 maximised.
enum : uint8_t { dwsNormal = 0, dwsMinimized = 1, dwsMaximized = 2 };

// One document window as "Minimize all" and its undo see it.
struct TMinimizeRec {
    uint8_t state = dwsNormal;       // as it is now
    uint8_t remembered = dwsNormal;  // before "Minimize all"
    bool marked = false;            // "Minimize all" minimised it
};
// "Minimize all": every window not minimised remembers its state and is marked. Returns the windows to minimise,
// the last listed first.
std::vector<int> MinimizeAllRule(std::vector<TMinimizeRec>& windows);
// "Undo minimize all": every mark goes; returns the marked windows whose state differs from the remembered one,
// the last first, each to get its remembered state back.
std::vector<int> UndoMinimizeAllRule(std::vector<TMinimizeRec>& windows);

// The seam to the main window and the document dispatcher. Null entries are "not installed": the commands that
// need one stay unavailable.
struct TWindowCommandServices {
    // The main window's MDI client window.
    HWND__* (*mdiClient)() = nullptr;
    // The open document at the index of the dispatcher's list (in opening order); nil past its end.
    TDoc* (*openDoc)(int index) = nullptr;
    // The document's window.
    HWND__* (*windowOfDoc)(TDoc* doc) = nullptr;
    // The modal list of open documents ("Activate Window", "View Side by Side With ..."), leaving out exclude;
    // nil when cancelled.
    TDoc* (*chooseOpenDocument)(const char* title, int32_t helpTopic, TDoc* exclude) = nullptr;
    // The side-by-side pair (which 0 or 1); nil when the view is off.
    TDoc* (*sideBySideDoc)(int which) = nullptr;
    // Arranges the pair again; two nils end the view.
    void (*setSideBySide)(TDoc* first, TDoc* second) = nullptr;
    // The pair's documents change places with the values that go with each position.
    void (*swapSideBySide)() = nullptr;
    // What synchronised scrolling keeps of a document of the pair: its distance to the partner's position.
    int32_t (*scrollTop)(TDoc* doc) = nullptr;
    void (*setScrollDistance)(TDoc* doc, int32_t distance) = nullptr;
};

// The document windows, the MDI children of the client, in its order (the first is the topmost).
std::vector<HWND__*> DocumentWindows(HWND__* mdiClient);
uint8_t WindowStateOf(HWND__* window);
void SetWindowState(HWND__* window, uint8_t state);

// How many document windows "Minimize all" marked (the state of "Undo minimize all").
int MinimizedByCommand(HWND__* mdiClient);

// Registers the executor of the window identifiers.
void InstallWindowCommands();
