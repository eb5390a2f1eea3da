// Pages to the printer. A page is painted once into an enhanced metafile at the document's own zoom and played
// at the printer's resolution: text stays text (fonts scale, nothing is rasterised), and the layout is never
// re-laid out at a zoom its screen metrics do not allow.
#include "print/PagePrinter.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "document/Doc.h"
#include "document/sections/Section.h"
#include "layout/boxes/Box.h"
#include "foundation/numbers/PaperSizes.h"
#include "layout/view/DocView.h"
#include "print/SheetLayout.h"
#include "print/SheetPaper.h"

namespace {

// StartDoc may show a driver's dialog (a file name for printing to a file): it runs on a thread of its own
// while this thread keeps dispatching messages, so that dialog and the windows behind it stay alive.
struct TStartDocCall {
    HDC dc;
    const DOCINFOW* info;
    int result = 0;
};
DWORD WINAPI StartDocThread(void* p) {
    auto* call = static_cast<TStartDocCall*>(p);
    call->result = StartDocW(call->dc, call->info);
    return 0;
}

int StartDocPumping(HDC dc, const DOCINFOW& info) {
    TStartDocCall call{dc, &info};
    HANDLE thread = CreateThread(nullptr, 0, StartDocThread, &call, 0, nullptr);
    if (!thread) return StartDocW(dc, &info);
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    CloseHandle(thread);
    return call.result;
}

// The device's page in its own pixels; a context that is not a printer is all page: its bitmap, else its
// display.
struct TDevicePage {
    int32_t width, height, offsetX, offsetY;
};
TDevicePage DevicePage(HDC dc) {
    TDevicePage p{GetDeviceCaps(dc, PHYSICALWIDTH), GetDeviceCaps(dc, PHYSICALHEIGHT),
                  GetDeviceCaps(dc, PHYSICALOFFSETX), GetDeviceCaps(dc, PHYSICALOFFSETY)};
    if (p.width > 0 && p.height > 0) return p;
    BITMAP bitmap{};
    if (HGDIOBJ selected = GetCurrentObject(dc, OBJ_BITMAP);
        selected && GetObjectW(selected, sizeof(bitmap), &bitmap) && bitmap.bmWidth > 1)
        return {bitmap.bmWidth, std::abs(bitmap.bmHeight), 0, 0};
    return {GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES), 0, 0};
}

struct TDocPrinting {
    TDoc& doc;
    uint8_t saved;
    explicit TDocPrinting(TDoc& d) : doc(d), saved(d.Printing) { doc.Printing = 1; }
    ~TDocPrinting() { doc.Printing = saved; }
};

}  // namespace

void PlayPageInto(TDoc& doc, int32_t page, HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    TPage* p = doc.GetPage(page);
    if (!p || !p->Section) return;
    const int32_t w = doc.TwipsToPixelsX(p->Section->PageParams.PageWidth);
    const int32_t h = doc.TwipsToPixelsY(p->Section->PageParams.PageHeight);
    HDC screen = GetDC(nullptr);
    // The frame in hundredths of a millimetre of the reference device, so that playing maps the whole page.
    const RECT frame{0, 0, MulDiv(w, GetDeviceCaps(screen, HORZSIZE) * 100, GetDeviceCaps(screen, HORZRES)),
                     MulDiv(h, GetDeviceCaps(screen, VERTSIZE) * 100, GetDeviceCaps(screen, VERTRES))};
    HDC record = CreateEnhMetaFileW(screen, nullptr, &frame, nullptr);
    ReleaseDC(nullptr, screen);
    if (!record) return;
    {
        TDocPrinting printing(doc);
        SetBkMode(record, TRANSPARENT);
        p->Paint(record, 0, 0, nullptr);
    }
    HENHMETAFILE picture = CloseEnhMetaFile(record);
    if (!picture) return;
    const RECT to{left, top, right, bottom};
    PlayEnhMetaFile(dc, picture, &to);
    DeleteEnhMetaFile(picture);
}

TPrinterSink::TPrinterSink(HDC dc, TDoc& doc, std::wstring jobName, int32_t columns, int32_t rows, double shrink)
    : dc_(dc), doc_(doc), jobName_(std::move(jobName)), columns_(std::max(1, columns)), rows_(std::max(1, rows)),
      shrink_(shrink > 0 && shrink <= 1 ? shrink : 1.0) {}

bool TPrinterSink::StartJob() {
    DOCINFOW info{};
    info.cbSize = sizeof(info);
    info.lpszDocName = jobName_.c_str();
    return StartDocPumping(dc_, info) > 0;
}

void TPrinterSink::EndJob() {
    EndDoc(dc_);
}

