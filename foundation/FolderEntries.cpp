// Folder listings through FindFirstFileW.
#include "foundation/FolderEntries.h"

#include <windows.h>

#include "foundation/files/FileNames.h"

bool TFolderEntry::IsFolder() const {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool TFolderEntry::IsLink() const {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

void ForEachFolderEntry(const std::string& pattern, FunctionRef<bool(const TFolderEntry&)> visit) {
    WIN32_FIND_DATAW found{};
    HANDLE find = FindFirstFileW(WideFileName(pattern).c_str(), &found);
    // A folder that cannot be listed and a pattern that matches nothing both end here, without a
    // single visit.
    if (find == INVALID_HANDLE_VALUE) return;
    TFolderEntry entry;
    do {
        const std::wstring_view name = found.cFileName;
        // In a do-while, continue still evaluates the condition, so the search moves on to the
        // next entry.
        if (name == L"." || name == L"..") continue;
        entry.name = NarrowFileName(name);
        entry.attributes = found.dwFileAttributes;
        entry.size = static_cast<int64_t>((static_cast<uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow);
        // The same entry object is refilled on each pass, so a visitor must copy what it keeps.
        if (!visit(entry)) break;
    } while (FindNextFileW(find, &found));
    FindClose(find);
}
