// Drivers reliably honour a paper code only for A4 and Letter; every other size is sent by its measures with a
// form of the same size, which most drivers need to take an unlisted size at all.
#include "print/SheetPaper.h"

#include <windows.h>
#include <winspool.h>

#include <algorithm>
#include <cwchar>

#include "foundation/numbers/PaperSizes.h"
#include "print/PaperForms.h"

int32_t TwipsToTenthsMm(int32_t twips) {
    return MulDiv(twips, 254, 1440);
}

int32_t TenthsMmToTwips(int32_t tenths) {
    return MulDiv(tenths, 1440, 254);
}

TSheetPaper SheetPaperFor(int32_t w, int32_t h, const std::vector<TPaperDims>& installed, bool bestInstalled,
                          int16_t chosenCode) {
    const int32_t shortSide = TwipsToTenthsMm(std::min(w, h)), longSide = TwipsToTenthsMm(std::max(w, h));
    const TPaperMatch best = MatchInstalledPaper(installed, shortSide, longSide);
    TSheetPaper paper;
    paper.exact = best.exact;
    const bool useBest = best.exact || bestInstalled;
    paper.width = useBest ? best.width : shortSide;
    paper.height = useBest ? best.height : longSide;
    paper.code = chosenCode ? chosenCode
                            : static_cast<int16_t>(GetPaperSizeId(TenthsMmToTwips(paper.width),
                                                                  TenthsMmToTwips(paper.height)));
    return paper;
}

bool ApplySheetPaper(DEVMODEW& mode, const TSheetPaper& paper, bool landscape, TPaperForms& forms) {
    mode.dmFields &= ~static_cast<DWORD>(DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME);
    mode.dmFields |= DM_ORIENTATION;
    mode.dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    mode.dmPaperSize = paper.code ? paper.code : static_cast<short>(DMPAPER_USER);
    if (paper.code == DMPAPER_A4 || paper.code == DMPAPER_LETTER) {
        mode.dmFields |= DM_PAPERSIZE;
        return false;
    }
    // The device mode holds a paper side in a short: larger sizes cannot be asked for.
    mode.dmPaperWidth = static_cast<short>(std::clamp(paper.width, 1, 32767));
    mode.dmPaperLength = static_cast<short>(std::clamp(paper.height, 1, 32767));
    const std::wstring form = forms.FindOrAddPaperForm(paper.width * 100, paper.height * 100);
    if (form.empty()) {
        mode.dmFields |= DM_PAPERWIDTH | DM_PAPERLENGTH;
        return false;
    }
    const size_t room = sizeof(mode.dmFormName) / sizeof(mode.dmFormName[0]);
    wcsncpy(mode.dmFormName, form.c_str(), room - 1);
    mode.dmFormName[room - 1] = L'\0';
    // The driver merges the form with the measures and code; the merged copy is what the context takes.
    mode.dmFields |= DM_FORMNAME | DM_PAPERSIZE | DM_PAPERWIDTH | DM_PAPERLENGTH;
    return true;
}

std::vector<TPaperDims> InstalledPapers(const std::wstring& printer) {
    std::vector<TPaperDims> papers;
    if (printer.empty()) return papers;
    const int count = DeviceCapabilitiesW(printer.c_str(), nullptr, DC_PAPERSIZE, nullptr, nullptr);
    if (count <= 0 || count > 4096) return papers;
    std::vector<POINT> sizes(static_cast<size_t>(count));
    if (DeviceCapabilitiesW(printer.c_str(), nullptr, DC_PAPERSIZE, reinterpret_cast<wchar_t*>(sizes.data()),
                            nullptr) <= 0)
        return papers;
    for (const POINT& p : sizes) papers.push_back({p.x, p.y});
    return papers;
}

void ResetSheetContext(HDC dc, const std::wstring& printer, std::vector<uint8_t>& devMode, bool merge) {
    auto* mode = reinterpret_cast<DEVMODEW*>(devMode.data());
    HANDLE handle = nullptr;
    if (merge && !printer.empty() && OpenPrinterW(const_cast<wchar_t*>(printer.c_str()), &handle, nullptr)) {
        // Room for a driver that answers with more than it was given.
        std::vector<uint8_t> merged(2 * (static_cast<size_t>(mode->dmSize) + mode->dmDriverExtra));
        auto* out = reinterpret_cast<DEVMODEW*>(merged.data());
        const LONG sizeNeeded = DocumentPropertiesW(nullptr, handle, const_cast<wchar_t*>(printer.c_str()), nullptr,
                                                    nullptr, 0);
        const bool fits = sizeNeeded > 0 && static_cast<size_t>(sizeNeeded) <= merged.size();
        const bool done = fits && DocumentPropertiesW(nullptr, handle, const_cast<wchar_t*>(printer.c_str()), out,
                                                      mode, DM_IN_BUFFER | DM_OUT_BUFFER) == IDOK;
        ClosePrinter(handle);
        if (done) {
            ResetDCW(dc, out);
            return;
        }
    }
    ResetDCW(dc, mode);
}
