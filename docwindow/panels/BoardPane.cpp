// The board's pane table: one factory and at most one pane per tab.
#include "docwindow/panels/BoardPane.h"

#include "docwindow/panels/ControlBoardTabs.h"
#include "docwindow/panels/DocMap.h"
#include "docwindow/panels/SelPanel.h"
#include "framework/base/WinControl.h"

namespace {

struct TPaneSlot {
    TBoardPaneFactory factory = nullptr;
    TBoardPane* pane = nullptr;
};

TPaneSlot* Slots() {
    static TPaneSlot slots[kBoardTabCount] = {};
    static bool defaults = false;
    if (!defaults) {
        defaults = true;
        slots[btHeadings].factory = &MakeDocMapPane;
        slots[btSelection].factory = &MakeSelPanelPane;
    }
    return slots;
}

}  // namespace

void RegisterBoardPane(int tab, TBoardPaneFactory factory) {
    if (IsBoardTab(tab)) Slots()[tab].factory = factory;
}

bool BoardPaneAvailable(int tab) {
    return IsBoardTab(tab) && (Slots()[tab].factory || Slots()[tab].pane);
}

TBoardPane* EnsureBoardPane(int tab, TComponent* owner) {
    if (!IsBoardTab(tab)) return nullptr;
    TPaneSlot& slot = Slots()[tab];
    if (!slot.pane && slot.factory) slot.pane = slot.factory(tab, owner);
    return slot.pane;
}

TBoardPane* ExistingBoardPane(int tab) {
    return IsBoardTab(tab) ? Slots()[tab].pane : nullptr;
}

void BoardPaneDestroyed(const TBoardPane* pane) {
    for (int tab = 0; tab < kBoardTabCount; ++tab)
        if (Slots()[tab].pane == pane) Slots()[tab].pane = nullptr;
}

void FreeBoardPanes() {
    for (int tab = 0; tab < kBoardTabCount; ++tab) {
        TPaneSlot& slot = Slots()[tab];
        TBoardPane* pane = slot.pane;
        slot.pane = nullptr;
        delete pane;  // a component: it leaves its owner as it goes
    }
}
