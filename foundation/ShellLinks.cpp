// Shell shortcuts through the shell link object.
#include "foundation/ShellLinks.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include "foundation/FileList.h"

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

std::wstring Wide(const std::string& s) {
    const int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
    std::wstring w(n > 0 ? static_cast<size_t>(n) : 1, L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, w.data(), n);
    return w;
}

}  // namespace

std::string ResolveShellLink(const std::string& path) {
    TComScope com;
    TComRef<IShellLinkA> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link.p))))
        return path;
    TComRef<IPersistFile> file;
    if (FAILED(link.p->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.p)))) return path;
    if (FAILED(file.p->Load(Wide(path).c_str(), STGM_READ))) return path;
    char buf[2049] = {};
    if (SUCCEEDED(link.p->GetArguments(buf, 2048)) && buf[0] == '%') return ExpandAbbreviatedPath(buf);
    buf[0] = '\0';
    if (FAILED(link.p->GetPath(buf, 2048, nullptr, SLGP_UNCPRIORITY)) || !buf[0]) return path;
    return buf;
}

bool CreateShortcut(const std::string& linkFile, const std::string& target, const std::string& arguments,
                    const std::string& description, const std::string& workingFolder) {
    TComScope com;
    TComRef<IShellLinkA> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&link.p))))
        return false;
    link.p->SetPath(target.c_str());
    if (!arguments.empty()) link.p->SetArguments(arguments.c_str());
    link.p->SetWorkingDirectory(workingFolder.c_str());
    if (!description.empty()) link.p->SetDescription(description.c_str());
    TComRef<IPersistFile> file;
    if (FAILED(link.p->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.p)))) return false;
    return SUCCEEDED(file.p->Save(Wide(linkFile).c_str(), TRUE));
}