void TPrinterSink::AbortJob() {
    AbortDoc(dc_);
}

bool TPrinterSink::StartPage() {
    if (::StartPage(dc_) <= 0) return false;
    SetBkMode(dc_, TRANSPARENT);
    return true;
}

bool TPrinterSink::EndPage() {
    return ::EndPage(dc_) > 0;
}

void PlayTurnedPageInto(TDoc& doc, int32_t page, HDC dc, int32_t left, int32_t top, int32_t width, int32_t height) {
    // Through the world transform, so text stays text: x' = left + y, y' = top + height - x.
    const int mode = SetGraphicsMode(dc, GM_ADVANCED);
    XFORM saved{};
    GetWorldTransform(dc, &saved);
    const XFORM turn{0.0f, -1.0f, 1.0f, 0.0f, static_cast<float>(left), static_cast<float>(top + height)};
    SetWorldTransform(dc, &turn);
    PlayPageInto(doc, page, dc, 0, 0, height, width);
    SetWorldTransform(dc, &saved);
    SetGraphicsMode(dc, mode);
}

namespace {

bool PageLandscape(const TPage& p) {
    return p.Section->PageParams.Orientation == 1;
}

}  // namespace

// A side of several pages uses the layout's sheet; a page alone takes its own orientation and size unless a
// paper was chosen. The device is reset only when the sheet changes. The sheet's own size is asked for first;
// a driver that gives a page of another size then gets the smallest installed paper holding the sheet.
void TPrinterSink::PrepareSheet(int32_t page) {
    if (devMode.size() < sizeof(DEVMODEW)) return;
    auto* dm = reinterpret_cast<DEVMODEW*>(devMode.data());
    if (static_cast<size_t>(dm->dmSize) + dm->dmDriverExtra > devMode.size()) return;
    TPage* p = doc_.GetPage(page);
    if (!p || !p->Section) return;
    const bool several = columns_ * rows_ > 1;
    const bool landscape = several ? sheetLandscape : PageLandscape(*p);
    int32_t w = p->Section->PageParams.PageWidth, h = p->Section->PageParams.PageHeight;
    if (PaperChosen()) {
        w = paperWidth, h = paperHeight;
    } else if (several && sheetWidth > 0 && sheetHeight > 0) {
        w = sheetWidth, h = sheetHeight;
    }
    if (PaperChosen() || several) {
        const int32_t shortSide = std::min(w, h), longSide = std::max(w, h);
        w = landscape ? longSide : shortSide;
        h = landscape ? shortSide : longSide;
    }
    if (sheetSet_ && w == lastW_ && h == lastH_ && landscape == lastLandscape_) return;
    if (!forms_) {
        if (!formStore) {
            spoolerForms_ = std::make_unique<TSpoolerForms>(printer);
            formStore = spoolerForms_.get();
        }
        forms_ = std::make_unique<TPaperForms>(formStore);
    }
    if (const int16_t duplex = DuplexModeFor(twoSidedOptions, twoSided, landscape)) {
        dm->dmDuplex = duplex;
        dm->dmFields |= DM_DUPLEX;
    }
    const std::vector<TPaperDims> installed = InstalledPapers(printer);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const TSheetPaper paper = SheetPaperFor(w, h, installed, attempt == 1, paperCode);
        const bool merge = ApplySheetPaper(*dm, paper, landscape, *forms_);
        ResetSheetContext(dc_, printer, devMode, merge);
        if (attempt == 1 || paper.exact) break;
        const int32_t dpiX = std::max(1, GetDeviceCaps(dc_, LOGPIXELSX)), dpiY = std::max(1, GetDeviceCaps(dc_, LOGPIXELSY));
        const int32_t gotW = MulDiv(GetDeviceCaps(dc_, PHYSICALWIDTH), 1440, dpiX);
        const int32_t gotH = MulDiv(GetDeviceCaps(dc_, PHYSICALHEIGHT), 1440, dpiY);
        if (std::abs(gotW - w) < 5 && std::abs(gotH - h) < 5) break;
    }
    lastW_ = w, lastH_ = h, lastLandscape_ = landscape;
    sheetSet_ = true;
}

