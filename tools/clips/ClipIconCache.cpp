// An ".ico" clip shows itself; any other clip shows the icon of its extension, asked of the shell once.
#include "tools/clips/ClipIconCache.h"

#include <windows.h>
#include <shellapi.h>

#include "foundation/strings/CompareLocale.h"

namespace {

// Finds an icon by the exact lower-cased path first, then by any entry with the same extension,
// and only then asks the shell. Each shell answer, a null one included, joins a list that owns its
// handles until the destructor destroys them.
std::string ExtensionOf(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const size_t slash = path.find_last_of("\\/");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return path.substr(dot);
}

}  // namespace

TClipIconCache::~TClipIconCache() {
    for (auto& [key, icon] : icons_)
        if (icon) DestroyIcon(icon);
}

HICON TClipIconCache::GetIcon(const std::string& path) {
    const std::string key = LocaleLowerCase(path);
    for (const auto& [cached, icon] : icons_)
        if (cached == key) return icon;
    const std::string extension = ExtensionOf(key);
    // The key is already in lower case, so "A.PNG" finds the entry made for "b.png". Files without
    // an extension share one entry too.
    if (extension != ".ico") {
        for (const auto& [cached, icon] : icons_)
            if (ExtensionOf(cached) == extension) return icon;
    }
    SHFILEINFOA info{};
    HICON icon = nullptr;
    if (SHGetFileInfoA(path.c_str(), 0, &info, sizeof(info), SHGFI_ICON | SHGFI_SMALLICON)) icon = info.hIcon;
    icons_.emplace_back(key, icon);
    return icon;
}
