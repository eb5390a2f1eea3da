// The index pane in its board host. Its commands act on the pane that shows the active document.
#include "app/IndexPanelSeams.h"

#include "app/DocDispatcher.h"
#include "app/DocItemPaneHost.h"
#include "commands/CommandServices.h"
#include "commands/procedures/ProceduresHooks.h"
#include "commands/state/CommandContext.h"
#include "dialogs/insert/IndexPanel.h"
#include "docwindow/panels/ControlBoardTabs.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"

namespace indexpanelseams {

// Connects the Control Board's index tab and its commands to a single shared panel pointer. The
// board calls the pane factory, which hands the pointer's address and the panel maker to the host.
// Commands and the context count then go through one lookup that yields the panel only while it
// shows the active document, so otherwise the commands do nothing and the count is zero.
TDocItemPanel* gIndexPanel = nullptr;

TDocItemPanel* MakeIndexPanel(TComponent* owner) {
    TIndexPanel* panel = CreateIndexPanel(owner);
    // The pane emptied by its own Delete key cannot keep the focus: the board takes it.
    panel->OnFocusBoard = [panel] {
        // The board is two levels up, the pane's host lying between; either parent can be null
        // while the pane is detached.
        TWinControl* host = panel->Parent();
        if (host && host->Parent()) host->Parent()->SetFocus();
    };
    return panel;
}

TBoardPane* MakeIndexPane(int, TComponent* owner) {
    return new TDocItemPaneHost(owner, MakeIndexPanel, &gIndexPanel);
}

TIndexPanel* ActiveIndexPanel() {
    TDoc* doc = ActiveDoc();
    // The downcast holds because the panel maker given to the host creates a TIndexPanel.
    return gIndexPanel && doc && gIndexPanel->Doc() == doc ? static_cast<TIndexPanel*>(gIndexPanel) : nullptr;
}

void RunIndexPanelCommand(int32_t id) {
    TIndexPanel* panel = ActiveIndexPanel();
    if (!panel) return;
    switch (id) {
        case kCmdEditIndexEntry: panel->EditSelected(); break;
        case kCmdDeleteIndexEntry: panel->DeleteSelected(); break;
        case kCmdGoToIndexEntry: panel->GoToSelected(); break;
        default: return;
    }
    // Runs after a handled command so that states depending on the highlighted entries are judged
    // again. The callback may be unset.
    if (const auto request = Answers<TCommandServices>().requestUIUpdate) request();
}

// Installing and removing both walk this list. A command added here also needs its case in
// RunIndexPanelCommand, or it falls to the default and does nothing.
constexpr int32_t kIndexPanelCommands[] = {kCmdEditIndexEntry, kCmdDeleteIndexEntry, kCmdGoToIndexEntry};

}  // namespace indexpanelseams

using namespace indexpanelseams;

TIndexPanel* ExistingIndexPanel() {
    return static_cast<TIndexPanel*>(gIndexPanel);
}

void FillIndexPanelContext(TCommandContext& c) {
    TIndexPanel* panel = ActiveIndexPanel();
    c.indexEntriesHighlighted = panel ? panel->SelectedCount() : 0;
}

void InstallIndexPanelSeams() {
    RegisterBoardPane(btIndex, MakeIndexPane);
    for (int32_t id : kIndexPanelCommands) SetCommandHook(id, RunIndexPanelCommand);
}

void RemoveIndexPanelSeams() {
    RegisterBoardPane(btIndex, nullptr);
    for (int32_t id : kIndexPanelCommands)
        if (CommandHook(id) == RunIndexPanelCommand) SetCommandHook(id, nullptr);
}
