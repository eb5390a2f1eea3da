// The side-by-side view of two documents: the dispatcher's pair, the arrangement of their windows, synchronised
// scrolling and zoom, and the seams through which the window, view and zoom commands reach them.
#include "app/SideBySideView.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "app/DocDispatcher.h"
#include "app/WindowCommandSeamsInternal.h"
#include "commands/DocSetServices.h"
#include "commands/executors/DataCommands.h"
#include "commands/executors/PartlyBuiltCommands.h"
#include "commands/executors/ViewModeCommands.h"
#include "commands/executors/WindowCommands.h"
#include "document/Doc.h"
#include "document/services/DocViewServices.h"
#include "foundation/settings/Options.h"
#include "layout/LayoutWindowServices.h"
#include "layout/view/DocView.h"

namespace {

constexpr uint32_t kSyncScrolling = 0x1000, kTileHorizontally = 0x80000;  // of the internal flags
constexpr int32_t kAreaMargin = 4;  // the document area is this much smaller than the MDI client each way

bool SyncScrollingOn() {
    return (Options().internal.flags & kSyncScrolling) != 0;
}

HWND WindowOf(TDoc* doc) {
    return doc ? ShellWindowOfDoc(doc) : nullptr;
}

void Activate(TDoc* doc) {
    if (doc && Answers<TDocSetServices>().activateDoc) Answers<TDocSetServices>().activateDoc(doc);
}

// Straight to the document: the zoom command would mirror the change to the partner and store it as the
// side-by-side zoom.
void ZoomTo(TDoc& doc, int32_t percent, uint8_t kind) {
    const uint8_t before = doc.ZoomMode;
    if (kind != 0) {
        doc.SetZoomMode(kind);
    } else {
        doc.SetZoomMode(0);
        doc.SetZoom(std::clamp(percent, 10, 500));
    }
    if (before != doc.ZoomMode && Answers<TLayoutWindowServices>().layoutClientArea)
        Answers<TLayoutWindowServices>().layoutClientArea(doc);
}

void StorePosition(TSideBySidePair& pair, int i, TDoc& doc) {
    HWND window = WindowOf(&doc);
    pair.states[i] = window ? WindowStateOf(window) : dwsNormal;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (window && GetWindowPlacement(window, &placement)) {
        const RECT& r = placement.rcNormalPosition;
        pair.placements[i][0] = r.left, pair.placements[i][1] = r.top;
        pair.placements[i][2] = r.right, pair.placements[i][3] = r.bottom;
    }
    pair.zooms[i] = doc.zoom;
    pair.zoomKinds[i] = doc.ZoomMode;
}

void RestorePosition(const TSideBySidePair& pair, int i, TDoc& doc) {
    if (HWND window = WindowOf(&doc)) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        if (GetWindowPlacement(window, &placement)) {
            const int32_t* r = pair.placements[i];
            if (r[2] > r[0] && r[3] > r[1]) {
                placement.rcNormalPosition = {r[0], r[1], r[2], r[3]};
                placement.showCmd = SW_SHOWNORMAL;
                SetWindowPlacement(window, &placement);
            }
        }
        SetWindowState(window, pair.states[i]);
    }
    ZoomTo(doc, pair.zooms[i], pair.zoomKinds[i]);
}

// The two windows share the MDI client: stacked with the tiling flag, else next to each other.
void ArrangePair(HWND first, HWND second) {
    HWND client = ShellMdiClient();
    if (!client || !first || !second) return;
    RECT area{};
    GetClientRect(client, &area);
    const int32_t width = std::max<int32_t>(area.right - kAreaMargin, 2);
    const int32_t height = std::max<int32_t>(area.bottom - kAreaMargin, 2);
    if (Options().internal.flags & kTileHorizontally) {
        MoveWindow(first, 0, 0, width, height / 2, TRUE);
        MoveWindow(second, 0, height / 2, width, height / 2, TRUE);
    } else {
        MoveWindow(first, 0, 0, width / 2, height, TRUE);
        MoveWindow(second, width / 2, 0, width / 2, height, TRUE);
    }
}

void EndSideBySide(TDocDispatcher& d) {
    TSideBySidePair& pair = d.SideBySide;
    TDoc* docs[2] = {pair.docs[0], pair.docs[1]};
    pair.docs[0] = pair.docs[1] = nullptr;
    const bool wasOn = (d.Flags & dfSideBySide) != 0;
    d.Flags &= static_cast<uint16_t>(~dfSideBySide);
    if (!wasOn || !docs[0] || !docs[1]) return;
    // The window to be active comes last: in the MDI client the last restored state is the one that shows.
    const int active = pair.activeIndex & 1;
    for (int i : {1 - active, active})
        if (d.IndexOf(docs[i]) >= 0) RestorePosition(pair, i, *docs[i]);
    if (d.IndexOf(docs[active]) >= 0) Activate(docs[active]);
    RequestDispatcherUIUpdate();
}

