// Shell shortcuts through the shell link object.
#include "foundation/files/ShellLinks.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include "foundation/files/FileList.h"
#include "foundation/files/FileNames.h"

namespace {

// The calling thread may already have COM; only what this scope started is ended.
class TComScope {
public:
    TComScope() : started_(SUCCEEDED(CoInitialize(nullptr))) {}
    ~TComScope() {
        if (started_) CoUninitialize();
    }
    TComScope(const TComScope&) = delete;
    TComScope& operator=(const TComScope&) = delete;

private:
    bool started_;
};

template <class T>
struct TComRef {
    T* p = nullptr;
    ~TComRef() {
        if (p) p->Release();
    }
};

}  // namespace

// The wide link object: a target named outside the code page comes back whole.
std::string ResolveShellLink(const std::string& path) {
    TComScope com;
    TComRef<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link.p))))
        return path;
    TComRef<IPersistFile> file;
    if (FAILED(link.p->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.p)))) return path;
    if (FAILED(file.p->Load(WideFileName(path).c_str(), STGM_READ))) return path;
    wchar_t buf[2049] = {};
    if (SUCCEEDED(link.p->GetArguments(buf, 2048)) && buf[0] == L'%') return ExpandAbbreviatedPath(NarrowFileName(buf));
    // The item list keeps the target's wide name; the path the link also holds may be the 8-bit one of the code page.
    LPITEMIDLIST items = nullptr;
    if (SUCCEEDED(link.p->GetIDList(&items)) && items) {
        wchar_t full[MAX_PATH + 1] = {};
        const bool found = SHGetPathFromIDListW(items, full) && full[0];
        CoTaskMemFree(items);
        if (found) return NarrowFileName(full);
    }
    buf[0] = L'\0';
    if (FAILED(link.p->GetPath(buf, 2048, nullptr, SLGP_UNCPRIORITY)) || !buf[0]) return path;
    return NarrowFileName(buf);
}

bool CreateShortcut(const std::string& linkFile, const std::string& target, const std::string& arguments,
                    const std::string& description, const std::string& workingFolder) {
    TComScope com;
    TComRef<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link.p))))
        return false;
    link.p->SetPath(WideFileName(target).c_str());
    if (!arguments.empty()) link.p->SetArguments(WideFileName(arguments).c_str());
    link.p->SetWorkingDirectory(WideFileName(workingFolder).c_str());
    if (!description.empty()) link.p->SetDescription(WideFromProcessCodePage(description).c_str());
    TComRef<IPersistFile> file;
    if (FAILED(link.p->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.p)))) return false;
    return SUCCEEDED(file.p->Save(WideFileName(linkFile).c_str(), TRUE));
}
