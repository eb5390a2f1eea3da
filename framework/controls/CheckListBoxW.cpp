// TCheckListBoxW: the check list box in a UTF-16 window made by CreateWindowHandleW. Its ticks stay with the
// positions as the base keeps them; the items are drawn from the window's UTF-16 text.
#include <windows.h>

#include <memory>
#include <string>

#include "foundation/strings/StringList.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/Utf16Controls.h"
#include "framework/base/ControlCanvas.h"

const TClassInfo& TCheckListBoxW::StaticClass() {
    static const TClassInfo info("TCheckListBoxW", &TCheckListBox::StaticClass(), ClassCreator<TCheckListBoxW>());
    return info;
}

TCheckListBoxW::TCheckListBoxW(TComponent* owner) : TCheckListBox(owner) {}

TCheckListBoxW::~TCheckListBoxW() = default;

void TCheckListBoxW::CreateWindowHandle(const TWindowParams& params) {
    CreateWindowHandleW(this, params, "LISTBOX");
}

// The base keeps the items across a new window as 8-bit strings; the UTF-16 ones replace them.
void TCheckListBoxW::DestroyWnd() {
    if (HandleAllocated() && !(ComponentState() & csDestroying) && Items().Count() > 0) {
        auto saved = std::make_unique<TWideStringList>();
        const int count = Items().Count();
        saved->SetCapacity(count);
        for (int i = 0; i < count; ++i) saved->AddObject(GetItemW(i), GetItemData(i));
        savedItemsW_ = std::move(saved);
    }
    TCheckListBox::DestroyWnd();
}

void TCheckListBoxW::CreateWnd() {
    TCheckListBox::CreateWnd();
    std::unique_ptr<TWideStringList> saved = std::move(savedItemsW_);
    if (!saved || !HandleAllocated() || Items().Count() != saved->Count()) return;
    const int32_t top = GetTopIndex();
    const int32_t selected = GetItemIndex();
    SetItemsW(*saved);
    SetTopIndex(top);
    SetItemIndex(selected);
}

void TCheckListBoxW::DrawItem(int32_t index, const TRect& rect, TOwnerDrawState state) {
    if (OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    Canvas().FillRect(rect);
    if (index < Items().Count()) Canvas().TextOutW(rect.left + 2, rect.top, GetItemW(index));
}

void TCheckListBoxW::SetItemsW(const TWideStringList& items) {
    HWND window = GetHandle();
    TUpdateScope update(Items());
    FillListWindowW(window, items);
}

std::wstring TCheckListBoxW::GetItemW(int32_t index) {
    return ListWindowItemW(GetHandle(), index);
}
