// The interface refresh of the main window. Requests only raise a flag; the refresh runs once from idle, and
// never inside an edit operation, so what it reads is never half changed.
#include <windows.h>

#include <algorithm>

#include "app/DocumentsBridge.h"
#include "app/GoToSeams.h"
#include "app/IdleWork.h"
#include "app/InterfaceRefresh.h"
#include "app/MainForm.h"
#include "app/MainFormBand.h"
#include "app/ShellState.h"
#include "app/SidePanelWiring.h"
#include "app/StartupTiming.h"
#include "app/StatusBar.h"
#include "commands/state/CommandContext.h"
#include "commands/menus/DynamicMenus.h"
#include "commands/toolbars/ToolbarCustomization.h"
#include "commands/toolbars/ToolbarManager.h"
#include "docwindow/DocForm.h"
#include "document/Doc.h"
#include "foundation/settings/Options.h"
#include "framework/application/App.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuServices.h"

namespace {

constexpr uint32_t kHideLoneDocBar = 0x100;  // of the "View" "Flags"
constexpr uint32_t kFsStatusBar = 0x40;      // of "FS_GUI"

// Document windows are placed to fill the document area; when a board, a bar or the band then takes part of it, a
// window that no longer fits is made smaller, so that its edges and scroll bars stay in sight.
void FitDocWindowsInto(HWND area) {
    RECT client{};
    if (!area || !GetClientRect(area, &client)) return;
    for (HWND child = GetWindow(area, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsZoomed(child) || IsIconic(child) || !IsWindowVisible(child)) continue;
        RECT r{};
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, area, reinterpret_cast<POINT*>(&r), 2);
        if (r.right <= client.right && r.bottom <= client.bottom) continue;
        const LONG left = std::max<LONG>(0, std::min(r.left, client.right - kMinDocWindowSize));
        const LONG top = std::max<LONG>(0, std::min(r.top, client.bottom - kMinDocWindowSize));
        const LONG right = std::max(left + kMinDocWindowSize, std::min(r.right, client.right - (r.left > 0 ? 6 : 0)));
        const LONG bottom = std::max(top + kMinDocWindowSize, std::min(r.bottom, client.bottom - (r.top > 0 ? 6 : 0)));
        SetWindowPos(child, nullptr, left, top, right - left, bottom - top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The document windows fitted into the document area when a refresh made that area smaller.
class TFitDocWindows {
public:
    explicit TFitDocWindows(HWND area) : area_(area) {
        if (area_) GetClientRect(area_, &before_);
    }
    ~TFitDocWindows() {
        RECT after{};
        if (area_ && GetClientRect(area_, &after) && (after.right < before_.right || after.bottom < before_.bottom))
            FitDocWindowsInto(area_);
    }
    TFitDocWindows(const TFitDocWindows&) = delete;
    TFitDocWindows& operator=(const TFitDocWindows&) = delete;

private:
    HWND area_;
    RECT before_{};
};

}  // namespace

void TMainForm::RefreshMenus() {
    if (!mainMenu_) return;
    UpdateMenuCommands(*mainMenu_);
    RefreshFavoritesMenu();
    RefreshRecentMenu();
    RefreshWindowsMenu();
}

void TMainForm::UpdateUIIfPending() {
    if (uiUpdatePending_) UpdateUI();
}

void TMainForm::UpdateUI() {
    if (InUpdateUI() || ProgramEnding() || InExceptionHandler() || refreshBlocked_) return;
    TDoc* doc = ActiveDocument();
    if (DocumentInsideEdit(doc)) return;
    TUpdateUIScope scope;
    const TCommandStatePass statePass;
    const TFitDocWindows fit(ClientHandle());
    uiUpdatePending_ = false;
    ++updateCount_;
    // The side panels first: the command states below read what the headings map lists.
    RefreshSidePanels(doc);
    NoteStartupPhase("refresh: side panels");
    // The band shows the bars of the mask; the menu bar is redrawn for changed states.
    const TOptions& o = Options();
    TBandMaskInput in;
    in.classicStyle = o.view.toolbarStyle == 1;
    in.customizing = ToolbarsCustomizing();
    in.docBarOn = o.view.docBar;
    in.docBarInBand = o.view.docBarAlign == 0;
    in.hideLoneDocBar = (o.viewFlags & kHideLoneDocBar) != 0;
    in.documentCount = OpenDocumentCount();
    in.hasCurrentDocument = doc != nullptr;
    in.context = BarContextOf(doc, false);
    in.hiddenBars = DisabledBarsMask();
    in.showAllWhileCustomizing = ToolbarManager().CurrentSettings().CustomizeContextBars;
    bandMask_ = ::BandMask(in);
    UpdateCommandBars(bandMask_);
    FitEmbeddedDocumentBar();
    NoteStartupPhase("refresh: command bars");
    // The active window's caption follows its document's name (Save As renames it).
    if (doc)
        if (TDocForm* form = FormOf(*doc)) form->UpdateCaption();
    RefreshMenus();
    // The bar's empty part takes the colour its own-drawn items take: a new look brings both.
    if (HandleAllocated() && mainMenu_ && mainMenu_->BarChanged()) mainMenu_->ApplyMenuBrush();
    NoteStartupPhase("refresh: menus");
    // The status bar: shown by the option (in full screen also by "FS_GUI" 0x40), with the active document's texts.
    if (TStatusBar* bar = MainStatusBar()) {
        const bool show = o.view.statusBar && (!fullScreen_ || (o.view.fsGui & kFsStatusBar));
        bar->SetVisible(show);
        if (show) {
            bar->UpdateStatusTexts(doc);
            bar->UpdateLayout();
        }
    }
    NoteStartupPhase("refresh: status bar");
    RefreshGoToWindow();  // a shown Go To window follows the active document
}

void RequestInterfaceRefresh() {
    if (MainForm()) MainForm()->RequestUIUpdate();
}

void RefreshInterfaceNow() {
    if (MainForm()) MainForm()->UpdateUI();
}
