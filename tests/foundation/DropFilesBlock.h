// The CF_HDROP block a file manager hands over, for the tests that play one.
#pragma once
#include <windows.h>
#include <shlobj.h>

#include <string>
#include <vector>

// DROPFILES, then the wide paths, each ended, and one more end.
inline std::string DropFilesBytes(const std::vector<std::wstring>& paths) {
    DROPFILES head{};
    head.pFiles = sizeof head;
    head.fWide = TRUE;
    std::wstring list;
    for (const std::wstring& path : paths) list += path + L'\0';
    list += L'\0';
    std::string block(reinterpret_cast<const char*>(&head), sizeof head);
    block.append(reinterpret_cast<const char*>(list.data()), list.size() * sizeof(wchar_t));
    return block;
}
