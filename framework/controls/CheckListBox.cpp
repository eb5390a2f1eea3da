// TCheckListBox: a check box drawn in front of each item; its states stay with the positions.
#include <windows.h>

#include "foundation/List.h"
#include "framework/components/PropInfo.h"
#include "framework/components/PublishedTypes.h"
#include "framework/controls/ListBox.h"
#include "graphics/Brush.h"

// Keeps a check state per item position and paints its box in a strip at the left of the row. The
// list entries are pointer-sized but hold the state number itself, not an address, so there is
// nothing to free behind them. Painting, invalidation and the mouse test share the strip width
// checkWidth_ + 2 and must change together. Mouse and space bar go through ToggleCheck, which
// raises OnClickCheck; SetChecked called from code does not.
const TClassInfo& TCheckListBox::StaticClass() {
    static const TClassInfo info("TCheckListBox", &TListBox::StaticClass(), ClassCreator<TCheckListBox>(),
                                 {Published<&TCheckListBox::OnClickCheck>("OnClickCheck", NotifyEventType())});
    return info;
}

TCheckListBox::TCheckListBox(TComponent* owner)
    : TListBox(owner),
      checkWidth_(GetSystemMetrics(SM_CXMENUCHECK)),
      checkHeight_(GetSystemMetrics(SM_CYMENUCHECK)),
      checkStates_(NewList()) {}

TCheckListBox::~TCheckListBox() {
    ReleaseList(checkStates_);
}

void TCheckListBox::FillWindowParams(TWindowParams& params) {
    TListBox::FillWindowParams(params);
    // WMDrawItem depends on the draw messages that only an owner-drawn list box sends; a variant
    // the base has already chosen is kept.
    if (!(params.style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) params.style |= LBS_OWNERDRAWFIXED;
}

// Grows the list with null entries, which read as state 0, until the index exists: index 5 on an
// empty list adds six. The index must not be negative, which both callers check first.
void*& TCheckListBox::StateEntry(int32_t index) {
    while (checkStates_->Count() <= index) checkStates_->Add(nullptr);
    return checkStates_->At(index);
}

TCheckState TCheckListBox::GetChecked(int32_t index) {
    if (index < 0) return cbsUnchecked;
    return static_cast<TCheckState>(reinterpret_cast<intptr_t>(StateEntry(index)));
}

void TCheckListBox::SetChecked(int32_t index, TCheckState state) {
    if (index < 0) return;
    void*& entry = StateEntry(index);
    if (reinterpret_cast<intptr_t>(entry) == state) return;
    entry = reinterpret_cast<void*>(static_cast<intptr_t>(state));
    if (!HandleAllocated()) return;
    TRect r = ItemRect(index);
    r.right = r.left + checkWidth_ + 2;
    const RECT area{r.left, r.top, r.right, r.bottom};
    InvalidateRect(Handle(), &area, (ControlStyle() & csOpaque) == 0);
    UpdateWindow(Handle());
}

void TCheckListBox::ToggleCheck(int32_t index) {
    // A grayed item counts as checked here and becomes unchecked.
    SetChecked(index, GetChecked(index) == cbsUnchecked ? cbsChecked : cbsUnchecked);
    if (OnClickCheck) OnClickCheck(this);
}

void TCheckListBox::WMDrawItem(TMessage& m) {
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(m.lParam);
    const int strip = checkWidth_ + 2;
    // An empty list box asks for item -1 to show the focus; it gets no strip.
    if (static_cast<int>(item->itemID) >= 0) {
        RECT stripRect = item->rcItem;
        stripRect.right = stripRect.left + strip;
        FillRect(item->hDC, &stripRect, Brush().RequireHandle());
        const TCheckState state = GetChecked(static_cast<int32_t>(item->itemID));
        RECT box;
        box.left = stripRect.left + (strip - checkWidth_) / 2;
        box.top = stripRect.top + (stripRect.bottom - stripRect.top - checkHeight_) / 2;
        box.right = box.left + checkWidth_;
        box.bottom = box.top + checkHeight_;
        UINT flags = DFCS_BUTTONCHECK;
        if (state != cbsUnchecked) flags |= DFCS_CHECKED;
        if (state == cbsGrayed) flags |= DFCS_INACTIVE;
        DrawFrameControl(item->hDC, &box, DFC_BUTTON, flags);
        // The base then draws the item in what is left of the row and does not paint over the box.
        item->rcItem.left += strip;
    }
    TListBox::WMDrawItem(m);
}

void TCheckListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TListBox::MouseDown(button, shift, x, y);
    if (button != mbLeft) return;
    const int32_t index = ItemAtPos({x, y});
    if (index >= 0 && x - ItemRect(index).left < checkWidth_ + 2) ToggleCheck(index);
}

void TCheckListBox::KeyPress(char& key) {
    TListBox::KeyPress(key);
    // The base runs first, so a handler that changes the key also prevents the toggle.
    if (key == ' ') {
        const int32_t index = GetItemIndex();
        if (index >= 0) ToggleCheck(index);
    }
}
