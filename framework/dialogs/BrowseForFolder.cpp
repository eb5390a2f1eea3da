// The shell's folder chooser.
#include "framework/dialogs/BrowseForFolder.h"

#include <windows.h>
#include <shlobj.h>

#include "foundation/files/FileNames.h"
#include "framework/forms/Form.h"
#include "framework/forms/FormInternal.h"

namespace {

// Selects the starting folder once the chooser is up; the chooser wants it without a trailing backslash.
int CALLBACK BrowseCallback(HWND wnd, UINT msg, LPARAM, LPARAM data) {
    if (msg == BFFM_INITIALIZED && data) SendMessageW(wnd, BFFM_SETSELECTIONW, TRUE, data);
    return 0;
}

}  // namespace

bool BrowseForFolder(const std::string& caption, std::string& folder) {
    std::string start = folder;
    while (start.size() > 3 && start.back() == '\\') start.pop_back();
    TForm* owner = AppMainForm();
    // The folders are named by their wide names, so that one outside the code page can be chosen and started in.
    const std::wstring title = WideFromProcessCodePage(caption), startWide = WideFileName(start);
    BROWSEINFOW info = {};
    info.hwndOwner = owner ? owner->Handle() : nullptr;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(startWide.c_str());
    LPITEMIDLIST items = SHBrowseForFolderW(&info);
    if (!items) return false;
    wchar_t path[MAX_PATH + 1] = {};
    const bool chosen = SHGetPathFromIDListW(items, path) != 0;
    IMalloc* shellMalloc = nullptr;
    if (SUCCEEDED(SHGetMalloc(&shellMalloc)) && shellMalloc) {
        shellMalloc->Free(items);
        shellMalloc->Release();
    }
    if (chosen) folder = NarrowFileName(path);
    return chosen;
}
