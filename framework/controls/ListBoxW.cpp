// TListBoxW: the window is made from a UTF-16 class, and the list's own messages go straight to the
// system's UTF-16 list procedure, so items outside the ANSI code page survive; every other message takes
// the framework's path as for any list box.
#include <windows.h>

#include <string>
#include <vector>

#include "foundation/PendingException.h"
#include "foundation/StringList.h"
#include "framework/PropInfo.h"
#include "framework/WndProcObject.h"
#include "framework/controls/ListBox.h"

namespace {

const wchar_t kPreviousProperty[] = L"VelmoranListBoxWPrevious";
WNDPROC gListProcW = nullptr;

// The list's own messages (items, selection, geometry): the framework has no handler for them, and the
// item texts must reach the system's procedure as UTF-16.
bool IsListMessage(UINT message) {
    return message >= LB_ADDSTRING && message <= LB_MSGMAX;
}

LRESULT CALLBACK ListBoxWProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsListMessage(message) && gListProcW) return CallWindowProcW(gListProcW, window, message, wParam, lParam);
    auto previous = reinterpret_cast<WNDPROC>(GetPropW(window, kPreviousProperty));
    if (message == WM_NCDESTROY) RemovePropW(window, kPreviousProperty);
    if (!previous) return DefWindowProcW(window, message, wParam, lParam);
    return CallWindowProcW(previous, window, message, wParam, lParam);
}

}  // namespace

const TClassInfo& TListBoxW::StaticClass() {
    static const TClassInfo info("TListBoxW", &TListBox::StaticClass(), ClassCreator<TListBoxW>());
    return info;
}

void TListBoxW::CreateWindowHandle(const TWindowParams& params) {
    WNDCLASSW system{};
    if (!GetClassInfoW(nullptr, L"LISTBOX", &system)) {
        TListBox::CreateWindowHandle(params);
        return;
    }
    gListProcW = system.lpfnWndProc;
    std::wstring name;
    for (const char* c = params.className; *c; ++c) name += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    name += L".W";
    const auto start = reinterpret_cast<WNDPROC>(&InitialWindowProcedure);
    WNDCLASSW existing{};
    const HINSTANCE instance = params.windowClass.hInstance;
    if (GetClassInfoW(instance, name.c_str(), &existing) && existing.lpfnWndProc != start)
        UnregisterClassW(name.c_str(), instance);
    if (!GetClassInfoW(instance, name.c_str(), &existing)) {
        WNDCLASSW cls{};
        cls.style = params.windowClass.style;
        cls.lpfnWndProc = start;
        cls.cbClsExtra = params.windowClass.cbClsExtra;
        cls.cbWndExtra = params.windowClass.cbWndExtra;
        cls.hInstance = instance;
        cls.hCursor = params.windowClass.hCursor;
        cls.hbrBackground = params.windowClass.hbrBackground;
        cls.lpszClassName = name.c_str();
        if (!RegisterClassW(&cls)) return;
    }
    // The framework binds the window on its first message; the item messages then bypass it.
    HWND window = CreateWindowExW(params.exStyle, name.c_str(), L"", params.style, params.x, params.y, params.width,
                                  params.height, params.parentWindow, nullptr, instance, params.param);
    if (!window) return;
    const LONG_PTR previous = GetWindowLongPtrW(window, GWLP_WNDPROC);
    SetPropW(window, kPreviousProperty, reinterpret_cast<HANDLE>(previous));
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListBoxWProcedure));
}

void TListBoxW::SetItemsW(const TWideStringList& items) {
    HWND window = GetHandle();
    TUpdateScope update(Items());
    SendMessageW(window, LB_RESETCONTENT, 0, 0);
    size_t characters = 0;
    for (int i = 0; i < items.Count(); ++i) characters += items[i].size() + 1;
    SendMessageW(window, LB_INITSTORAGE, static_cast<WPARAM>(items.Count()), static_cast<LPARAM>(characters * sizeof(wchar_t)));
    for (int i = 0; i < items.Count(); ++i) {
        const LRESULT index = SendMessageW(window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(items[i].c_str()));
        if (index >= 0 && items.GetObject(i)) SendMessageW(window, LB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(items.GetObject(i)));
    }
}

std::wstring TListBoxW::GetItemW(int32_t index) {
    HWND window = GetHandle();
    const LRESULT length = SendMessageW(window, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length <= 0) return {};
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT n = SendMessageW(window, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    return n > 0 ? std::wstring(buffer.data(), static_cast<size_t>(n)) : std::wstring();
}
