// The bookmarks pane sits in a host the board places and sizes; the pane is made once the host has a window.
// Its commands act on the pane that shows the active document; a pane that shows another document (or none)
// has nothing highlighted for the command states.
#include "app/BookmarkPanelSeams.h"

#include <string>

#include "app/DocDispatcher.h"
#include "commands/CommandServices.h"
#include "commands/executors/ViewCommands.h"
#include "commands/procedures/FileProcedures.h"
#include "commands/procedures/ProceduresHooks.h"
#include "commands/state/CommandContext.h"
#include "dialogs/panes/BookmarkPanel.h"
#include "dialogs/panes/PaneMemory.h"
#include "docwindow/panels/BoardPane.h"
#include "docwindow/panels/ControlBoardTabs.h"
#include "document/Doc.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"
#include "framework/base/CustomControl.h"
#include "framework/components/ClassRegistry.h"

namespace bookmarkpanelseams {

TBookmarkPanel* gPanel = nullptr;

class TBookmarkPaneHost : public TCustomControl, public TBoardPane {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TBookmarkPaneHost(TComponent* owner) : TCustomControl(owner) {}
    ~TBookmarkPaneHost() override {
        BoardPaneDestroyed(this);
        if (gPanel == panel_) gPanel = nullptr;
    }

    TWinControl& Control() override { return *this; }

    void Refresh(TDoc* doc) override {
        if (Ensure()) panel_->Fill(doc);
    }

    void ForgetDoc(const TDoc& doc) override {
        if (panel_ && panel_->Doc() == &doc) panel_->Fill(nullptr);
    }

    void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) override {
        TCustomControl::SetBounds(left, top, width, height);
        if (Ensure()) panel_->SetBounds(0, 0, width, height);
    }

private:
    bool Ensure() {
        if (panel_) return true;
        if (!Parent()) return false;
        GetHandle();
        panel_ = CreateBookmarkPanel(this);  // a child component: it goes with the host
        panel_->OnFocusDocument = [] {
            if (const auto focus = Answers<TViewCommandHooks>().focusActiveDoc) focus();
        };
        panel_->OnFlushRefresh = [] {
            if (const auto update = Answers<TCommandServices>().updateUI) update();
        };
        panel_->OnRequestRefresh = [] {
            if (const auto request = Answers<TCommandServices>().requestUIUpdate) request();
        };
        panel_->SetBounds(0, 0, Width(), Height());
        gPanel = panel_;
        return true;
    }

    TBookmarkPanel* panel_ = nullptr;
};

const TClassInfo& TBookmarkPaneHost::StaticClass() {
    static const TClassInfo info("TBookmarkPaneHost", &TCustomControl::StaticClass(),
                                 ClassCreator<TBookmarkPaneHost>());
    return info;
}

TBoardPane* MakeBookmarksPane(int, TComponent* owner) {
    return new TBookmarkPaneHost(owner);
}

// The pane's commands work on the pane showing the document the user works in.
TBookmarkPanel* ActivePanel() {
    TDoc* doc = ActiveDoc();
    return gPanel && doc && gPanel->Doc() == doc ? gPanel : nullptr;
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
    return gPanel;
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
