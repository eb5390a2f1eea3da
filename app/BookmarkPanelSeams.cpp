// The bookmarks pane in its board host. Its commands act on the pane that shows the active document; a pane that
// shows another document (or none) has nothing highlighted for the command states.
#include "app/BookmarkPanelSeams.h"

#include <string>

#include "app/DocDispatcher.h"
#include "app/DocItemPaneHost.h"
#include "commands/CommandServices.h"
#include "commands/procedures/FileProcedures.h"
#include "commands/procedures/ProceduresHooks.h"
#include "commands/state/CommandContext.h"
#include "dialogs/panes/BookmarkPanel.h"
#include "dialogs/panes/PaneMemory.h"
#include "docwindow/panels/ControlBoardTabs.h"
#include "document/Doc.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"

namespace bookmarkpanelseams {

TDocItemPanel* gPanel = nullptr;

TDocItemPanel* MakeBookmarkPanel(TComponent* owner) {
    return CreateBookmarkPanel(owner);
}

TBoardPane* MakeBookmarksPane(int, TComponent* owner) {
    return new TDocItemPaneHost(owner, MakeBookmarkPanel, &gPanel);
}

// The pane's commands work on the pane showing the document the user works in.
TBookmarkPanel* ActivePanel() {
    TDoc* doc = ActiveDoc();
    return gPanel && doc && gPanel->Doc() == doc ? static_cast<TBookmarkPanel*>(gPanel) : nullptr;
}

void RunBookmarkPanelCommand(int32_t id) {
    TBookmarkPanel* panel = ActivePanel();
    if (!panel) return;
    switch (id) {
        case kCmdGoToBookmark: panel->GoToSelected(); break;
        case kCmdRenameBookmark: panel->RenameSelected(); break;
        case kCmdDeleteBookmark: panel->DeleteSelected(); break;
        case kCmdFormatDocumentSelectionAsHyperlinkToTheBookmarkHighlightedAbove: panel->InsertLinkToSelected(); break;
        default: return;
    }
    if (const auto request = Answers<TCommandServices>().requestUIUpdate) request();
}

constexpr int32_t kPanelCommands[] = {kCmdGoToBookmark, kCmdRenameBookmark, kCmdDeleteBookmark,
                                      kCmdFormatDocumentSelectionAsHyperlinkToTheBookmarkHighlightedAbove};

// A new bookmark becomes the highlighted one, whether or not the pane shows.
void HighlightBookmark(const std::string& name) {
    TDoc* doc = ActiveDoc();
    if (!doc) return;
    PaneMemoryOf(*doc).highlightedBookmark = name;
    if (gPanel && gPanel->Doc() == doc) {
        gPanel->Fill(nullptr);  // the rows are rebuilt, selecting the remembered name
        gPanel->Fill(doc);
    }
}

void ResortBookmarks() {
    if (gPanel) gPanel->Fill(gPanel->Doc());
}

}  // namespace bookmarkpanelseams

using namespace bookmarkpanelseams;

TBookmarkPanel* ExistingBookmarkPanel() {
    return static_cast<TBookmarkPanel*>(gPanel);
}

void FillBookmarkPanelContext(TCommandContext& c) {
    TBookmarkPanel* panel = ActivePanel();
    c.bookmarksHighlighted = panel ? static_cast<int32_t>(panel->SelectedNames().size()) : 0;
}

void InstallBookmarkPanelSeams() {
    RegisterBoardPane(btBookmarks, MakeBookmarksPane);
    for (int32_t id : kPanelCommands) SetCommandHook(id, RunBookmarkPanelCommand);
    TFileCommandServices files = Answers<TFileCommandServices>();
    files.highlightBookmark = HighlightBookmark;
    files.resortBookmarks = ResortBookmarks;
    Install<TFileCommandServices>(files);
}

void RemoveBookmarkPanelSeams() {
    RegisterBoardPane(btBookmarks, nullptr);
    for (int32_t id : kPanelCommands)
        if (CommandHook(id) == RunBookmarkPanelCommand) SetCommandHook(id, nullptr);
    TFileCommandServices files = Answers<TFileCommandServices>();
    if (files.highlightBookmark == HighlightBookmark) files.highlightBookmark = nullptr;
    if (files.resortBookmarks == ResortBookmarks) files.resortBookmarks = nullptr;
    Install<TFileCommandServices>(files);
}
