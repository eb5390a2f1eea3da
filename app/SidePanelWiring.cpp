// The side panels wired into the shell: the boards made on first showing, aligned to the edges the settings
// name, the document bar fed from the dispatcher's list, docked along an edge or embedded in the toolbar band.
#include "app/SidePanelWiring.h"

#include <windows.h>

#include "app/BoardDialogPanes.h"
#include "app/CommandWiring.h"
#include "app/DocDispatcher.h"
#include "app/MainForm.h"
#include "app/SoundManager.h"
#include "commands/state/CommandContext.h"
#include "commands/toolbars/ToolbarManager.h"
#include "dialogs/bars/BarMetrics.h"
#include "dialogs/bars/CommandBarBand.h"
#include "dialogs/bars/ToolbarImages.h"
#include "docwindow/panels/BoardPane.h"
#include "docwindow/panels/ControlBoard.h"
#include "docwindow/panels/ControlBoardTabs.h"
#include "docwindow/panels/DocBar.h"
#include "docwindow/panels/DocBarSelection.h"
#include "document/Doc.h"
#include "document/services/DocWatcher.h"
#include "foundation/files/Files.h"
#include "foundation/settings/Options.h"
#include "framework/forms/Form.h"
#include "framework/menus/Menu.h"
#include "framework/menus/MenuServices.h"
#include "tools/clipboard/DerodiZori.h"

namespace {

// Pop-up menu slots after the document window's context groups.
constexpr int kFirstBoardMenuSlot = msFirstContextGroup + 16;  // and + 1 for the second board
constexpr int kDocBarMenuSlot = msDocBar;
constexpr uint32_t kHideLoneDocBarFlag = 0x100;  // of the "View" "Flags"

TForm* gHost = nullptr;
TControlBoard* gBoards[2] = {nullptr, nullptr};
TDocBar* gBar = nullptr;
bool gBarStale = true;
int32_t gSlotRows = 0;  // the lines of the band's slot the bar was embedded with

TControlBoard* EnsureBoard(int index) {
    if (!gHost) return nullptr;
    if (!gBoards[index]) {
        gBoards[index] = new TControlBoard(gHost, index);
        gBoards[index]->SetVisible(false);
        gBoards[index]->SetParent(gHost);
        SetControlBoards(gBoards[0], gBoards[1]);
    }
    return gBoards[index];
}

void PlaceBoard(TControlBoard& board, bool show, TAlign align) {
    if (board.Align() != align) board.SetAlign(align);
    if (board.Visible() != show) board.SetVisible(show);
}

// The second board's panel toggles carry ids 30 above the first board's. Answers whether an id moved: a menu
// shifted once has none left in the first board's range, so shifting is asked of every menu each time.
bool ShiftSecondBoardMenu(TMenuItem& item) {
    bool shifted = false;
    for (int i = 0; i < item.GetCount(); ++i) {
        TMenuItem& sub = *item.GetItem(i);
        if (sub.Tag() >= kCmdFirstBoardPanel && sub.Tag() < kCmdFirstBoardPanel + 30) {
            sub.SetTag(sub.Tag() + 30);
            shifted = true;
        }
        shifted |= ShiftSecondBoardMenu(sub);
    }
    return shifted;
}

void ShowBoardMenu(int board, int32_t x, int32_t y) {
    if (TPopupMenu* menu = BoardMenu(board)) menu->Popup(x, y);
}

}  // namespace

// Each main window loads its own menus, so the second board's is shifted per menu, not once per program.
TPopupMenu* BoardMenu(int board) {
    TMainForm* main = MainForm();
    if (!main || board < 0 || board > 1) return nullptr;
    auto* menu = dynamic_cast<TPopupMenu*>(main->GetMenuFromResource(kFirstBoardMenuSlot + board, "CBOARD"));
    if (menu && board == 1 && ShiftSecondBoardMenu(*menu->Items())) BindMenu(*menu);
    return menu;
}

namespace {

bool FormatPickerOn() {
    return CurrentCommandContext().mouseTool == mtPickFormat;
}

void ListDocs(std::vector<TDocBarEntry>& entries, TDoc*& active) {
    entries.clear();
    active = ActiveDoc();
    TDocDispatcher* d = DocDispatcher();
    if (!d) return;
    for (int32_t i = 0; i < d->DocCount(); ++i) {
        TDoc* doc = d->Doc(i);
        TDocBarEntry e;
        e.doc = doc;
        e.path = doc->FileName;
        e.caption = ExtractFileName(doc->FileName);
        e.modified = doc->Modified;
        if (doc->GetStateFlag(sfDerodiZori))
            e.picture = DerodiZoriCollects() ? kPictureDerodiZoriCollecting : kPictureDerodiZori;
        entries.push_back(std::move(e));
    }
}

std::vector<TDoc*> PanelSelectedDocs() {
    TDocDispatcher* d = DocDispatcher();
    return d ? d->SelectedDocs : std::vector<TDoc*>{};
}

void SetPanelSelectedDocs(const std::vector<TDoc*>& docs) {
    if (TDocDispatcher* d = DocDispatcher()) d->SelectedDocs = docs;
    RequestInterfaceRefresh();
}

void MoveDoc(int32_t from, int32_t to) {
    if (TDocDispatcher* d = DocDispatcher()) {
        d->MoveDoc(from, to);
        DocCaptionsChanged();
    }
}

void ActivateDocQuietly(TDoc* doc) {
    TMutedSounds muted;
    ActivateDocument(doc);
}

void ShowDocBarMenu(int32_t x, int32_t y) {
    TMainForm* main = MainForm();
    if (!main) return;
    if (auto* menu = dynamic_cast<TPopupMenu*>(main->GetMenuFromResource(kDocBarMenuSlot, "DOCBAR"))) menu->Popup(x, y);
}

class TSidePanelWatcher final : public TDocWatcher {
public:
    void Closing(TDoc& doc, bool) override {
        for (int tab = 0; tab < kBoardTabCount; ++tab)
            if (TBoardPane* pane = ExistingBoardPane(tab)) pane->ForgetDoc(doc);
        gBarStale = true;
    }
    void DocListChanged() override {
        gBarStale = true;
        RequestInterfaceRefresh();
    }
};

TSidePanelWatcher gPanelWatcher;
bool gPanelWatching = false;
TControlBoardServices gOldBoard;
TDocBarServices gOldBar;

}  // namespace

