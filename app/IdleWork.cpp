// The idle handler and the main window's timers: long work cut into slices bounded by a few milliseconds and
// by the time since the last user action, so that typing never waits. Both are inert while the program starts,
// ends or handles an exception. Steps whose owners are not built yet (the clipboard collector, the document
// window's requests, the spelling slice, the document bar) have nothing to do until they are.
#include "app/IdleWork.h"
#include "app/DerodiZoriSeams.h"
#include "tools/clipboard/DerodiZori.h"

#include <windows.h>

#include <algorithm>

#include "app/BookmarkPanelSeams.h"
#include "app/DocDispatcher.h"
#include "app/DocMouseForwarding.h"
#include "app/FindPanelSeams.h"
#include "app/FullListPreview.h"
#include "app/IndexPanelSeams.h"
#include "app/MainForm.h"
#include "app/PeriodicBackups.h"
#include "app/SafeCopies.h"
#include "app/SideBySideView.h"
#include "app/SoundEvents.h"
#include "app/SpellingSeams.h"
#include "app/StatusBar.h"
#include "tools/spelling/DocumentSpelling.h"
#include "dialogs/insert/IndexPanel.h"
#include "dialogs/panes/BookmarkPanel.h"
#include "docwindow/panels/ControlBoard.h"
#include "docwindow/panels/ControlBoardTabs.h"
#include "docwindow/panels/DocBar.h"
#include "document/Doc.h"
#include "document/statistics/WritingTarget.h"
#include "document/fonts/FontManager.h"
#include "editing/fields/FieldUpdate.h"
#include "foundation/settings/Options.h"
#include "foundation/interaction/SoundEvents.h"
#include "foundation/program/TickClock.h"
#include "foundation/interaction/UserActivity.h"
#include "framework/application/App.h"
#include "framework/application/HoverTick.h"
#include "framework/msgbox/MessageBox.h"
#include "layout/pagination/Pagination.h"
#include "layout/view/HighlightMode.h"
#include "layout/view/DocView.h"
#include "layout/view/SelInstances.h"
#include "layout/view/SplitView.h"
#include "layout/view/ViewFeatures.h"
#include "print/PrintDialog.h"
#include "print/PrintState.h"
#include "tools/clipboard/ClipHistory.h"
#include "tools/clipboard/ClipboardManager.h"

const TMainTimerRow kMainTimers[kMainTimerCount] = {
    {tmMainPeriodic, "tmMainPeriodic", 100, false}, {tmFontList, "tmFontList", 15000, false},
    {tmMainFast, "tmMainFast", 10, false},          {tmDelayCount, "tmDelayCount", 300, false},
    {tmAutoScroll, "tmAutoScroll", 1, false},       {tmHover, "tmHover", 150, false},
    {tmDocBarHover, "tmDocBarHover", 1000, true},   {tmMainSlow, "tmMainSlow", 100, false},
};