// ---- the seams

TDoc* PairDoc(int which) {
    TDocDispatcher* d = DocDispatcher();
    return d ? d->SideBySideDoc(which) : nullptr;
}

void SetPair(TDoc* first, TDoc* second) {
    if (TDocDispatcher* d = DocDispatcher()) d->SetSideBySide(first, second);
}

void SwapPair() {
    if (TDocDispatcher* d = DocDispatcher()) d->SwapSideBySide();
}

int32_t ScrollTopOf(TDoc* doc) {
    return doc ? doc->View().ScrollY : 0;
}

void SetScrollDistance(TDoc* doc, int32_t distance) {
    if (doc) doc->View().ScrollExtra = distance;
}

void KeepPair(TDoc* first, TDoc* second) {
    TDocDispatcher* d = DocDispatcher();
    if (!d) return;
    d->SideBySide.kept[0] = first;
    d->SideBySide.kept[1] = second;
    d->SideBySide.keptSecondActive = second && ActiveDoc() == second;
}

void NoteRestore() {
    if (TDocDispatcher* d = DocDispatcher()) d->SideBySide.restoreRequested = true;
}

TDoc* ScrollPartner(TDoc& doc) {
    TDocDispatcher* d = DocDispatcher();
    return d ? d->SyncScrollPartner(doc) : nullptr;
}

// Mirroring is the dispatcher's flag: the zoom command clears it while it zooms the partner.
void SetMirroring(bool on) {
    TDocDispatcher* d = DocDispatcher();
    if (!d || !d->SideBySide.docs[0] || !d->SideBySide.docs[1]) return;
    d->Flags = on ? d->Flags | dfSideBySide : d->Flags & static_cast<uint16_t>(~dfSideBySide);
}

void StoreZoom(TDoc& doc, int32_t percent, uint8_t kind) {
    TDocDispatcher* d = DocDispatcher();
    if (!d || !d->SideBySide.docs[0] || !d->SideBySide.docs[1]) return;
    if (&doc != d->SideBySide.docs[0] && !(&doc == d->SideBySide.docs[1] && SyncScrollingOn())) return;
    Options().internal.sideBySideZoom = percent;
    Options().internal.sideBySideZoomKind = kind;
}

TWindowCommandServices gOldWindows;
TViewModeServices gOldModes;
TDataCommandHooks gOldData;
TDocViewServices gOldView;
bool gSideBySideInstalled = false;

}  // namespace

bool SideBySideShown() {
    TDocDispatcher* d = DocDispatcher();
    return d && (d->Flags & dfSideBySide) != 0;
}

void TDocDispatcher::SetSideBySide(TDoc* first, TDoc* second) {
    TWindowAnimationOff animation;
    if (!first || !second || first == second || IndexOf(first) < 0 || IndexOf(second) < 0) {
        EndSideBySide(*this);
        return;
    }
    TSideBySidePair& pair = SideBySide;
    second->SetViewMode(first->ViewMode);
    const bool entering = (Flags & dfSideBySide) == 0 || pair.docs[0] != first || pair.docs[1] != second;
    if (entering) {
        if (Flags & dfSideBySide) EndSideBySide(*this);
        pair.activeIndex = ActiveDoc() == second ? 1 : 0;
        StorePosition(pair, 0, *first);
        StorePosition(pair, 1, *second);
        if (pair.states[0] == dwsMaximized) pair.states[1] = dwsMaximized;
    }
    pair.docs[0] = first;
    pair.docs[1] = second;
    Flags |= dfSideBySide;
    HWND a = WindowOf(first), b = WindowOf(second);
    if (HWND client = ShellMdiClient())
        if (HWND active = reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)))
            SetWindowState(active, dwsNormal);
    if (a) SetWindowState(a, dwsNormal);
    if (b) SetWindowState(b, dwsNormal);
    ArrangePair(a, b);
    ZoomTo(*first, Options().internal.sideBySideZoom, Options().internal.sideBySideZoomKind);
    ZoomTo(*second, Options().internal.sideBySideZoom, Options().internal.sideBySideZoomKind);
    if (b) ShowWindow(b, SW_SHOW);
    Activate(first);
    if (entering && SyncScrollingOn()) second->SetScrollTop(first->View().ScrollY);
    RequestDispatcherUIUpdate();
}

TDoc* TDocDispatcher::SideBySideDoc(int which) const {
    return which == 0 || which == 1 ? SideBySide.docs[which] : nullptr;
}

void TDocDispatcher::SwapSideBySide() {
    TSideBySidePair& p = SideBySide;
    std::swap(p.docs[0], p.docs[1]);
    std::swap(p.states[0], p.states[1]);
    std::swap(p.placements[0], p.placements[1]);
    std::swap(p.zooms[0], p.zooms[1]);
    std::swap(p.zoomKinds[0], p.zoomKinds[1]);
}

