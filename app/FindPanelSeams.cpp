// The find pane in the shell. The pane keeps no state of its own beyond its scope: the find session holds the
// texts and options it shares with the window, each document holds its hits, and an edit drops the hits of the
// document it changed, so that the idle slices search it again.
#include "app/FindPanelSeams.h"

#include <windows.h>

#include <algorithm>

#include "app/CommandWiring.h"
#include "app/DocDispatcher.h"
#include "app/MainForm.h"
#include "commands/CommandManager.h"
#include "commands/executors/ViewCommands.h"
#include "dialogs/FindReplaceForm.h"
#include "docwindow/panels/BoardPane.h"
#include "docwindow/panels/ControlBoard.h"
#include "docwindow/panels/ControlBoardTabs.h"
#include "docwindow/panels/FindPanel.h"
#include "document/Doc.h"
#include "document/services/DocWatcher.h"
#include "foundation/CommandIds.h"
#include "foundation/settings/Options.h"
#include "framework/controls/ComboBox.h"
#include "framework/menus/Menu.h"
#include "layout/paint/Painting.h"
#include "layout/pagination/Pagination.h"
#include "layout/view/DocView.h"
#include "layout/view/FindHighlight.h"
#include "layout/view/ViewFeatures.h"
#include "tools/find/FindSession.h"

namespace {

// The editing option "Use Instead Of "Find/Replace" Dialog" (bit 21 of the "Edit" "Flags").
constexpr uint32_t kEditUseFindPane = 1u << 21;
// The pane's options menu after the boards' menus.
constexpr int kFindPanelMenuSlot = msFirstContextGroup + 18;

std::vector<TDoc*> PaneDocs() {
    std::vector<TDoc*> docs;
    if (TDocDispatcher* d = DocDispatcher())
        for (int32_t i = 0; i < d->DocCount(); ++i) docs.push_back(d->Doc(i));
    return docs;
}

std::vector<TDoc*> PaneSelectedDocs() {
    TDocDispatcher* d = DocDispatcher();
    return d ? d->SelectedDocs : std::vector<TDoc*>{};
}

// The document comes to the front and its window takes the keyboard.
void PaneActivateDoc(TDoc& doc) {
    if (ActiveDoc() != &doc) ActivateDocument(&doc);
    if (const auto focus = Answers<TViewCommandHooks>().focusActiveDoc) focus();
}

void ShowFindPanelMenu(int32_t x, int32_t y) {
    TMainForm* main = MainForm();
    if (!main) return;
    if (auto* menu = dynamic_cast<TPopupMenu*>(main->GetMenuFromResource(kFindPanelMenuSlot, "FINDPANEL")))
        menu->Popup(x, y);
}

void FindNextFromPane() {
    // Enter in the pane's box is the window's Find Next, whether or not a search ran before.
    FindSession().findRan = true;
    CommandManager().ExecuteCommand(kCmdFindNext);
}

bool PaneEscPressed() {
    return (CommandManager().Flags & cfCancelRequested) != 0;
}

bool PanelHighlights() {
    TFindPanel* pane = FindPanel();
    return pane && pane->Visible() && pane->PatternValid();
}

bool IsPanelScopeDoc(TDoc& doc) {
    TFindPanel* pane = FindPanel();
    if (!pane) return false;
    const std::vector<TDoc*> docs = pane->GetScopeDocs();
    return std::find(docs.begin(), docs.end(), &doc) != docs.end();
}

void SetPanelRestartTick(uint32_t tick) {
    if (TFindPanel* pane = FindPanel()) pane->Restart(tick);
}

// The highlight mode's next item: the first selected range out of view after the caret (else the first out of
// view at all) is scrolled to; the caret stays where it was.
void ShowNextSelectedItem(TDoc& doc) {
    if (!doc.HasSelection()) return;
    doc.PaginateToEnd();
    const TDocPosRec caret = doc.CaretPos;
    const TDocRangeRec* next = nullptr;
    const TDocRangeRec* first = nullptr;
    for (int i = 0; i < doc.Selection->GetCount(); ++i) {
        const TDocRangeRec* range = doc.Selection->GetRange(i);
        if (IsDocRangeEmpty(*range) || doc.IsRangeVisible(*range)) continue;
        if (!first) first = range;
        if (!next && CompareDocPos(range->StartPos, caret) > 0) next = range;
    }
    const TDocRangeRec* target = next ? next : first;
    if (!target) return;
    const TDocRangeRec range = *target;
    TDocPosRec at = range.StartPos;
    at.LineIndex = kLineToLookUp;
    doc.SetCaretPos(at, 0);
    doc.ScrollCaretIntoView(smMidWindow);
    doc.SetCaretPos(caret, 0);
    ScheduleDocRepaint(doc, 0);
}

// An edit drops the pane's hits of its document; in the active one the pane waits a moment before it shows
// the results again.
class TFindPanelWatcher final : public TDocWatcher {
public:
    void CommandEnding(TDoc& doc) override {
        TFindPanel* pane = FindPanel();
        if (!pane) return;
        ClearFindHighlight(doc);
        if (ActiveDoc() == &doc) pane->Restart(GetTickCount());
    }
};

TFindPanelWatcher gFindPanelWatcher;
bool gFindPanelWatching = false;
TFindPanelServices gOldFindPanel;
TViewFeatureServices gOldFindView;

}  // namespace

