// The interface refresh of the main window. Requests only raise a flag; the refresh runs once from idle, and
// never inside an edit operation, so what it reads is never half changed.
#include <windows.h>

#include "app/DocumentsBridge.h"
#include "app/GoToSeams.h"
#include "app/IdleWork.h"
#include "app/InterfaceRefresh.h"
#include "app/MainForm.h"
#include "app/MainFormBand.h"
#include "app/ShellState.h"
#include "app/SidePanelWiring.h"
#include "app/StatusBar.h"
#include "commands/menus/DynamicMenus.h"
#include "docwindow/DocForm.h"
#include "document/Doc.h"
#include "foundation/settings/Options.h"
#include "framework/application/App.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuServices.h"

namespace {

constexpr uint32_t kHideLoneDocBar = 0x100;  // of the "View" "Flags"
constexpr uint32_t kFsStatusBar = 0x40;      // of "FS_GUI"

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
    uiUpdatePending_ = false;
    ++updateCount_;
    // The side panels first: the command states below read what the headings map lists.
    RefreshSidePanels(doc);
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
    bandMask_ = ::BandMask(in);
    UpdateCommandBars(bandMask_);
    // The active window's caption follows its document's name (Save As renames it).
    if (doc)
        if (TDocForm* form = FormOf(*doc)) form->UpdateCaption();
    RefreshMenus();
    if (HandleAllocated() && mainMenu_) DrawMenuBar(Handle());
    // The status bar: shown by the option (in full screen also by "FS_GUI" 0x40), with the active document's texts.
    if (TStatusBar* bar = MainStatusBar()) {
        const bool show = o.view.statusBar && (!fullScreen_ || (o.view.fsGui & kFsStatusBar));
        bar->SetVisible(show);
        if (show) {
            bar->UpdateStatusTexts(doc);
            bar->UpdateLayout();
        }
    }
    RefreshGoToWindow();  // a shown Go To window follows the active document
}
