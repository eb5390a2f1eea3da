// The window, view-mode and view commands' questions answered by the shell. Each answer reads the main window,
// the dispatcher or the options at the time it is asked, so the seams can be installed before either exists.
#include "app/WindowCommandSeams.h"

#include <windows.h>

#include <vector>

#include "app/DocDispatcher.h"
#include "app/FloatingToolbar.h"
#include "app/MainForm.h"
#include "app/MainFormBand.h"
#include "app/OptionsHolder.h"
#include "app/SidePanelWiring.h"
#include "app/WindowCommandSeamsInternal.h"
#include "commands/state/CommandContext.h"
#include "commands/CommandManager.h"
#include "commands/CommandServices.h"
#include "commands/executors/ViewCommands.h"
#include "commands/executors/ViewModeCommands.h"
#include "commands/executors/WindowCommands.h"
#include "foundation/settings/Options.h"
#include "framework/forms/CurrentScreen.h"
#include "layout/pagination/Pagination.h"
#include "layout/paint/Painting.h"
#include "layout/view/ViewFeatures.h"

namespace {

constexpr uint32_t kSplitVertically = 0x1000;  // of the display flags: the default of new splits

// ---- the dispatcher

TDoc* OpenDocAt(int index) {
    TDocDispatcher* d = DocDispatcher();
    return d && index >= 0 && index < d->DocCount() ? d->Doc(index) : nullptr;
}

void CollectOpenDocs(std::vector<TDoc*>& docs) {
    docs.clear();
    if (TDocDispatcher* d = DocDispatcher())
        for (int32_t i = 0; i < d->DocCount(); ++i) docs.push_back(d->Doc(i));
}

void RelayoutOneDoc(TDoc&) {
    // The panes are laid out by the document's window; without one the refresh is all there is to ask for.
    RequestDispatcherUIUpdate();
}

void RelayoutEveryDoc() {
    if (TDocDispatcher* d = DocDispatcher()) d->RelayoutAllDocs();
}

// A view flag changed what the lines show: the windows paint everything again (only the active one when it is
// maximised, the others being hidden behind it).
void RepaintOpenDocs(bool activeOnly) {
    TDocDispatcher* d = DocDispatcher();
    if (!d) return;
    for (int32_t i = 0; i < d->DocCount(); ++i)
        if (!activeOnly || d->Doc(i) == ActiveDoc()) RepaintDoc(*d->Doc(i));
}

bool ActiveDocMaximised() {
    HWND client = ShellMdiClient();
    BOOL maximised = FALSE;
    if (client) SendMessageA(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised));
    return maximised != FALSE;
}

// The keyboard goes back to the document when a side panel closes or hands it over.
void FocusActiveDocWindow() {
    HWND client = ShellMdiClient();
    if (!client) return;
    if (HWND active = reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0))) SetFocus(active);
}

void PaintingGuard(bool raise) {
    TDocDispatcher* d = DocDispatcher();
    if (!d) return;
    if (raise)
        d->Flags |= dfPaintingGuard;
    else
        d->Flags &= static_cast<uint16_t>(~dfPaintingGuard);
}

// ---- the options

uint32_t DisplayFlagsWord() {
    return Options().displayFlags;
}

void SetDisplayFlagsWord(uint32_t flags) {
    Options().displayFlags = flags;
}

void TakeSplitOrientation(bool vertical) {
    uint32_t& flags = Options().displayFlags;
    flags = vertical ? flags | kSplitVertically : flags & ~kSplitVertically;
}

// The normal view keeps no mouse mode; the preview keeps the main window's.
void StoreViewParts(bool preview) {
    const TViewOptions& v = Options().view;
    TViewParts& parts = preview ? OptionsHolder().previewParts : OptionsHolder().normalParts;
    parts.ruler = v.ruler ? 1 : 0;
    parts.verticalRuler = v.verticalRuler ? 1 : 0;
    parts.scrollBars = v.scrollBars;
    parts.statusBar = v.statusBar ? 1 : 0;
    parts.mouseMode = preview ? static_cast<uint8_t>(ShellMainMouseTool()) : 0;
}

// ---- the state context: the document windows of the MDI client

void (*gOuterFill)(TCommandContext&) = nullptr;
void (*gOuterRequest)() = nullptr;
void (*gOuterUpdate)() = nullptr;

// The snapshot of the states notices document and clipboard changes itself, but not the windows': a refresh
// asked for or run after a window changed reads them anew.
void RequestRefreshAnew() {
    InvalidateCommandContext();
    if (gOuterRequest) gOuterRequest();
}
void RefreshAnew() {
    InvalidateCommandContext();
    if (gOuterUpdate) gOuterUpdate();
}

void FillWindowStates(TCommandContext& c) {
    if (gOuterFill) gOuterFill(c);
    HWND client = ShellMdiClient();
    if (!client) return;
    int32_t minimizable = 0;
    for (HWND window : DocumentWindows(client))
        if (WindowStateOf(window) != dwsMinimized) ++minimizable;
    c.minimizableWindows = minimizable;
    c.minimizedByCommand = MinimizedByCommand(client);
    if (HWND active = reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0)))
        c.docWindowState = WindowStateOf(active);
}

TWindowCommandServices gOldWindows;
TViewModeServices gOldViewModes;
TViewCommandHooks gOldHooks;
uint32_t (*gOldDisplayFlags)() = nullptr;
int32_t (*gOldToolbarOverlap)(TDoc&) = nullptr;

