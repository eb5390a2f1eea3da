// The shell's folder chooser.
#include "framework/dialogs/BrowseForFolder.h"

#include <windows.h>
#include <shlobj.h>

#include "framework/Form.h"
#include "framework/FormInternal.h"

namespace {

// Selects the starting folder once the chooser is up; the chooser wants it without a trailing backslash.
int CALLBACK BrowseCallback(HWND wnd, UINT msg, LPARAM, LPARAM data) {
    if (msg == BFFM_INITIALIZED && data) SendMessageA(wnd, BFFM_SETSELECTIONA, TRUE, data);
    return 0;
}

}  // namespace

bool BrowseForFolder(const std::string& caption, std::string& folder) {
    std::string start = folder;
    while (start.size() > 3 && start.back() == '\\') start.pop_back();
    TForm* owner = AppMainForm();
    BROWSEINFOA info = {};
    info.hwndOwner = owner ? owner->Handle() : nullptr;
    info.lpszTitle = caption.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(start.c_str());
    LPITEMIDLIST items = SHBrowseForFolderA(&info);
    if (!items) return false;
    char path[MAX_PATH + 1] = {};
    const bool chosen = SHGetPathFromIDListA(items, path) != 0;
    IMalloc* shellMalloc = nullptr;
    if (SUCCEEDED(SHGetMalloc(&shellMalloc)) && shellMalloc) {
        shellMalloc->Free(items);
        shellMalloc->Release();
    }
    if (chosen) folder = path;
    return chosen;
}