namespace {

constexpr uint32_t kStatisticsSections = 0x380;  // sections 7, 8 and 9 of the status bar
constexpr uint32_t kStatisticsPauseMs = 50;
constexpr int32_t kStatisticsBudgetMs = 10;
constexpr int32_t kLargeDocumentPars = 16384;
constexpr uint32_t kLargeDocumentIdleMs = 10000;
constexpr uint32_t kPaneRenderIdleMs = 500;
constexpr uint32_t kFieldUpdateIdleMs = 5000;
constexpr uint32_t kClipboardCaptureIdleMs = 50;
constexpr uint32_t kInstanceCountRefreshMs = 300;
constexpr uint32_t kMainFastRestingMs = 100;

bool gSafeCopyPassRunning = false;
uint32_t gLastSafeCopyTick = 0;
bool gSafeCopyClockStarted = false;
uint32_t gLastStatisticsTick = 0;
uint8_t gAnimationFrame = 0;

uint32_t IdleTickNow() {
    return TickCount();
}

bool StartingUp() {
    return Answers<TIdleServices>().startingUp && Answers<TIdleServices>().startingUp();
}

bool Terminating() {
    if (Answers<TIdleServices>().terminating) return Answers<TIdleServices>().terminating();
    return ProgramEnding();
}

// Pagination of one document in the background (timer 1); once the user has rested five seconds, the page-count
// and statistics fields take the numbers of the finished pagination ("Page 2 of 3", the contents' page numbers).
void PaginateDocument(TDoc& doc) {
    if (doc.IsBusy()) return;
    PaginateInBackground(doc, UserIdleTime());
    if (UserIdleFor(kFieldUpdateIdleMs)) AutoUpdateFields(doc, false);
}

// Step 6 of timer 100: every "AutoSave" minutes a safe copy of each open document; a very long document only
// while the user rests, so that writing it never interrupts typing.
void SafeCopyPass() {
    const int32_t minutes = Options().loadSave.autoSave;
    const uint32_t now = IdleTickNow();
    if (!gSafeCopyClockStarted) {
        gSafeCopyClockStarted = true;
        gLastSafeCopyTick = now;
    }
    if (minutes <= 0 || gSafeCopyPassRunning) return;
    if (now - gLastSafeCopyTick < static_cast<uint32_t>(minutes) * 60000u) return;
    TDocDispatcher* d = DocDispatcher();
    gSafeCopyPassRunning = true;
    struct TDone {
        ~TDone() { gSafeCopyPassRunning = false; }
    } done;
    const bool idle10 = UserIdleFor(kLargeDocumentIdleMs);
    if (d) {
        for (int32_t i = 0; i < d->DocCount(); ++i) {
            TDoc& doc = *d->Doc(i);
            if (doc.GetParCount() >= kLargeDocumentPars && !idle10) continue;
            SaveSafeCopy(doc);
        }
    }
    gLastSafeCopyTick = now;
}

// Step 15 of the idle handler: the counts of the status bar's statistics sections, a slice at a time, and the
// writing target measured once a count is complete (its sound plays once, when this measurement reaches it).
void StatisticsStep() {
    TDoc* doc = ActiveDoc();
    TStatusBar* bar = MainStatusBar();
    if (!doc || !bar) return;
    const bool targetOpen = HasWritingTarget(*doc) && !WritingTargetReached(*doc);
    if (!targetOpen && !(bar->Panels() & kStatisticsSections)) return;
    if (doc->StatisticsMarker < 0) return;
    const uint32_t now = IdleTickNow();
    if (now - gLastStatisticsTick <= kStatisticsPauseMs && gLastStatisticsTick != 0) return;
    gLastStatisticsTick = now;
    doc->StepBackgroundStatistics(kStatisticsBudgetMs);
    if (doc->StatisticsMarker >= 0) return;
    if (MeasureWritingTarget(*doc)) PlayEventSound(seWritingTarget);
    RequestDispatcherUIUpdate();
}

// Step 3 of the idle handler, its split-view part: a picture of the inactive pane asked for is painted once the
// user has rested half a second (RenderInactivePaneIfRequested drops the request of a window no longer split).
void InactivePaneStep() {
    TDocDispatcher* d = DocDispatcher();
    if (!d || !UserIdleFor(kPaneRenderIdleMs)) return;
    for (int32_t i = d->DocCount() - 1; i >= 0; --i) {
        TDoc& doc = *d->Doc(i);
        if (!doc.IsBusy()) RenderInactivePaneIfRequested(doc);
    }
}

// Step 3, its timed-highlight part: a document whose highlight mode runs (a side panel's preview, the find
// pane's hits) takes its next step every half second.
void HighlightModeStep() {
    TDocDispatcher* d = DocDispatcher();
    if (!d) return;
    const uint32_t now = ViewFeatureTick();
    for (int32_t i = d->DocCount() - 1; i >= 0; --i) {
        TDoc& doc = *d->Doc(i);
        if (!doc.IsBusy() && HighlightStepDue(doc, now)) StepHighlightMode(doc);
    }
}

// Step 22: the instances of the selected word in the active document are counted a slice at a time; the
// search itself repaints and refreshes once it is complete. While it runs, the status bar's count follows now
// and then, each time a step of its spinner.
void SelInstancesStep() {
    TDoc* doc = ActiveDoc();
    if (!doc || doc->IsBusy()) return;
    const uint32_t now = ViewFeatureTick();
    if (!InstancesSearchDue(*doc, now)) return;
    if (!SearchSelInstancesSlice(*doc, kInstancesSliceMs)) return;
    TDocView& view = doc->View();
    if (now - view.InstancesShownTick < kInstanceCountRefreshMs) return;
    view.InstancesShownTick = now;
    ++view.InstancesSpinStep;
    RequestDispatcherUIUpdate();
}

// Step 21: the bookmark and index lists change their selection without telling anyone (Ctrl+A, Shift with the
// keys, a refill); their tab toolbars' commands follow the count the list held at the last pass.
int32_t gListSelCounts[2] = {-1, -1};  // bookmarks, index; -1 not showing

void BoardListSelectionStep() {
    const struct {
        int tab;
        TListBox* list;
    } lists[2] = {{btBookmarks, ExistingBookmarkPanel()}, {btIndex, ExistingIndexPanel()}};
    bool changed = false;
    for (int i = 0; i < 2; ++i) {
        TControlBoard* board = BoardOfTabNow(lists[i].tab);
        const bool showing = board && board->Visible() && board->ShownTab() == lists[i].tab && lists[i].list &&
                             lists[i].list->HandleAllocated();
        const int32_t count = showing ? lists[i].list->GetSelCount() : -1;
        if (count == gListSelCounts[i]) continue;
        changed |= showing && gListSelCounts[i] >= 0;
        gListSelCounts[i] = count;
    }
    if (changed) RequestDispatcherUIUpdate();
}

}  // namespace