// The caret kept clear of the band that came out over the document.
int32_t DocToolbarOverlap(TDoc& doc) {
    return CommandBandOverlap(ShellWindowOfDoc(&doc));
}

// The view's own switches (the special symbols of the highlight mode, leaving preview for a split) run as the
// commands the user would give, against the document they concern.
void ExecuteForDoc(TDoc& doc, int command) {
    TCurrentDocScope current(&doc);
    CommandManager().ExecuteCommand(command);
}

// No interface refresh while a document renders its other pane.
void SetMainWindowBusy(bool busy) {
    if (TMainForm* main = MainForm()) main->SetRefreshBlocked(busy);
}

TViewFeatureServices gOldFeatures;
bool gInstalled = false;

}  // namespace

void InstallWindowCommandSeams() {
    if (gInstalled) return;
    gInstalled = true;

    TWindowCommandServices windows = Answers<TWindowCommandServices>();
    windows.mdiClient = ShellMdiClient;
    windows.openDoc = OpenDocAt;
    windows.windowOfDoc = ShellWindowOfDoc;
    gOldWindows = Install<TWindowCommandServices>(windows);

    TViewModeServices modes = Answers<TViewModeServices>();
    modes.viewFlags = DisplayFlagsWord;
    modes.setViewFlags = SetDisplayFlagsWord;
    modes.openDocs = CollectOpenDocs;
    modes.relayoutDoc = RelayoutOneDoc;
    modes.relayoutAllDocs = RelayoutEveryDoc;
    modes.paintingGuard = PaintingGuard;
    modes.takeSplitOrientation = TakeSplitOrientation;
    modes.screenHeight = ScreenHeight;
    modes.mdiClient = ShellMdiClient;
    modes.mainWindow = ShellMainWindow;
    modes.setMdiChild = ShellSetMdiChild;
    modes.setMainBorderless = ShellSetMainBorderless;
    modes.fullScreen = ShellMainFullScreen;
    modes.setFullScreen = ShellSetMainFullScreen;
    modes.fullScreenKeepsControlBoard = ShellKeepsControlBoard;
    modes.mouseTool = ShellMainMouseTool;
    modes.arrangeAfterFullScreen = ShellArrangeAfterFullScreen;
    modes.closeBarOverflows = CloseBandOverflows;
    gOldViewModes = Install<TViewModeServices>(modes);

    TViewCommandHooks hooks;
    hooks.relayoutAllDocs = RelayoutEveryDoc;
    hooks.repaintDocs = RepaintOpenDocs;
    hooks.activeDocMaximised = ActiveDocMaximised;
    hooks.focusActiveDoc = FocusActiveDocWindow;
    hooks.storeViewParts = StoreViewParts;
    hooks.arrangeBars = ArrangeCommandBars;
    hooks.rebuildCommandBars = RebuildCommandBars;
    hooks.freeFloatingToolbar = FreeFloatingToolbar;
    hooks.invalidateBand = InvalidateCommandBand;
    hooks.bandVisible = CommandBandVisible;
    hooks.activateBarCommand = ActivateBarCommand;
    hooks.layoutBoard = LayoutControlBoard;
    hooks.rebuildDocBar = RebuildDocumentBar;
    gOldHooks = Install<TViewCommandHooks>(hooks);

    // Layout reads the same word the view commands switch.
    TViewServices view = Answers<TViewServices>();
    gOldDisplayFlags = view.displayFlags;
    view.displayFlags = DisplayFlagsWord;
    gOldToolbarOverlap = view.toolbarOverlap;
    view.toolbarOverlap = DocToolbarOverlap;
    Install<TViewServices>(view);

    TViewFeatureServices features = Answers<TViewFeatureServices>();
    gOldFeatures = features;
    features.executeCommand = ExecuteForDoc;
    features.setBusy = SetMainWindowBusy;
    Install<TViewFeatureServices>(features);

    TCommandServices commands = Answers<TCommandServices>();
    gOuterFill = commands.fillContext;
    commands.fillContext = FillWindowStates;
    gOuterRequest = commands.requestUIUpdate;
    commands.requestUIUpdate = RequestRefreshAnew;
    gOuterUpdate = commands.updateUI;
    commands.updateUI = RefreshAnew;
    Install<TCommandServices>(commands);
}

void RemoveWindowCommandSeams() {
    if (!gInstalled) return;
    gInstalled = false;
    // The command wiring may have gone first and put its own predecessors back: only our own entries are undone.
    TCommandServices commands = Answers<TCommandServices>();
    if (commands.fillContext == FillWindowStates) commands.fillContext = gOuterFill;
    if (commands.requestUIUpdate == RequestRefreshAnew) commands.requestUIUpdate = gOuterRequest;
    if (commands.updateUI == RefreshAnew) commands.updateUI = gOuterUpdate;
    Install<TCommandServices>(commands);
    gOuterFill = nullptr;
    gOuterRequest = gOuterUpdate = nullptr;
    TViewServices view = Answers<TViewServices>();
    view.displayFlags = gOldDisplayFlags;
    view.toolbarOverlap = gOldToolbarOverlap;
    Install<TViewServices>(view);
    TViewFeatureServices features = Answers<TViewFeatureServices>();
    if (features.executeCommand == ExecuteForDoc) features.executeCommand = gOldFeatures.executeCommand;
    if (features.setBusy == SetMainWindowBusy) features.setBusy = gOldFeatures.setBusy;
    Install<TViewFeatureServices>(features);
    Install<TViewCommandHooks>(gOldHooks);
    Install<TViewModeServices>(gOldViewModes);
    Install<TWindowCommandServices>(gOldWindows);
}
