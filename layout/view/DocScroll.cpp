// The scroll position of a document's view: storing it, keeping it within the document's extent, moving the
// window contents, and scrolling a side-by-side partner along.
#include <algorithm>

#include "document/services/DocServices.h"
#include "document/services/DocViewInternal.h"
#include "document/services/DocViewServices.h"
#include "document/services/DocWatcher.h"
#include "document/services/ModelLayoutServices.h"
#include "layout/view/DocView.h"
#include "layout/LayoutWindowServices.h"

using namespace view_internal;

namespace {

}  // namespace

// In web view fitted to the text width the view keeps the caret's text column at its left edge. A document
// narrower than the window scrolls to 0 horizontally; vertically the upper limit decides, as the page
// arrangement asks.
void TDoc::ClampScrollPos(int32_t& x, int32_t& y) {
    if (GetStateFlag(sfNoScrollClamp)) return;
    int32_t width, height;
    ClientSize(*this, width, height);
    int32_t columnLeft = 0;
    const auto columnArea = Answers<TModelLayoutServices>().caretColumnAreaLeft;
    if (ViewMode == vmWeb && ZoomMode == 2 && columnArea && columnArea(*this, columnLeft)) {
        x = columnLeft - 20;
    } else {
        x = std::max(0, std::min(x, View().DocWidth - width));
    }
    y = std::min(std::max(y, 0), View().DocHeight - height);
}

void TDoc::ScrollTo(int32_t x, int32_t y) {
    const TDocViewServices& view = Answers<TDocViewServices>();
    const TLayoutWindowServices& window = Answers<TLayoutWindowServices>();
    const TModelLayoutServices& layout = Answers<TModelLayoutServices>();
    TDocView& state = View();
    ClampScrollPos(x, y);
    if (x != state.ScrollX || y != state.ScrollY) {
        if (GetStateFlag(sfScrollStoreOnly)) {
            state.ScrollX = x;
            state.ScrollY = y;
        } else if (IsSpotlightActive()) {
            state.ScrollX = x;
            state.ScrollY = y;
            if (layout.repaint) layout.repaint(*this);
        } else if (y == state.ScrollY) {
            if (layout.scrollWindowX) {
                layout.scrollWindowX(*this, x);
            } else {
                state.ScrollX = x;
            }
        } else if (x == state.ScrollX) {
            if (layout.scrollWindowY) {
                layout.scrollWindowY(*this, y);
            } else {
                state.ScrollY = y;
            }
        } else {
            state.ScrollX = x;
            state.ScrollY = y;
            if (layout.repaint) layout.repaint(*this);
        }
        Tell(&TDocWatcher::InterfaceStale, false);
    }
    if (window.updateScrollBars) window.updateScrollBars(*this);
    if (GetStateFlag(sfCaretFollowsView)) Tell(&TDocWatcher::RulersStale, *this, rcRebuild);
    Tell(&TDocWatcher::StatusChanged);
    // The partner is not current and its flag 10 is clear, so it does not scroll this document back.
    TDoc* partner = view.syncScrollPartner ? view.syncScrollPartner(*this) : nullptr;
    if (partner && partner != this &&
        ((view.isCurrentDoc && view.isCurrentDoc(*this)) || GetStateFlag(kFlagSyncScrollLead))) {
        SetStateFlag(kFlagSyncScrollLead, false);
        partner->SetScrollTop(state.ScrollY + state.ScrollExtra);
    }
}

void TDoc::SetScrollTop(int32_t y) {
    ScrollTo(View().ScrollX, y);
}
