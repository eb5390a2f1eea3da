// Items of list and combo windows read whole: a fixed buffer would be overrun by a long item.
#include <windows.h>

#include <vector>

#include "framework/controls/ListBox.h"

std::string ReadWindowItem(HWND window, uint32_t lengthMessage, uint32_t textMessage, int32_t index) {
    if (!window) return {};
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
