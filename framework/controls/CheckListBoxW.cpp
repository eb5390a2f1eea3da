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

void TCheckListBoxW::DestroyWnd() {
    KeepListItemsW(*this, lwkListBox, savedItemsW_);
    TCheckListBox::DestroyWnd();
}

void TCheckListBoxW::CreateWnd() {
    TCheckListBox::CreateWnd();
    RestoreListBoxItemsW(*this, savedItemsW_);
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
    SetListBoxItemsW(*this, items);
}

std::wstring TCheckListBoxW::GetItemW(int32_t index) {
    return ListWindowItemW(GetHandle(), index);
}
