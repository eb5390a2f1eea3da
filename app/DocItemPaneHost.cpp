// The pane is a child component of its host and goes with it.
#include "app/DocItemPaneHost.h"

#include "commands/CommandServices.h"
#include "commands/executors/ViewCommands.h"
#include "dialogs/panes/DocItemPanel.h"
#include "foundation/Seam.h"
#include "framework/components/ClassRegistry.h"

const TClassInfo& TDocItemPaneHost::StaticClass() {
    static const TClassInfo info("TDocItemPaneHost", &TCustomControl::StaticClass(), nullptr);
    return info;
}

TDocItemPaneHost::TDocItemPaneHost(TComponent* owner, TMaker make, TDocItemPanel** shown)
    : TCustomControl(owner), make_(make), shown_(shown) {}

TDocItemPaneHost::~TDocItemPaneHost() {
    BoardPaneDestroyed(this);
    if (*shown_ == panel_) *shown_ = nullptr;
}

void TDocItemPaneHost::Refresh(TDoc* doc) {
    if (Ensure()) panel_->Fill(doc);
}

void TDocItemPaneHost::ForgetDoc(const TDoc& doc) {
    if (panel_ && panel_->Doc() == &doc) panel_->Fill(nullptr);
}

void TDocItemPaneHost::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    TCustomControl::SetBounds(left, top, width, height);
    if (Ensure()) panel_->SetBounds(0, 0, width, height);
}

bool TDocItemPaneHost::Ensure() {
    if (panel_) return true;
    if (!Parent()) return false;
    GetHandle();
    panel_ = make_(this);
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
    *shown_ = panel_;
    return true;
}