TDoc* TDocDispatcher::SyncScrollPartner(const TDoc& doc) const {
    if (!(Flags & dfSideBySide) || !SyncScrollingOn()) return nullptr;
    const TSideBySidePair& p = SideBySide;
    if (!p.docs[0] || !p.docs[1]) return nullptr;
    if (&doc == p.docs[0]) return p.docs[1];
    if (&doc == p.docs[1]) return p.docs[0];
    return nullptr;
}

void EndSideBySideFor(TDocDispatcher& d, TDoc* doc) {
    TSideBySidePair& p = d.SideBySide;
    if (doc && (doc == p.docs[0] || doc == p.docs[1])) d.SetSideBySide(nullptr, nullptr);
    if (doc && (doc == p.kept[0] || doc == p.kept[1])) p.kept[0] = p.kept[1] = nullptr;
}

void SideBySideIdleStep() {
    TDocDispatcher* d = DocDispatcher();
    if (!d || !d->SideBySide.restoreRequested) return;
    TSideBySidePair& p = d->SideBySide;
    p.restoreRequested = false;
    if ((d->Flags & dfSideBySide) && p.docs[0] && p.docs[1]) {
        TDoc* second = p.docs[1];
        const bool secondActive = ActiveDoc() == second;
        d->SetSideBySide(p.docs[0], second);  // as "Restore side by side" does
        if (secondActive) Activate(second);
    } else if (p.kept[0] && p.kept[1] && d->IndexOf(p.kept[0]) >= 0 && d->IndexOf(p.kept[1]) >= 0) {
        TDoc* second = p.kept[1];
        const bool secondActive = p.keptSecondActive;
        d->SetSideBySide(p.kept[0], second);
        if (secondActive) Activate(second);
    }
    p.kept[0] = p.kept[1] = nullptr;
}

void InstallSideBySideSeams() {
    if (gSideBySideInstalled) return;
    gSideBySideInstalled = true;
    TWindowCommandServices windows = Answers<TWindowCommandServices>();
    gOldWindows = windows;
    windows.sideBySideDoc = PairDoc;
    windows.setSideBySide = SetPair;
    windows.swapSideBySide = SwapPair;
    windows.scrollTop = ScrollTopOf;
    windows.setScrollDistance = SetScrollDistance;
    Install<TWindowCommandServices>(windows);

    TViewModeServices modes = Answers<TViewModeServices>();
    gOldModes = modes;
    modes.sideBySideDoc = PairDoc;
    modes.setSideBySide = SetPair;
    modes.keepSideBySide = KeepPair;
    modes.noteRestoreSideBySide = NoteRestore;
    Install<TViewModeServices>(modes);

    TDataCommandHooks data = Answers<TDataCommandHooks>();
    gOldData = data;
    data.sideBySidePartner = ScrollPartner;
    data.setSideBySideMirroring = SetMirroring;
    data.storeSideBySideZoom = StoreZoom;
    Install<TDataCommandHooks>(data);

    TDocViewServices view = Answers<TDocViewServices>();
    gOldView = view;
    view.syncScrollPartner = ScrollPartner;
    Install<TDocViewServices>(view);
}

void RemoveSideBySideSeams() {
    if (!gSideBySideInstalled) return;
    gSideBySideInstalled = false;
    TWindowCommandServices windows = Answers<TWindowCommandServices>();
    windows.sideBySideDoc = gOldWindows.sideBySideDoc;
    windows.setSideBySide = gOldWindows.setSideBySide;
    windows.swapSideBySide = gOldWindows.swapSideBySide;
    windows.scrollTop = gOldWindows.scrollTop;
    windows.setScrollDistance = gOldWindows.setScrollDistance;
    Install<TWindowCommandServices>(windows);
    TViewModeServices modes = Answers<TViewModeServices>();
    modes.sideBySideDoc = gOldModes.sideBySideDoc;
    modes.setSideBySide = gOldModes.setSideBySide;
    modes.keepSideBySide = gOldModes.keepSideBySide;
    modes.noteRestoreSideBySide = gOldModes.noteRestoreSideBySide;
    Install<TViewModeServices>(modes);
    TDataCommandHooks data = Answers<TDataCommandHooks>();
    data.sideBySidePartner = gOldData.sideBySidePartner;
    data.setSideBySideMirroring = gOldData.setSideBySideMirroring;
    data.storeSideBySideZoom = gOldData.storeSideBySideZoom;
    Install<TDataCommandHooks>(data);
    TDocViewServices view = Answers<TDocViewServices>();
    view.syncScrollPartner = gOldView.syncScrollPartner;
    Install<TDocViewServices>(view);
}