// The page keeps its proportions, centred in its cell; the whole grid shrinks around the sheet's centre.
void TPrinterSink::PaintPage(int32_t page, int32_t slot) {
    TPage* p = doc_.GetPage(page);
    if (!p || !p->Section) return;
    const TDevicePage sheet = DevicePage(dc_);
    const double dpiX = GetDeviceCaps(dc_, LOGPIXELSX), dpiY = GetDeviceCaps(dc_, LOGPIXELSY);
    const bool turned = PageTurnedOnSheet(columns_ * rows_, PageLandscape(*p), allLandscape);
    // A turned page takes its height across the cell.
    const double pw = (turned ? p->Section->PageParams.PageHeight : p->Section->PageParams.PageWidth) * dpiX / 1440.0;
    const double ph = (turned ? p->Section->PageParams.PageWidth : p->Section->PageParams.PageHeight) * dpiY / 1440.0;
    const double cellW = static_cast<double>(sheet.width) / columns_, cellH = static_cast<double>(sheet.height) / rows_;
    const double cap = columns_ * rows_ == 1 && !PaperChosen() ? 1.0 : 10.0;
    const double s = std::min({cellW / pw, cellH / ph, cap}) * shrink_;
    const int32_t column = slot % columns_, row = slot / columns_ % rows_;
    const double gridLeft = sheet.width * (1 - shrink_) / 2, gridTop = sheet.height * (1 - shrink_) / 2;
    slotArea_ = {static_cast<int32_t>(std::lround(gridLeft)), static_cast<int32_t>(std::lround(gridTop)),
                 static_cast<int32_t>(std::lround(gridLeft + sheet.width * shrink_)),
                 static_cast<int32_t>(std::lround(gridTop + sheet.height * shrink_))};
    const double left = gridLeft + column * cellW * shrink_ + (cellW * shrink_ - pw * s) / 2 - sheet.offsetX;
    const double top = gridTop + row * cellH * shrink_ + (cellH * shrink_ - ph * s) / 2 - sheet.offsetY;
    const auto l = static_cast<int32_t>(std::lround(left)), t = static_cast<int32_t>(std::lround(top));
    const auto r = static_cast<int32_t>(std::lround(left + pw * s)), b = static_cast<int32_t>(std::lround(top + ph * s));
    if (turned)
        PlayTurnedPageInto(doc_, page, dc_, l, t, r - l, b - t);
    else
        PlayPageInto(doc_, page, dc_, l, t, r, b);
}

std::vector<TCutLine> SideCutLines(const TPrinterSink::TSlotArea& area, int32_t columns, int32_t rows, bool outline) {
    std::vector<TCutLine> lines;
    columns = std::max(1, columns), rows = std::max(1, rows);
    const auto nearest = [](double v) { return static_cast<int32_t>(std::nearbyint(v)); };
    const int32_t cellW = nearest(static_cast<double>(area.right - area.left) / columns);
    const int32_t cellH = nearest(static_cast<double>(area.bottom - area.top) / rows);
    for (int32_t b = 1; b < columns / 2; ++b) {
        const int32_t x = area.left + 2 * b * cellW;
        lines.push_back({x, area.top, x, area.bottom});
    }
    for (int32_t b = 1; b < rows; ++b) {
        const int32_t y = area.top + b * cellH;
        lines.push_back({area.left, y, area.right, y});
    }
    if (outline) {
        // The right and bottom edges on the area's last pixels, so that a grid filling the paper keeps them.
        const int32_t right = std::max(area.left, area.right - 1), bottom = std::max(area.top, area.bottom - 1);
        lines.push_back({area.left, area.top, right, area.top});
        lines.push_back({area.left, area.top, area.left, bottom});
        lines.push_back({right, area.top, right, bottom});
        lines.push_back({area.left, bottom, right, bottom});
    }
    return lines;
}

// Dotted: every third pixel inverted.
void TPrinterSink::DrawCutLines() {
    const TDevicePage sheet = DevicePage(dc_);
    // Device pixels, whatever mapping the pages' playback left behind.
    const int saved = SaveDC(dc_);
    SetGraphicsMode(dc_, GM_ADVANCED);
    ModifyWorldTransform(dc_, nullptr, MWT_IDENTITY);
    SetMapMode(dc_, MM_TEXT);
    SetViewportOrgEx(dc_, 0, 0, nullptr);
    SetWindowOrgEx(dc_, 0, 0, nullptr);
    // The slot area is measured from the paper's corner; the context draws from the printable area's.
    auto dot = [&](int32_t x, int32_t y) {
        const RECT r{x - sheet.offsetX, y - sheet.offsetY, x - sheet.offsetX + 1, y - sheet.offsetY + 1};
        InvertRect(dc_, &r);
    };
    for (const TCutLine& line : SideCutLines(slotArea_, columns_, rows_, PaperChosen() || shrink_ < 1.0)) {
        if (line.x1 == line.x2) {
            for (int32_t y = line.y1; y <= line.y2; ++y)
                if (y % 3 == 0) dot(line.x1, y);
        } else {
            for (int32_t x = line.x1; x <= line.x2; ++x)
                if (x % 3 == 0) dot(x, line.y1);
        }
    }
    RestoreDC(dc_, saved);
}
