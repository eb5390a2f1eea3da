// Printable-area margins read from an information context of the default printer, set to the page's paper and
// orientation the way a job sets its sheets, and cached: the page painter asks for every preview page.
#include "print/PrinterMargins.h"

#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/numbers/PaperSizes.h"
#include "print/PaperForms.h"
#include "print/SheetLayout.h"
#include "print/SheetPaper.h"

namespace {

// Turns what the default printer reports about its printable area into minimum page margins in
// twips. A lookup first compares the printer's name with the cached one, then searches the cache
// for the page's size and orientation. On a miss it builds a device mode with the best matching
// paper, lets the driver merge it and reads the device figures from an information context. Only
// successful readings are stored.
struct TCachedMinMargins {
    int32_t width, height;
    bool landscape;
    RECT margins;
};
std::wstring gCachePrinter = L"?";
std::vector<TCachedMinMargins> gCache;

struct TPrinterHandle {
    HANDLE handle = nullptr;
    ~TPrinterHandle() {
        if (handle) ClosePrinter(handle);
    }
};
struct TInfoContext {
    HDC dc = nullptr;
    ~TInfoContext() {
        if (dc) DeleteDC(dc);
    }
};

std::wstring DefaultPrinterName() {
    DWORD size = 0;
    // The first call only asks for the length, which includes the terminating null; zero means
    // there is no default printer.
    GetDefaultPrinterW(nullptr, &size);
    if (size == 0) return {};
    std::wstring name(size, L'\0');
    if (!GetDefaultPrinterW(name.data(), &size)) return {};
    // Drops the terminator counted in size, so that comparisons with gCachePrinter see the bare
    // name.
    name.resize(wcslen(name.c_str()));
    return name;
}

std::vector<TPaperDims> PapersOfPrinter(HANDLE printer, const std::wstring& name) {
    std::vector<TPaperDims> papers;
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    if (needed == 0) return papers;
    std::vector<BYTE> info(needed);
    if (!GetPrinterW(printer, 2, info.data(), needed, &needed)) return papers;
    const wchar_t* port = reinterpret_cast<PRINTER_INFO_2W*>(info.data())->pPortName;
    const int count = DeviceCapabilitiesW(name.c_str(), port, DC_PAPERSIZE, nullptr, nullptr);
    // A failed query gives -1, and the upper bound limits the allocation made from a driver's
    // answer. The empty list returned here still lets the lookup go on without installed sizes.
    if (count <= 0 || count > 4096) return papers;
    std::vector<POINT> sizes(static_cast<size_t>(count));
    if (DeviceCapabilitiesW(name.c_str(), port, DC_PAPERSIZE, reinterpret_cast<wchar_t*>(sizes.data()), nullptr) <= 0)
        return papers;
    // DC_PAPERSIZE reports tenths of a millimetre, the unit of TPaperDims.
    for (const POINT& p : sizes) papers.push_back({p.x, p.y});
    return papers;
}

// The printer's default device mode with the page's paper (the best installed size) and orientation.
bool ReadMargins(const std::wstring& name, int32_t w, int32_t h, bool landscape, RECT& margins) {
    TPrinterHandle printer;
    if (!OpenPrinterW(const_cast<wchar_t*>(name.c_str()), &printer.handle, nullptr)) return false;
    const LONG size = DocumentPropertiesW(nullptr, printer.handle, const_cast<wchar_t*>(name.c_str()), nullptr,
                                          nullptr, 0);
    // The size covers the public structure and the driver's private bytes; an error is negative
    // and fails this test too.
    if (size < static_cast<LONG>(sizeof(DEVMODEW))) return false;
    std::vector<BYTE> block(static_cast<size_t>(size));
    auto* mode = reinterpret_cast<DEVMODEW*>(block.data());
    if (DocumentPropertiesW(nullptr, printer.handle, const_cast<wchar_t*>(name.c_str()), mode, nullptr,
                            DM_OUT_BUFFER) != IDOK)
        return false;
    // Forms added for this lookup go when it ends.
    TSpoolerForms store(name);
    // Declared after store, whose address it holds, so it is destroyed first.
    TPaperForms forms(&store);
    const TSheetPaper paper = SheetPaperFor(w, h, PapersOfPrinter(printer.handle, name), true, 0);
    ApplySheetPaper(*mode, paper, landscape, forms);
    // The driver merges what it honours; its own size and extra bytes, not a fixed record length.
    std::vector<BYTE> merged(block.size());
    // Merging into a second buffer leaves the requested mode intact, and it is used as it stands
    // if the driver rejects the merge.
    auto* out = reinterpret_cast<DEVMODEW*>(merged.data());
    if (DocumentPropertiesW(nullptr, printer.handle, const_cast<wchar_t*>(name.c_str()), out, mode,
                            DM_IN_BUFFER | DM_OUT_BUFFER) == IDOK)
        mode = out;
    TInfoContext ic;
    // An information context answers device queries without starting any output.
    ic.dc = CreateICW(nullptr, name.c_str(), nullptr, mode);
    if (!ic.dc) return false;
    const TPrintableArea area{GetDeviceCaps(ic.dc, PHYSICALOFFSETX), GetDeviceCaps(ic.dc, PHYSICALOFFSETY),
                              GetDeviceCaps(ic.dc, PHYSICALWIDTH),   GetDeviceCaps(ic.dc, PHYSICALHEIGHT),
                              GetDeviceCaps(ic.dc, HORZRES),         GetDeviceCaps(ic.dc, VERTRES),
                              GetDeviceCaps(ic.dc, LOGPIXELSX),      GetDeviceCaps(ic.dc, LOGPIXELSY)};
    const TTwipsMargins m = PrintableAreaMargins(area);
    margins = RECT{m.left, m.top, m.right, m.bottom};
    return true;
}

}  // namespace