uint32_t LastSafeCopyTick() {
    return gLastSafeCopyTick;
}

void ResetIdleState() {
    gSafeCopyPassRunning = false;
    gSafeCopyClockStarted = false;
    gLastSafeCopyTick = 0;
    gLastStatisticsTick = 0;
    gAnimationFrame = 0;
    gListSelCounts[0] = gListSelCounts[1] = -1;
    ResetPeriodicBackups();
}

uint8_t SpellcheckAnimationFrame() { return gAnimationFrame; }

namespace {

HWND gTimerWindow = nullptr;
uint32_t gTimerPeriods[kMainTimerCount] = {};

int TimerSlot(uintptr_t id) {
    for (int i = 0; i < kMainTimerCount; ++i)
        if (kMainTimers[i].id == id) return i;
    return -1;
}

}  // namespace

void StartMainTimers(HWND window) {
    gTimerWindow = window;
    for (int i = 0; i < kMainTimerCount; ++i) {
        const TMainTimerRow& row = kMainTimers[i];
        gTimerPeriods[i] = row.oneShot ? 0 : row.periodMs;
        if (!row.oneShot) SetTimer(window, row.id, row.periodMs, nullptr);
    }
}

void StopMainTimers(HWND window) {
    for (const TMainTimerRow& row : kMainTimers) KillTimer(window, row.id);
    if (window == gTimerWindow) gTimerWindow = nullptr;
}

void PaceMainTimer(uintptr_t id, uint32_t periodMs) {
    const int slot = TimerSlot(id);
    if (slot < 0 || !gTimerWindow || gTimerPeriods[slot] == periodMs) return;
    gTimerPeriods[slot] = periodMs;
    if (periodMs == 0) KillTimer(gTimerWindow, id);
    else SetTimer(gTimerWindow, id, periodMs, nullptr);
}

void ResumeMainTimer(uintptr_t id) {
    if (const int slot = TimerSlot(id); slot >= 0) PaceMainTimer(id, kMainTimers[slot].periodMs);
}

uint32_t MainTimerPeriod(uintptr_t id) {
    const int slot = TimerSlot(id);
    return slot >= 0 && gTimerWindow ? gTimerPeriods[slot] : 0;
}

