#include "formats/save/SaveFolders.h"

#include <windows.h>

#include <string>

#include "foundation/files/FileNames.h"
#include "foundation/files/Files.h"

bool IsDriveRootPath(const std::string& path) {
    std::string p = path;
    while (!p.empty() && (p.back() == '\\' || p.back() == '/')) p.pop_back();
    if (p.size() == path.size()) return false;  // the folder chooser ends only a root with a separator
    if (p.empty() || (p.size() == 2 && p[1] == ':')) return true;
    // "\\server\share": two names after the leading separators.
    if (p.size() > 2 && (p[0] == '\\' || p[0] == '/') && (p[1] == '\\' || p[1] == '/'))
        return p.find_first_of("\\/", p.find_first_of("\\/", 2) + 1) == std::string::npos;
    return false;
}

bool PathInFolder(const std::string& path, const std::string& folder) {
    std::string base = folder;
    if (base.empty()) return false;
    if (base.back() != '\\' && base.back() != '/') base += '\\';
    if (path.size() <= base.size()) return false;
    return CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, path.c_str(), static_cast<int>(base.size()),
                          base.c_str(), static_cast<int>(base.size())) == CSTR_EQUAL;
}

std::string FirstFreeFileName(const std::string& pattern) {
    // Filled by hand: a folder name may hold "%" signs of its own.
    const size_t at = pattern.find("%d");
    for (int i = 1;; ++i) {
        const std::string name =
            at == std::string::npos ? pattern : pattern.substr(0, at) + std::to_string(i) + pattern.substr(at + 2);
        if (at == std::string::npos) return name;
        const DWORD attributes = GetFileAttributesW(WideFileName(name).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return name;
    }
}
