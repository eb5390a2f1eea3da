// TListBoxW: a list box in a UTF-16 window made by CreateWindowHandleW, so items outside the ANSI code
// page survive. Every message takes the framework's path through the control's trap; the framework's
// own 8-bit item messages are converted by the system on their way into the window.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/strings/StringList.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/Utf16Controls.h"

const TClassInfo& TListBoxW::StaticClass() {
    static const TClassInfo info("TListBoxW", &TListBox::StaticClass(), ClassCreator<TListBoxW>());
    return info;
}

TListBoxW::TListBoxW(TComponent* owner) : TListBox(owner) {}

TListBoxW::~TListBoxW() = default;

// The list box keeps its items across a new window as 8-bit strings; the UTF-16 ones replace them.
void TListBoxW::DestroyWnd() {
    if (HandleAllocated() && !(ComponentState() & csDestroying) && Items().Count() > 0) {
        auto saved = std::make_unique<TWideStringList>();
        const int count = Items().Count();
        saved->SetCapacity(count);
        for (int i = 0; i < count; ++i) saved->AddObject(GetItemW(i), GetItemData(i));
        savedItemsW_ = std::move(saved);
    }
    TListBox::DestroyWnd();
}

void TListBoxW::CreateWnd() {
    TListBox::CreateWnd();
    std::unique_ptr<TWideStringList> saved = std::move(savedItemsW_);
    if (!saved || !HandleAllocated() || Items().Count() != saved->Count()) return;
    const int32_t top = GetTopIndex();
    const int32_t selected = GetItemIndex();
    SetItemsW(*saved);
    SetTopIndex(top);
    SetItemIndex(selected);
}

void TListBoxW::CreateWindowHandle(const TWindowParams& params) {
    CreateWindowHandleW(this, params, "LISTBOX");
}

void TListBoxW::SetItemsW(const TWideStringList& items) {
    HWND window = GetHandle();
    TUpdateScope update(Items());
    FillListWindowW(window, items);
}

std::wstring TListBoxW::GetItemW(int32_t index) {
    return ListWindowItemW(GetHandle(), index);
}

void FillListWindowW(HWND window, const TWideStringList& items) {
    SendMessageW(window, LB_RESETCONTENT, 0, 0);
    size_t characters = 0;
    for (int i = 0; i < items.Count(); ++i) characters += items[i].size() + 1;
    SendMessageW(window, LB_INITSTORAGE, static_cast<WPARAM>(items.Count()),
                 static_cast<LPARAM>(characters * sizeof(wchar_t)));
    for (int i = 0; i < items.Count(); ++i) {
        const LRESULT index = SendMessageW(window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i].c_str()));
        if (index >= 0 && items.GetObject(i))
            SendMessageW(window, LB_SETITEMDATA, static_cast<WPARAM>(index),
                         reinterpret_cast<LPARAM>(items.GetObject(i)));
    }
}

std::wstring ListWindowItemW(HWND window, int32_t index) {
    const LRESULT length = SendMessageW(window, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length <= 0) return {};
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT n =
        SendMessageW(window, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    return n > 0 ? std::wstring(buffer.data(), static_cast<size_t>(n)) : std::wstring();
}
