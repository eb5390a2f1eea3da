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
// paper was chosen. The device is reset only when the sheet changes.
void TPrinterSink::PrepareSheet(int32_t page) {
    if (devMode.size() < sizeof(DEVMODEW)) return;
    TPage* p = doc_.GetPage(page);
    if (!p || !p->Section) return;
    auto* dm = reinterpret_cast<DEVMODEW*>(devMode.data());
    const bool landscape = columns_ * rows_ > 1 ? sheetLandscape : PageLandscape(*p);
    const short orientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    short code = static_cast<short>(paperCode);
    if (!code && columns_ * rows_ == 1)
        code = static_cast<short>(GetPaperSizeId(p->Section->PageParams.PageWidth, p->Section->PageParams.PageHeight));
    const bool same = (dm->dmFields & DM_ORIENTATION) && dm->dmOrientation == orientation &&
                      (!code || ((dm->dmFields & DM_PAPERSIZE) && dm->dmPaperSize == code));
    if (same && sheetSet_) return;
    dm->dmFields |= DM_ORIENTATION;
    dm->dmOrientation = orientation;
    if (code) {
        dm->dmFields = (dm->dmFields | DM_PAPERSIZE) & ~(DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME);
        dm->dmPaperSize = code;
    }
    ResetDCW(dc_, dm);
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
    const double cap = columns_ * rows_ == 1 && !paperCode ? 1.0 : 10.0;
    const double s = std::min({cellW / pw, cellH / ph, cap}) * shrink_;
    const int32_t column = slot % columns_, row = slot / columns_ % rows_;
    const double gridLeft = sheet.width * (1 - shrink_) / 2, gridTop = sheet.height * (1 - shrink_) / 2;
    const double left = gridLeft + column * cellW * shrink_ + (cellW * shrink_ - pw * s) / 2 - sheet.offsetX;
    const double top = gridTop + row * cellH * shrink_ + (cellH * shrink_ - ph * s) / 2 - sheet.offsetY;
    const auto l = static_cast<int32_t>(std::lround(left)), t = static_cast<int32_t>(std::lround(top));
    const auto r = static_cast<int32_t>(std::lround(left + pw * s)), b = static_cast<int32_t>(std::lround(top + ph * s));
    if (turned)
        PlayTurnedPageInto(doc_, page, dc_, l, t, r - l, b - t);
    else
        PlayPageInto(doc_, page, dc_, l, t, r, b);
}

// Dotted: every third pixel inverted, between rows and between the spreads of a booklet side.
void TPrinterSink::DrawCutLines() {
    const TDevicePage sheet = DevicePage(dc_);
    auto dot = [&](int32_t x, int32_t y) {
        const RECT r{x - sheet.offsetX, y - sheet.offsetY, x - sheet.offsetX + 1, y - sheet.offsetY + 1};
        InvertRect(dc_, &r);
    };
    for (int32_t b = 1; b < columns_ / 2; ++b) {
        const int32_t x = 2 * b * sheet.width / columns_;
        for (int32_t y = 0; y < sheet.height; y += 3) dot(x, y);
    }
    for (int32_t b = 1; b < rows_; ++b) {
        const int32_t y = b * sheet.height / rows_;
        for (int32_t x = 0; x < sheet.width; x += 3) dot(x, y);
    }
}
