// TListBoxW: a list box in a UTF-16 window made by CreateWindowHandleW, so items outside the ANSI code
// page survive. Every message takes the framework's path through the control's trap; the framework's
// own 8-bit item messages are converted by the system on their way into the window. The item functions
// below serve every UTF-16 list window: this list box, the check list box and the combo box's list.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/strings/StringList.h"
#include "framework/controls/ListBox.h"
#include "framework/controls/Utf16Controls.h"

namespace {

// The messages by which a list box and a combo box keep their items: the same, under two names each.
struct TListWindowMessages {
    UINT reset, initStorage, add, setData, getData, count, textLength, text;
};

const TListWindowMessages& MessagesOf(TListWindowKind kind) {
    static const TListWindowMessages list{LB_RESETCONTENT, LB_INITSTORAGE, LB_ADDSTRING, LB_SETITEMDATA,
                                          LB_GETITEMDATA,  LB_GETCOUNT,    LB_GETTEXTLEN, LB_GETTEXT};
    static const TListWindowMessages combo{CB_RESETCONTENT, CB_INITSTORAGE, CB_ADDSTRING,    CB_SETITEMDATA,
                                           CB_GETITEMDATA,  CB_GETCOUNT,    CB_GETLBTEXTLEN, CB_GETLBTEXT};
    return kind == lwkComboBox ? combo : list;
}

}  // namespace

const TClassInfo& TListBoxW::StaticClass() {
    static const TClassInfo info("TListBoxW", &TListBox::StaticClass(), ClassCreator<TListBoxW>());
    return info;
}

TListBoxW::TListBoxW(TComponent* owner) : TListBox(owner) {}

TListBoxW::~TListBoxW() = default;

void TListBoxW::DestroyWnd() {
    KeepListItemsW(*this, lwkListBox, savedItemsW_);
    TListBox::DestroyWnd();
}

void TListBoxW::CreateWnd() {
    TListBox::CreateWnd();
    RestoreListBoxItemsW(*this, savedItemsW_);
}

void TListBoxW::CreateWindowHandle(const TWindowParams& params) {
    CreateWindowHandleW(this, params, "LISTBOX");
}

void TListBoxW::SetItemsW(const TWideStringList& items) {
    SetListBoxItemsW(*this, items);
}

std::wstring TListBoxW::GetItemW(int32_t index) {
    return ListWindowItemW(GetHandle(), index);
}

void FillListWindowW(HWND window, const TWideStringList& items, TListWindowKind kind) {
    const TListWindowMessages& m = MessagesOf(kind);
    SendMessageW(window, m.reset, 0, 0);
    size_t characters = 0;
    for (int i = 0; i < items.Count(); ++i) characters += items[i].size() + 1;
    SendMessageW(window, m.initStorage, static_cast<WPARAM>(items.Count()),
                 static_cast<LPARAM>(characters * sizeof(wchar_t)));
    for (int i = 0; i < items.Count(); ++i) {
        const LRESULT index = SendMessageW(window, m.add, 0, reinterpret_cast<LPARAM>(items[i].c_str()));
        if (index >= 0 && items.GetObject(i))
            SendMessageW(window, m.setData, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(items.GetObject(i)));
    }
}

std::wstring ListWindowItemW(HWND window, int32_t index, TListWindowKind kind) {
    const TListWindowMessages& m = MessagesOf(kind);
    const LRESULT length = SendMessageW(window, m.textLength, static_cast<WPARAM>(index), 0);
    if (length <= 0) return {};
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT n = SendMessageW(window, m.text, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    return n > 0 ? std::wstring(buffer.data(), static_cast<size_t>(n)) : std::wstring();
}

void ReadListWindowW(HWND window, TWideStringList& items, TListWindowKind kind) {
    const TListWindowMessages& m = MessagesOf(kind);
    items.Clear();
    const int count = static_cast<int>(SendMessageW(window, m.count, 0, 0));
    items.SetCapacity(count);
    for (int i = 0; i < count; ++i) {
        void* data = reinterpret_cast<void*>(SendMessageW(window, m.getData, static_cast<WPARAM>(i), 0));
        items.AddObject(ListWindowItemW(window, i, kind), data);
    }
}

// The framework keeps the items across a new window as 8-bit strings; the UTF-16 ones are kept beside them.
void KeepListItemsW(TWinControl& control, TListWindowKind kind, std::unique_ptr<TWideStringList>& kept) {
    if (!control.HandleAllocated() || (control.ComponentState() & csDestroying)) return;
    auto items = std::make_unique<TWideStringList>();
    ReadListWindowW(control.Handle(), *items, kind);
    if (items->Count() > 0) kept = std::move(items);
}

// A count that differs means the items changed meanwhile: the 8-bit ones are then the true ones.
std::unique_ptr<TWideStringList> TakeKeptListItemsW(TWinControl& control, TListWindowKind kind,
                                                    std::unique_ptr<TWideStringList>& kept) {
    std::unique_ptr<TWideStringList> items = std::move(kept);
    if (!items || !control.HandleAllocated()) return nullptr;
    if (SendMessageW(control.Handle(), MessagesOf(kind).count, 0, 0) != items->Count()) return nullptr;
    return items;
}

void SetListBoxItemsW(TListBox& box, const TWideStringList& items) {
    HWND window = box.GetHandle();
    TUpdateScope update(box.Items());
    FillListWindowW(window, items);
}

void RestoreListBoxItemsW(TListBox& box, std::unique_ptr<TWideStringList>& kept) {
    std::unique_ptr<TWideStringList> items = TakeKeptListItemsW(box, lwkListBox, kept);
    if (!items) return;
    const int32_t top = box.GetTopIndex();
    const int32_t selected = box.GetItemIndex();
    SetListBoxItemsW(box, *items);
    box.SetTopIndex(top);
    box.SetItemIndex(selected);
}
