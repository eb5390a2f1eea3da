// The index pane sits in a host the board places and sizes; the pane is made once the host has a window. Its
// commands act on the pane that shows the active document.
#include "app/IndexPanelSeams.h"

#include "app/DocDispatcher.h"
#include "commands/CommandServices.h"
#include "commands/executors/ViewCommands.h"
#include "commands/procedures/ProceduresHooks.h"
#include "commands/state/CommandContext.h"
#include "dialogs/insert/IndexPanel.h"
#include "docwindow/panels/BoardPane.h"
#include "docwindow/panels/ControlBoardTabs.h"
#include "foundation/CommandIds.h"
#include "foundation/Seam.h"
#include "framework/base/CustomControl.h"
#include "framework/components/ClassRegistry.h"

namespace indexpanelseams {

TIndexPanel* gIndexPanel = nullptr;

class TIndexPaneHost : public TCustomControl, public TBoardPane {
    VELMORAN_COMPONENT_CLASS()
public:
    explicit TIndexPaneHost(TComponent* owner) : TCustomControl(owner) {}
    ~TIndexPaneHost() override {
        BoardPaneDestroyed(this);
        if (gIndexPanel == panel_) gIndexPanel = nullptr;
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
        panel_ = CreateIndexPanel(this);  // a child component: it goes with the host
        panel_->OnFocusDocument = [] {
            if (const auto focus = Answers<TViewCommandHooks>().focusActiveDoc) focus();
        };
        panel_->OnFocusBoard = [this] {
            if (Parent()) Parent()->SetFocus();
        };
        panel_->OnFlushRefresh = [] {
            if (const auto update = Answers<TCommandServices>().updateUI) update();
        };
        panel_->OnRequestRefresh = [] {
            if (const auto request = Answers<TCommandServices>().requestUIUpdate) request();
        };
        panel_->SetBounds(0, 0, Width(), Height());
        gIndexPanel = panel_;
        return true;
    }

    TIndexPanel* panel_ = nullptr;
};

const TClassInfo& TIndexPaneHost::StaticClass() {
    static const TClassInfo info("TIndexPaneHost", &TCustomControl::StaticClass(), ClassCreator<TIndexPaneHost>());
    return info;
}

TBoardPane* MakeIndexPane(int, TComponent* owner) {
    return new TIndexPaneHost(owner);
}

TIndexPanel* ActiveIndexPanel() {
    TDoc* doc = ActiveDoc();
    return gIndexPanel && doc && gIndexPanel->Doc() == doc ? gIndexPanel : nullptr;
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
    if (const auto request = Answers<TCommandServices>().requestUIUpdate) request();
}

constexpr int32_t kIndexPanelCommands[] = {kCmdEditIndexEntry, kCmdDeleteIndexEntry, kCmdGoToIndexEntry};

}  // namespace indexpanelseams

using namespace indexpanelseams;

TIndexPanel* ExistingIndexPanel() {
    return gIndexPanel;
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
