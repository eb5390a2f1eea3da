/*
 * Lays out a document window's two rulers and keeps them in step with its document. InstallRulers
 * sets the metrics for the screen's dpi, then registers one static watcher that serves every
 * window. Stale-ruler notices make the watcher redraw that document's rulers at once, while caret
 * and selection notices only post a refresh to the active window's horizontal ruler. RemoveRulers
 * unregisters the watcher and takes back the marker-size answer. LayoutRulers may be called again
 * at each layout, since it sets parent and menu just where they differ or are absent.
 */
#include "docwindow/rulers/RulerLayout.h"

#include <windows.h>

#include <memory>

#include "document/Doc.h"
#include "document/services/DocWatcher.h"
#include "docwindow/DocForm.h"
#include "docwindow/rulers/Ruler.h"
#include "docwindow/rulers/RulerInternal.h"
#include "foundation/Seam.h"
#include "foundation/numbers/Units.h"
#include "foundation/settings/Options.h"
#include "framework/application/App.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuResources.h"
#include "framework/menus/MenuServices.h"
#include "framework/panels/ScrollBarEx.h"
#include "layout/pagination/Pagination.h"

namespace {

constexpr int32_t kRulerThickness = 24;

// Stale rulers of a document bring themselves up to date; they repaint only what changed.
class TRulerWatcher final : public TDocWatcher {
public:
    void RulersStale(TDoc& doc, TRulerChange) override {
        if (TDocForm* form = FormOf(doc); form && form->IsUsable()) form->RepaintRulers();
    }
    // A caret move or a new selection says only this: the active window's rulers look again once the loop runs,
    // outside whatever edit is under way.
    void InterfaceStale(bool) override {
        TForm* frame = Application() ? Application()->MainForm() : nullptr;
        auto* form = frame && frame->FormStyle() == fsMDIForm ? dynamic_cast<TDocForm*>(frame->GetActiveMDIChild()) : nullptr;
        if (form && form->IsUsable() && form->Ruler) form->Ruler->PostRefresh();
    }
};

TRulerWatcher gRulerWatcher;
bool gRulersWatching = false;

// The rulers' pop-up menus, made once and shared by every window's rulers.
TPopupMenu* RulerMenu(bool vertical) {
    // Slot 0 is the horizontal menu, slot 1 the vertical one. The static pointers own both, so a
    // ruler must not delete the menu it is given.
    static std::unique_ptr<TPopupMenu> menus[2];
    std::unique_ptr<TPopupMenu>& menu = menus[vertical ? 1 : 0];
    if (!menu) {
        menu = std::make_unique<TPopupMenu>(nullptr);
        LoadMenuFromResource(*menu, vertical ? "VRULER" : "RULER");
        BindMenu(*menu);
    }
    return menu.get();
}

int32_t MarkerSize() {
    return RulerMetrics().markerWidth;
}

}  // namespace

void LayoutRulers(TDocForm& form, const TRect& pane, bool mayShow) {
    TDoc* doc = form.Doc;
    if (!doc) return;
    const TViewOptions& view = Options().view;
    const bool horizontal = mayShow && view.ruler && doc->ViewMode != vmWeb;
    const bool vertical = mayShow && view.verticalRuler && doc->ViewMode == vmPageLayout;
    const bool horzBar = form.HorzScrollBar && form.HorzScrollBar->Visible();
    // 24 pixels at 96 dpi, whatever scaling the form resource went through.
    const int32_t thickness = MulDiv(kRulerThickness, ScreenDpi(), 96);
    const int32_t barWidth = form.VertBarWanted ? GetSystemMetrics(SM_CXVSCROLL) : 0;
    if (TRuler* ruler = form.Ruler) {
        if (ruler->Parent() != &form) ruler->SetParent(&form);
        if (!ruler->PopupMenu()) ruler->SetPopupMenu(RulerMenu(false));
        const int32_t height = thickness;
        // A ruler that is to be hidden keeps its old bounds; they are set afresh when it shows
        // again.
        if (horizontal) ruler->SetBounds(pane.left, pane.top, std::max(pane.Width() - barWidth, 0), height);
        ruler->SetVisible(horizontal);
    }
    if (TRuler* ruler = form.VerRuler) {
        if (ruler->Parent() != &form) ruler->SetParent(&form);
        ruler->Vertical = true;
        if (!ruler->PopupMenu()) ruler->SetPopupMenu(RulerMenu(true));
        const int32_t width = thickness;
        // The vertical ruler starts below the horizontal one only when that exists and shows. At
        // 144 dpi the thickness is 36, so its top lies 36 pixels down the pane.
        const int32_t top = horizontal && form.Ruler ? thickness : 0;
        const int32_t height = pane.Height() - top - (horzBar ? GetSystemMetrics(SM_CYHSCROLL) : 0);
        if (vertical) ruler->SetBounds(pane.left, pane.top + top, width, std::max(height, 0));
        ruler->SetVisible(vertical);
    }
}

void TDocForm::RepaintRulers() {
    for (TRuler* ruler : {Ruler, VerRuler})
        if (ruler && ruler->Visible() && ruler->HandleAllocated()) ruler->DrawRuler();
}

void InstallRulers() {
    const int dpi = ScreenDpi();
    SetRulerMetrics(ScaleRulerMetrics(dpi));
    // Rounds to whole multiples of 96 dpi: 120 gives 168 / 96 = 1, 144 gives 192 / 96 = 2.
    SetRulerFeedbackThickness(dpi > 96 ? (dpi + 48) / 96 : 1);
    // The flag keeps a repeated install from adding the watcher twice.
    if (!gRulersWatching) TWatchers<TDocWatcher>::Add(gRulerWatcher);
    gRulersWatching = true;
    TViewServices view = Answers<TViewServices>();
    view.rulerMarkerSize = MarkerSize;
    Install<TViewServices>(view);
}

void RemoveRulers() {
    if (gRulersWatching) TWatchers<TDocWatcher>::Remove(gRulerWatcher);
    gRulersWatching = false;
    TViewServices view = Answers<TViewServices>();
    // The answer is cleared only while it is still this one, so a later installer's function
    // stays.
    if (view.rulerMarkerSize == MarkerSize) view.rulerMarkerSize = nullptr;
    Install<TViewServices>(view);
}