bool UseFindPane(int tab) {
    if (!(Options().optionFlags & kEditUseFindPane)) return false;
    if (!CommandManager().IsCommandEnabled(kCmdControlBoard)) return false;
    if (Options().view.disCBTabs & (1u << btFind)) return false;
    // The board can host the pane only when its factory is registered.
    if (!BoardPaneAvailable(btFind)) return false;
    if (FindReplaceFormExists() && FindReplaceForm().Visible()) FindReplaceForm().Hide();
    ShowControlBoardTab(btFind);
    TFindPanel* pane = FindPanel();
    if (!pane) return false;
    TFindSession& session = FindSession();
    if (tab == ftReplace && !session.longLayout) {
        session.longLayout = true;
        pane->Relayout(pane->Width(), pane->Height());
    }
    pane->Refresh(ActiveDoc());
    if (pane->FindCmbBx->CanFocus()) {
        pane->FindCmbBx->SetFocus();
        HWND edit = pane->FindCmbBx->EditHandle() ? pane->FindCmbBx->EditHandle()
                                                   : GetWindow(pane->FindCmbBx->Handle(), GW_CHILD);
        if (edit) SendMessageW(edit, EM_SETSEL, 0, -1);
    }
    RequestInterfaceRefresh();
    return true;
}

void FindPaneIdleStep() {
    // Step 11: a document whose hits appeared or went is painted again shortly; one delayed repaint that is due
    // is carried out.
    if (TDocDispatcher* d = DocDispatcher()) {
        const uint32_t now = GetTickCount();
        for (int32_t i = 0; i < d->DocCount(); ++i) {
            TDoc& doc = *d->Doc(i);
            // The flag follows at once, so that a window that is not painted (minimised) is not asked again.
            const bool shows = ShowsFindHighlight(doc);
            if (shows != (doc.View().FindHighlightShown != 0)) {
                doc.View().FindHighlightShown = shows ? 1 : 0;
                ScheduleDocRepaint(doc, 100);
                RequestInterfaceRefresh();
            }
            if (RepaintIfDue(doc, now)) break;
        }
    }
    // Step 24: the pane's search, one slice per pass, while the board shows it.
    if (FindPanelShown()) FindPanel()->IdleStep();
}

void InstallFindPanelSeams() {
    TFindPanelServices panel;
    panel.openDocs = PaneDocs;
    panel.selectedDocs = PaneSelectedDocs;
    panel.activateDoc = PaneActivateDoc;
    panel.requestRefresh = RequestInterfaceRefresh;
    panel.showOptionsMenu = ShowFindPanelMenu;
    panel.findNext = FindNextFromPane;
    panel.escPressed = PaneEscPressed;
    gOldFindPanel = Install<TFindPanelServices>(panel);
    TViewFeatureServices view = Answers<TViewFeatureServices>();
    gOldFindView = view;
    view.showNextSelectedItem = ShowNextSelectedItem;
    view.findPageShown = FindPanelShown;
    view.findPanelHighlights = PanelHighlights;
    view.isFindScopeDoc = IsPanelScopeDoc;
    view.setFindRestartTick = SetPanelRestartTick;
    Install<TViewFeatureServices>(view);
    RegisterBoardPane(btFind, MakeFindPanelPane);
    if (!gFindPanelWatching) TWatchers<TDocWatcher>::Add(gFindPanelWatcher);
    gFindPanelWatching = true;
}

void RemoveFindPanelSeams() {
    RegisterBoardPane(btFind, nullptr);
    if (gFindPanelWatching) TWatchers<TDocWatcher>::Remove(gFindPanelWatcher);
    gFindPanelWatching = false;
    TViewFeatureServices view = Answers<TViewFeatureServices>();
    view.showNextSelectedItem = gOldFindView.showNextSelectedItem;
    view.findPageShown = gOldFindView.findPageShown;
    view.findPanelHighlights = gOldFindView.findPanelHighlights;
    view.isFindScopeDoc = gOldFindView.isFindScopeDoc;
    view.setFindRestartTick = gOldFindView.setFindRestartTick;
    Install<TViewFeatureServices>(view);
    Install<TFindPanelServices>(gOldFindPanel);
}
