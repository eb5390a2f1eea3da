// A tool pane hosted by the Control Board and the one factory that makes them. Each pane kind has one instance,
// made on its tab's first showing and moved between the two boards afterwards. A pane kind whose factory is not
// registered is left off the header bar as if switched off.
#pragma once
#include <cstdint>

class TComponent;
class TDoc;
class TWinControl;

class TBoardPane {
public:
    virtual ~TBoardPane() = default;
    // The window the board puts into its content area.
    virtual TWinControl& Control() = 0;
    // Brings the pane up to date with the active document (nil: none); called on every interface update while
    // the pane shows, so it must be cheap when nothing changed.
    virtual void Refresh(TDoc* doc) = 0;
    // The active document's list of a pane that keeps one per document is dropped (the document closed).
    virtual void ForgetDoc(const TDoc&) {}
    // The board's colours changed (or the pane came to a board): the pane takes the current look.
    virtual void ApplyColorScheme() {}
};

// Makes the pane of a tab, owned by owner; nil when it cannot.
using TBoardPaneFactory = TBoardPane* (*)(int tab, TComponent* owner);

// Registers the factory of one tab (nil unregisters it). Panes built outside this folder register here from the
// program's start-up; the headings map and the selection panel are registered by default.
void RegisterBoardPane(int tab, TBoardPaneFactory factory);
bool BoardPaneAvailable(int tab);
// The tab's pane, made on first use; nil when no factory is registered or it made nothing.
TBoardPane* EnsureBoardPane(int tab, TComponent* owner);
// The tab's pane when it exists.
TBoardPane* ExistingBoardPane(int tab);
// A pane's destructor takes it out of the table.
void BoardPaneDestroyed(const TBoardPane* pane);
// Frees every pane (the main window is going).
void FreeBoardPanes();
