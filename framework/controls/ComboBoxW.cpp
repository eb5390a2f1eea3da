// TComboBoxW: the combo box in a UTF-16 window made by CreateWindowHandleW. The base subclasses the edit
// part with the 8-bit API, which makes it an 8-bit window; it is made a UTF-16 one again, and its text
// messages go to its own procedure unconverted.
#include <windows.h>

#include <memory>
#include <string>

#include "foundation/strings/StringList.h"
#include "framework/controls/ComboBox.h"
#include "framework/controls/Utf16Controls.h"

intptr_t __stdcall ComboEditProcedure(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam);

const TClassInfo& TComboBoxW::StaticClass() {
    static const TClassInfo info("TComboBoxW", &TComboBox::StaticClass(), ClassCreator<TComboBoxW>());
    return info;
}

TComboBoxW::TComboBoxW(TComponent* owner) : TComboBox(owner) {}

TComboBoxW::~TComboBoxW() = default;

void TComboBoxW::CreateWindowHandle(const TWindowParams& params) {
    CreateWindowHandleW(this, params, "COMBOBOX");
}

// The combo box keeps its items across a new window as 8-bit strings; the UTF-16 ones replace them.
void TComboBoxW::CreateWnd() {
    TComboBox::CreateWnd();
    if (!HandleAllocated()) return;
    if (HWND edit = EditHandle()) SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboEditProcedure));
    std::unique_ptr<TWideStringList> saved = TakeKeptListItemsW(*this, lwkComboBox, savedItemsW_);
    if (!saved) return;
    const int32_t selected = GetItemIndex();
    SetItemsW(*saved);
    if (selected >= 0) SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void TComboBoxW::DestroyWnd() {
    KeepListItemsW(*this, lwkComboBox, savedItemsW_);
    TComboBox::DestroyWnd();
}

intptr_t TComboBoxW::ComboWndProc(TMessage& m, HWND part, void* previous) {
    const bool wide = IsWindowUnicode(part) != FALSE;
    auto* procedure = reinterpret_cast<WNDPROC>(previous);
    auto callPrevious = [&] {
        return wide ? CallWindowProcW(procedure, part, m.msg, m.wParam, m.lParam)
                    : CallWindowProcA(procedure, part, m.msg, m.wParam, m.lParam);
    };
    switch (m.msg) {
        case WM_SETTEXT:
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
        case EM_REPLACESEL:
        case WM_IME_COMPOSITION:
            if (wide) return callPrevious();
            break;
        case WM_IME_CHAR:
            if (wide) return SendMessageW(part, WM_CHAR, m.wParam, m.lParam);
            break;
        case WM_CHAR: {
            // The framework's handlers see 255 for a character above it, which waits in the high half.
            const uint32_t typed = static_cast<uint32_t>(m.wParam) & 0xFFFF;
            if (wide && typed > 255) m.wParam = (static_cast<uintptr_t>(typed) << 16) | 255;
            if (DoKeyPress(m)) return 0;
            const uint32_t low = static_cast<uint32_t>(m.wParam) & 0xFFFF;
            const uint32_t high = (static_cast<uint32_t>(m.wParam) >> 16) & 0xFFFF;
            if (high != 0) m.wParam = low == 255 ? high : low;
            if ((m.wParam == VK_RETURN || m.wParam == VK_ESCAPE) && GetDroppedDown()) {
                SetDroppedDown(false);
                return 0;
            }
            return callPrevious();
        }
    }
    return TComboBox::ComboWndProc(m, part, previous);
}

std::wstring TComboBoxW::GetTextW() {
    return GetControlTextW(this);
}

void TComboBoxW::SetTextW(const std::wstring& text) {
    SetControlTextW(this, text);
}

void TComboBoxW::SetSelTextW(const std::wstring& text) {
    if (Style() != csDropDown && Style() != csSimple) return;
    GetHandle();
    HWND edit = EditHandle() ? EditHandle() : GetWindow(Handle(), GW_CHILD);
    if (edit) SendMessageW(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void TComboBoxW::GetItemsW(TWideStringList& items) {
    ReadListWindowW(GetHandle(), items, lwkComboBox);
}

void TComboBoxW::SetItemsW(const TWideStringList& items) {
    HWND window = GetHandle();
    TUpdateScope update(Items());
    const std::wstring text = GetTextW();
    FillListWindowW(window, items, lwkComboBox);
    if (GetTextW() != text) SetWindowTextW(window, text.c_str());
}

void TComboBoxW::AssignItemsW(TComboBoxW& other) {
    TWideStringList mine;
    TWideStringList theirs;
    GetItemsW(mine);
    other.GetItemsW(theirs);
    if (mine.GetText() != theirs.GetText()) SetItemsW(theirs);
}