void CreateSidePanels(TForm& mainForm) {
    gHost = &mainForm;
    gBar = new TDocBar(&mainForm);
    gBar->SetParent(&mainForm);
    SetDocBar(gBar);
    gBarStale = true;
}

void FreeSidePanels() {
    FreeBoardPanes();
    SetControlBoards(nullptr, nullptr);
    SetDocBar(nullptr);
    gBoards[0] = gBoards[1] = nullptr;
    gBar = nullptr;
    gHost = nullptr;
}

void RefreshSidePanels(TDoc* doc) {
    if (!gHost) return;
    const TViewOptions& view = Options().view;
    const bool boardShown = view.controlBoard && doc && !doc->PrintPreview;
    const bool two = view.cbAlign == 2;
    if (boardShown) {
        TControlBoard* first = EnsureBoard(0);
        PlaceBoard(*first, true, view.cbAlign == 1 ? alRight : alLeft);
        if (two) PlaceBoard(*EnsureBoard(1), true, alRight);
        else if (gBoards[1]) PlaceBoard(*gBoards[1], false, alRight);
        for (int b = 0; b < (two ? 2 : 1); ++b) {
            TControlBoard* board = gBoards[b];
            if (board->ShownTab() < 0) board->StoreWidthAndLayout();
            board->RefreshActiveTab(doc);
        }
    } else {
        for (TControlBoard* board : gBoards)
            if (board && board->Visible()) {
                if (GetCapture() && board->HandleAllocated() && IsChild(board->Handle(), GetCapture())) ReleaseCapture();
                board->SetVisible(false);
            }
    }
    if (gBar) {
        const int32_t count = DocDispatcher() ? DocDispatcher()->DocCount() : 0;
        const bool lone = count <= 1 && (Options().viewFlags & kHideLoneDocBarFlag);
        const bool show = view.docBar && count > 0 && !lone;
        TCommandBarBand* band = MainCommandBand();
        TCommandBar* slot = view.docBarAlign == 0 && band ? band->Bars[kDocumentBarSlot] : nullptr;
        if (slot) {
            // In the band: the slot's lines are the toolbars' rows at the top, the slot's own rows at a side.
            TToolbarSettings& settings = ToolbarManager().CurrentSettings();
            const int32_t rows = slot->BandAtTop ? settings.CommandRows : settings.GetSideBarRows(kDocumentBarSlot);
            if (gBar->Slot() != slot || rows != gSlotRows) {
                gSlotRows = rows;
                gBarStale = false;
                gBar->Embed(slot, rows);
            }
        } else {
            const TAlign align = view.docBarAlign == 2 ? alBottom : view.docBarAlign == 3 ? alLeft
                               : view.docBarAlign == 4 ? alRight : alTop;
            if (gBar->Embedded()) {
                gBarStale = false;
                gBar->Dock(*gHost, align);
            } else if (gBar->Align() != align) {
                gBar->SetAlign(align);
                gBarStale = true;
            }
        }
        if (gBar->Visible() != show) gBar->SetVisible(show);
        if (show) {
            if (gBarStale) {
                gBarStale = false;
                gBar->Rebuild();
            } else {
                gBar->RefreshStates();
            }
        }
    }
}

void FitEmbeddedDocumentBar() {
    if (gBar && gBar->Embedded()) gBar->FitToSlot();
}

void LayoutControlBoard(int board, int activateTab) {
    if (board < 0 || board > 1 || !gBoards[board]) {
        RequestInterfaceRefresh();
        return;
    }
    TControlBoard& b = *gBoards[board];
    b.LayoutPanes();
    if (activateTab >= 0) b.ActivateTab(activateTab);
    b.EnsureShownTab();
    RequestInterfaceRefresh();
}

void RebuildDocumentBar() {
    gBarStale = true;
    if (gBar && gBar->Visible()) {
        gBarStale = false;
        gBar->Rebuild();
    }
}

void InstallSidePanelWiring() {
    TControlBoardServices board;
    board.showBoardMenu = ShowBoardMenu;
    board.formatPickerOn = FormatPickerOn;
    board.requestRefresh = RequestInterfaceRefresh;
    gOldBoard = Install<TControlBoardServices>(board);
    TDocBarServices bar;
    bar.listDocs = ListDocs;
    bar.activateDoc = ActivateDocument;
    bar.activateDocQuietly = ActivateDocQuietly;
    bar.selectedDocs = PanelSelectedDocs;
    bar.setSelectedDocs = SetPanelSelectedDocs;
    bar.moveDoc = MoveDoc;
    bar.showMenu = ShowDocBarMenu;
    gOldBar = Install<TDocBarServices>(bar);
    if (!gPanelWatching) TWatchers<TDocWatcher>::Add(gPanelWatcher);
    gPanelWatching = true;
    RegisterDialogBoardPanes();
}

void RemoveSidePanelWiring() {
    UnregisterDialogBoardPanes();
    Install<TControlBoardServices>(gOldBoard);
    Install<TDocBarServices>(gOldBar);
    if (gPanelWatching) TWatchers<TDocWatcher>::Remove(gPanelWatcher);
    gPanelWatching = false;
}