TPaperMatch MatchInstalledPaper(const std::vector<TPaperDims>& installed, int32_t a, int32_t b) {
    const TPaperDims* best = nullptr;
    bool exact = false;
    for (const TPaperDims& p : installed) {
        // Up to 1 mm short is accepted: for 2100 x 2970, a paper of 2095 x 2965 passes, but 2159 x
        // 2794 fails on its height.
        if (p.width < a - 10 || p.height < b - 10) continue;
        // Equal sums keep the earlier paper, since only a smaller sum replaces it.
        if (best && p.width + p.height >= best->width + best->height) continue;
        best = &p;
        // Belongs to the current best and is recomputed with it: for 2100 x 2970, a 2970 x 4200
        // paper fits but is not exact.
        exact = std::abs(p.width - a) <= 10 && std::abs(p.height - b) <= 10;
    }
    return best ? TPaperMatch{best->width, best->height, exact} : TPaperMatch{a, b, false};
}

bool DefaultPrinterMinMargins(int32_t w, int32_t h, bool landscape, RECT& margins) {
    margins = RECT{0, 0, 0, 0};
    const std::wstring name = DefaultPrinterName();
    if (name.empty()) return false;
    // The cache entries carry no printer name, so they must go when the default printer changes.
    if (name != gCachePrinter) {
        gCache.clear();
        gCachePrinter = name;
    }
    for (const TCachedMinMargins& c : gCache)
        if (c.width == w && c.height == h && c.landscape == landscape) {
            margins = c.margins;
            return true;
        }
    // A failure is not cached, so the next call asks the printer again.
    if (!ReadMargins(name, w, h, landscape, margins)) {
        margins = RECT{0, 0, 0, 0};
        return false;
    }
    gCache.push_back({w, h, landscape, margins});
    return true;
}

bool PrinterMinMarginsForPaper(int32_t paperCode, RECT& margins) {
    margins = RECT{0, 0, 0, 0};
    if (paperCode <= 0) return false;  // a size of its own: no paper of the table to ask for
    // Table entries without a positive width are passed over, even when their code matches.
    for (const TPaperSize& paper : kPaperSizes)
        if (paper.code == paperCode && paper.width > 0)
            return DefaultPrinterMinMargins(paper.width, paper.height, false, margins);
    return false;
}
