// Reading pane reports in tests: the markup reduced to readable text, and the links it holds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace panetest {

// Line breaks become "\n", a link's head and tag vanish, markers and check boxes read "[+]", "[-]", "[ ]",
// "[x]", separators "---", no-break spaces " ", every other code goes; colour and image numbers go with
// their codes.
inline std::string Plain(const std::wstring& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        auto skipTo = [&](wchar_t end) {
            const size_t at = text.find(end, i + 1);
            i = at == std::wstring::npos ? text.size() : at;
        };
        switch (c) {
        case 2: skipTo(3); break;
        case 4: case 14: case 16: case 18: skipTo(c); break;
        case 13: out += '\n'; break;
        case 6: out += "[-]"; break;
        case 7: out += "[+]"; break;
        case 8: out += "[ ]"; break;
        case 9: out += "[x]"; break;
        case 17: out += "---"; break;
        case 0xA0: out += ' '; break;
        default:
            if (c >= 32 && c < 128) out += static_cast<char>(c);
            else if (c >= 128) out += '?';
        }
    }
    return out;
}

struct TLinkSeen {
    std::string head;  // "id" or "id:object"
    std::string text;  // plain
};

// Every link of the text, in order.
inline std::vector<TLinkSeen> Links(const std::wstring& text) {
    std::vector<TLinkSeen> links;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != 1 || text[i + 1] != 2) continue;
        const size_t headEnd = text.find(L'\x03', i + 2);
        const size_t end = text.find(L'\x01', headEnd);
        if (headEnd == std::wstring::npos || end == std::wstring::npos) break;
        TLinkSeen link;
        for (size_t k = i + 2; k < headEnd; ++k) link.head += static_cast<char>(text[k]);
        link.text = Plain(text.substr(headEnd + 1, end - headEnd - 1));
        links.push_back(link);
        i = end;
    }
    return links;
}

// The text of the first link with the head; "" when none.
inline std::string LinkText(const std::wstring& text, const std::string& head) {
    for (const TLinkSeen& link : Links(text))
        if (link.head == head) return link.text;
    return "";
}

inline bool HasLink(const std::wstring& text, const std::string& head) {
    for (const TLinkSeen& link : Links(text))
        if (link.head == head) return true;
    return false;
}

}  // namespace panetest
