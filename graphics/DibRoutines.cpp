// Device-independent copies of bitmap handles.
#include "graphics/DibRoutines.h"

#include <windows.h>

#include <cstdlib>

#include "foundation/runtime/Errors.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapCanvas.h"
#include "graphics/GdiScope.h"
#include "graphics/GraphicsUnit.h"

// Describes GDI bitmaps as device-independent ones, copies out their pixels and creates 32-bit
// sections. ReadDIBHeader supplies the normalised header from which MeasureDIB derives buffer
// sizes; ExtractDIB reads it again and fills such buffers. NewPixelSection stands apart from that
// path.
void ReadDIBHeader(HBITMAP bitmap, BITMAPINFOHEADER& header, int colorMode) {
    DIBSECTION ds = {};
    const int read = bitmap ? GetObjectA(bitmap, sizeof ds, &ds) : 0;
    if (read < static_cast<int>(sizeof(BITMAP))) Abort();
    // GetObject fills the whole DIBSECTION only for a section; a device-dependent bitmap yields
    // just the BITMAP part, from which a header is built.
    if (read >= static_cast<int>(sizeof(DIBSECTION))) {
        header = ds.dsBmih;
    } else {
        header = {};
        header.biWidth = ds.dsBm.bmWidth;
        header.biHeight = ds.dsBm.bmHeight;
        header.biBitCount = static_cast<WORD>(ds.dsBm.bmPlanes * ds.dsBm.bmBitsPixel);
        header.biCompression = BI_RGB;
    }
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biPlanes = 1;
    const int wanted = colorMode == 2 ? 1 : colorMode == 16 ? 4 : colorMode == 256 ? 8 : 0;
    // Compression, colour count and image size described the old depth, so they are reset and the
    // size is worked out anew below.
    if (wanted && wanted != header.biBitCount) {
        header.biBitCount = static_cast<WORD>(wanted);
        header.biCompression = BI_RGB;
        header.biClrUsed = 0;
        header.biSizeImage = 0;
    }
    if (header.biSizeImage == 0)
        header.biSizeImage = static_cast<DWORD>(TBitmap::RowBytes(header.biWidth, header.biBitCount)) *
                             static_cast<DWORD>(std::abs(header.biHeight));
}

void MeasureDIB(HBITMAP bitmap, int& infoSize, int& imageSize) {
    BITMAPINFOHEADER header;
    ReadDIBHeader(bitmap, header);
    // The colour table takes 4 bytes per entry: 8 bits need 40 + 1,024 = 1,064 bytes. Bit fields
    // need three 4-byte masks instead.
    if (header.biBitCount <= 8)
        infoSize = sizeof header + 4 * (1 << header.biBitCount);
    else
        infoSize = sizeof header + (header.biCompression == BI_BITFIELDS ? 12 : 0);
    imageSize = static_cast<int>(header.biSizeImage);
}

bool ExtractDIB(HBITMAP bitmap, HPALETTE palette, BITMAPINFO* info, void* bits) {
    ReadDIBHeader(bitmap, info->bmiHeader);
    // GetDIBits requires that the bitmap is not selected into a device context.
    TBitmapCanvas::ReleaseContextsOf(bitmap);
    TMemoryDC dc(ScreenDC());
    TPaletteSelection selection(dc, palette);
    return GetDIBits(dc, bitmap, 0, static_cast<UINT>(std::abs(info->bmiHeader.biHeight)), bits, info,
                     DIB_RGB_COLORS) != 0;
}

HBITMAP NewPixelSection(int width, int height, uint32_t** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the section top-down, so the first pixel in memory is the top left
    // one.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* memory = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    *bits = static_cast<uint32_t*>(memory);
    // On failure both the handle and *bits are null. The memory belongs to the section and goes
    // when the bitmap is deleted.
    return bitmap;
}
