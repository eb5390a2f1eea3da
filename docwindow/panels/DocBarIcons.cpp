// The shell's small file icons for the document bar's buttons, one per extension.
#include "docwindow/panels/DocBarIcons.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>

#include "foundation/files/TempFiles.h"
#include "foundation/strings/CodePages.h"

namespace {

std::string ExtensionKey(const std::string& path) {
    const size_t slash = path.find_last_of("\\/:");
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = path.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

HICON ShellSmallIcon(const std::wstring& file) {
    SHFILEINFOW info{};
    if (!SHGetFileInfoW(file.c_str(), 0, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON)) return nullptr;
    return info.hIcon;
}

}  // namespace

TDocBarIcons::~TDocBarIcons() {
    // The shell hands over ownership of its icons, so they are destroyed here; failed lookups are
    // stored as null and skipped.
    for (auto& [ext, icon] : icons_)
        if (icon) DestroyIcon(icon);
}

bool TDocBarIcons::Cached(const std::string& path, HICON& icon) const {
    const auto found = icons_.find(ExtensionKey(path));
    if (found == icons_.end()) return false;
    icon = found->second;
    return true;
}

HICON TDocBarIcons::IconFor(const std::string& path) {
    const std::string key = ExtensionKey(path);
    if (auto found = icons_.find(key); found != icons_.end()) return found->second;
    const std::wstring file = CodePageToWide(path, CP_ACP);
    HICON icon = nullptr;
    if (!file.empty() && GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES) {
        icon = ShellSmallIcon(file);
    } else {
        // Not on disk: the shell is shown an empty temporary file of the same extension, which goes at once.
        const std::wstring standIn = CodePageToWide(GetUniqueTempFileName(key), CP_ACP);
        // CREATE_NEW fails when the name already exists, so the deletion below can only hit a file
        // made here.
        HANDLE h = CreateFileW(standIn.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY,
                               nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            // The handle was opened without sharing, so it is closed before the shell looks at the
            // file.
            CloseHandle(h);
            icon = ShellSmallIcon(standIn);
            DeleteFileW(standIn.c_str());
        }
    }
    // A null result is stored too, so an extension that failed is not asked for again.
    icons_[key] = icon;
    return icon;
}