void MainWindowTimer(uintptr_t id) {
    if (Terminating() || InExceptionHandler() || StartingUp()) return;
    switch (id) {
        case tmMainPeriodic:
            if (TDoc* active = ActiveDoc()) PaginateDocument(*active);
            break;
        case tmFontList: FontManager().SortSharedFonts(); break;
        case tmMainFast:
            SpellcheckSlice();
            if (TStatusBar* bar = MainStatusBar()) bar->BlinkWritingTarget();
            // The blink needs only its half second; the slices their 10 ms while there is text to check.
            if (SpellcheckSliceHasWork()) ResumeMainTimer(tmMainFast);
            else PaceMainTimer(tmMainFast, kMainFastRestingMs);
            break;
        case tmDelayCount:
            if (TDoc* doc = ActiveDoc(); doc && (Options().spellViewFlags & svCheckWhileTyping)) {
                gAnimationFrame = static_cast<uint8_t>((gAnimationFrame + 1) % 6);
                // The status bar's icon turns while the check runs.
                const TDocSpellState* state = FindDocSpellState(*doc);
                if ((!state || state->State == scsChecking) && MainStatusBar()) MainStatusBar()->Invalidate();
            }
            break;
        case tmAutoScroll:
            if (!MiddleAutoScrollTick()) PaceMainTimer(tmAutoScroll, 0);  // started again with the next scroll
            break;
        case tmHover: RunHoverTick(); break;
        case tmMainSlow:
            UpdatePrintDialogCollate();  // the system's print dialog re-enables Collate when copies change
            PeriodicBackupPass(UserIdleFor(kLargeDocumentIdleMs));
            SafeCopyPass();
            SpellcheckerOfferStep();
            if (TStatusBar* bar = MainStatusBar()) bar->RepeatZoomStep();
            break;
        default: break;
    }
}

// Step 1: a clipboard change the main window noted is read once the user has paused; new content joins the
// history. A clipboard another program holds drops the change.
void ClipboardCaptureStep() {
    TMainForm* form = MainForm();
    TClipboardManager* clipboard = ClipboardManager();
    if (!form || !clipboard || !form->ClipboardChanged() || !UserIdleFor(kClipboardCaptureIdleMs)) return;
    form->ClearClipboardChanged();
    TClipboardOpenScope open(*clipboard, 0);
    if (!open.Opened() || !clipboard->CanPaste()) return;
    const bool fresh = ClipboardContentChanged(*clipboard);
    const TOptions& options = Options();
    if (fresh && (options.optionFlags & kClipboardHistoryOn))
        ClipHistory().Add(*clipboard, static_cast<size_t>(std::max(options.recentFilesCount, 0)), DerodiZoriCollects());
    // While the Derodi Zori collects, the new content is pasted into it as well.
    if (fresh) DerodiZoriCaptureStep();
}

void AppIdle() {
    if (Terminating() || StartingUp() || InExceptionHandler()) return;
    const bool hasMainWindow = Answers<TIdleServices>().hasMainWindow ? Answers<TIdleServices>().hasMainWindow()
                                                                      : Application() && Application()->MainForm();
    if (!hasMainWindow) return;
    ClipboardCaptureStep();
    // Step 2: a viewer chain that stopped bringing the main window its notices is joined again.
    if (TMainForm* form = MainForm()) form->CheckClipboardChain(IdleTickNow());
    // Step 3: the timed highlight modes' steps and the inactive panes' pictures.
    HighlightModeStep();
    InactivePaneStep();
    // Step 4: the interface refresh that edits and other steps asked for.
    if (Answers<TIdleServices>().refreshPending && Answers<TIdleServices>().refreshPending() && !PrintingInProgress() &&
        Answers<TIdleServices>().updateUI)
        Answers<TIdleServices>().updateUI();
    // Step 5: a cursor to be chosen anew over the document window under the pointer.
    DocCursorRecomputeStep();
    // Step 6: a side-by-side view to be shown again.
    SideBySideIdleStep();
    // Step 9: the first queued message box.
    ShowQueuedMsgBox();
    // Step 13: the full-preview button beside a list thumbnail under the mouse.
    ListPreviewIdleStep();
    // Step 15: statistics for the status bar.
    StatisticsStep();
    // Step 17: the document bar's hovered button loses its frame once the pointer has left it.
    if (TDocBar* bar = DocBar()) bar->CheckHover();
    // Step 21: a bookmark or index list whose selection count changed.
    BoardListSelectionStep();
    // Step 22: the instances of the selected word, counted in slices.
    SelInstancesStep();
    // Steps 11 and 24: the find pane's highlight shown or hidden, and a slice of its search.
    FindPaneIdleStep();
}
