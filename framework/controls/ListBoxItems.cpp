// Items of list and combo windows read whole: a fixed buffer would be overrun by a long item.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "framework/controls/ListBox.h"

namespace {

// The system's own procedure of the list or combo class. Asked directly in UTF-16 it answers an item of
// any length: an 8-bit message may pass through a fixed-size conversion buffer on its way there.
WNDPROC SystemItemProcedure(uint32_t textMessage) {
    static const WNDPROC listProc = [] {
        WNDCLASSW wc{};
        return GetClassInfoW(nullptr, L"ListBox", &wc) ? wc.lpfnWndProc : nullptr;
    }();
    static const WNDPROC comboProc = [] {
        WNDCLASSW wc{};
        return GetClassInfoW(nullptr, L"ComboBox", &wc) ? wc.lpfnWndProc : nullptr;
    }();
    return textMessage == CB_GETLBTEXT ? comboProc : listProc;
}

}  // namespace

std::string ReadWindowItem(HWND window, uint32_t lengthMessage, uint32_t textMessage, int32_t index) {
    if (!window) return {};
    if (WNDPROC proc = SystemItemProcedure(textMessage)) {
        const LRESULT length = CallWindowProcW(proc, window, lengthMessage, static_cast<WPARAM>(index), 0);
        if (length <= 0) return {};
        std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
        const LRESULT n = CallWindowProcW(proc, window, textMessage, static_cast<WPARAM>(index),
                                          reinterpret_cast<LPARAM>(text.data()));
        if (n <= 0) return {};
        const int chars = static_cast<int>(std::min<LRESULT>(n, length));
        const int bytes = WideCharToMultiByte(CP_ACP, 0, text.data(), chars, nullptr, 0, nullptr, nullptr);
        std::string out(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
        if (bytes > 0) WideCharToMultiByte(CP_ACP, 0, text.data(), chars, out.data(), bytes, nullptr, nullptr);
        return out;
    }
    const LRESULT length = SendMessageA(window, lengthMessage, static_cast<WPARAM>(index), 0);
    if (length <= 0) return {};
    // A UTF-16 window converts for us and may answer with its own length in characters: room for two
    // bytes per character.
    std::vector<char> buffer(static_cast<size_t>(length) * 2 + 2, '\0');
    const LRESULT n = SendMessageA(window, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    if (n <= 0) return {};
    size_t end = 0;
    while (end < buffer.size() && buffer[end]) ++end;
    return std::string(buffer.data(), end);
}
