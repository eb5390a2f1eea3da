// TBitmap: pixel formats, size, monochrome format and scan lines.
#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "foundation/List.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapCanvas.h"
#include "graphics/BitmapImage.h"
#include "graphics/GdiScope.h"
#include "graphics/GraphicsErrors.h"
#include "graphics/GraphicsUnit.h"

namespace {

// Reports and changes a bitmap's pixel format and size, and hands out the addresses of its pixel
// rows. The setters describe the wanted bitmap in a DIBSECTION record, release the context, make
// sure of a handle, copy the old image into a new one and call Changed. Row access first gives the
// bitmap a private DIB section, because callers write straight into its memory. The table gives
// bits per pixel, indexed by pixel format.
constexpr int kFormatBits[] = {0, 1, 4, 8, 16, 16, 24, 32};

}  // namespace

int TBitmap::RowBytes(int width, int bitsPerPixel) {
    // Rows are padded to 32 bits: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 gives 4 words,
    // so 16 bytes. The product is taken in 64 bits so that a wide row cannot overflow it.
    return static_cast<int>(((static_cast<int64_t>(width) * bitsPerPixel + 31) / 32) * 4);
}

int TBitmap::GetBitsPerPixel() const {
    // A handle other than the section is a device-dependent bitmap, whose depth may differ from
    // the one in sectionInfo, so GDI is asked.
    if (image_->handle && image_->handle != image_->sectionHandle) {
        BITMAP bm = {};
        GetObjectA(image_->handle, sizeof bm, &bm);
        return bm.bmPlanes * bm.bmBitsPixel;
    }
    const DIBSECTION& r = image_->sectionInfo;
    if (r.dsBmih.biSize) return r.dsBmih.biBitCount;
    return r.dsBm.bmPlanes * r.dsBm.bmBitsPixel;
}

int TBitmap::GetPixelFormat() const {
    if (!image_->IsDib()) return pfDevice;
    const BITMAPINFOHEADER& h = image_->sectionInfo.dsBmih;
    switch (h.biBitCount) {
        case 1: return pf1bit;
        case 4: return pf4bit;
        case 8: return pf8bit;
        case 16:
            // Uncompressed 16-bit pixels are 5-5-5; the six-bit green mask 0x07E0 is what marks
            // 5-6-5.
            if (h.biCompression == BI_RGB) return pf15bit;
            return h.biCompression == BI_BITFIELDS && image_->sectionInfo.dsBitfields[1] == 0x07E0 ? pf16bit : pf32bit;
        case 24: return pf24bit;
        default: return pf32bit;
    }
}

// The 1-bit format gets black and white rather than two colours of whatever palette the image had.
void TBitmap::SetPixelFormat(int format) {
    if (format < pfDevice || format > pf32bit || format == GetPixelFormat()) return;
    if (format == pfDevice) {
        SetHandleType(kDeviceDependentBitmap);
        return;
    }
    DIBSECTION current;
    CurrentRecord(current);
    DIBSECTION record = {};
    record.dsBm = current.dsBm;
    record.dsBm.bmWidth = GetWidth();
    record.dsBm.bmHeight = GetHeight();
    record.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
    record.dsBmih.biWidth = GetWidth();
    record.dsBmih.biHeight = GetHeight();
    record.dsBmih.biPlanes = 1;
    record.dsBmih.biBitCount = static_cast<WORD>(kFormatBits[format]);
    record.dsBmih.biCompression = BI_RGB;
    // Without masks a 16-bit DIB means 5-5-5, and GetPixelFormat would report pf15bit.
    if (format == pf16bit) {
        record.dsBmih.biCompression = BI_BITFIELDS;
        record.dsBitfields[0] = 0xF800;
        record.dsBitfields[1] = 0x07E0;
        record.dsBitfields[2] = 0x001F;
    }
    TGdiObject<HPALETTE> halftone;
    HPALETTE palette = nullptr;
    if (format == pf4bit) {
        palette = DefaultPalette16();
    } else if (format == pf8bit) {
        halftone.reset(CreateHalftonePalette(ScreenDC()));
        palette = halftone;
    } else if (format != pf1bit) {
        palette = image_->palette;
    }
    ReleaseContext();
    EnsureHandle();
    CopyIntoNewImage(image_->handle, palette, record, false);
    paletteModified_ = image_->palette != nullptr;
    Changed();
}

void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == GetWidth() && height == GetHeight()) return;
    DIBSECTION record;
    CurrentRecord(record);
    record.dsBm.bmWidth = width;
    record.dsBm.bmHeight = height;
    // The pixel address and, below, the byte count belong to the old size and must not carry over.
    record.dsBm.bmBits = nullptr;
    if (record.dsBmih.biSize) {
        record.dsBmih.biWidth = width;
        record.dsBmih.biHeight = height;
        record.dsBmih.biSizeImage = 0;
    }
    // A record without a header is checked as if it had 32 bits per pixel. The check comes before
    // ReleaseContext, so a refused size leaves the bitmap as it was.
    const int bits = record.dsBmih.biSize ? std::max<int>(record.dsBmih.biBitCount, 1) : 32;
    if (width && height) CheckBitmapSize(width, height, bits);
    ReleaseContext();
    EnsureHandle();
    CopyIntoNewImage(image_->handle, image_->palette, record, false);
    Changed();
}

bool TBitmap::IsMonochrome() const {
    if (image_->handle && image_->handle != image_->sectionHandle) return GetBitsPerPixel() == 1;
    const BITMAP& bm = image_->sectionInfo.dsBm;
    return bm.bmPlanes == 1 && bm.bmBitsPixel == 1;
}

void TBitmap::SetMonochromeFormat(bool monochrome) {
    if (monochrome == IsMonochrome()) return;
    DIBSECTION record = {};
    record.dsBm.bmWidth = GetWidth();
    record.dsBm.bmHeight = GetHeight();
    // The header stays zero, which asks for a device-dependent bitmap, so a DIB changes kind here
    // too.
    record.dsBm.bmPlanes = record.dsBm.bmBitsPixel = monochrome ? 1 : 0;
    ReleaseContext();
    EnsureHandle();
    CopyIntoNewImage(image_->handle, image_->palette, record, false);
    Changed();
}

// Writing through a scan line must neither change a copy that shares the image nor go to a section
// that the bitmap does not show.
void TBitmap::PrepareScanLines() {
    MakePrivate();
    if (GetHandleType() != kDibBitmap) SetHandleType(kDibBitmap);
    EnsureDIBSection();
    // GDI batches drawing, so pending calls must reach the section before its memory is used
    // directly.
    GdiFlush();
}

void* TBitmap::GetScanLine(int row) {
    if (GetEmpty() || row < 0 || row >= GetHeight()) throw EInvalidGraphicOperation("Scan line index out of range");
    PrepareScanLines();
    const DIBSECTION& r = image_->sectionInfo;
    const int height = std::abs(r.dsBmih.biHeight);
    // A positive height means bottom-up storage: of 10 rows, row 0 lies at index 9 and row 9 at
    // index 0.
    const int stored = r.dsBmih.biHeight > 0 ? height - row - 1 : row;
    return static_cast<uint8_t*>(r.dsBm.bmBits) +
           static_cast<int64_t>(stored) * RowBytes(r.dsBmih.biWidth, r.dsBmih.biBitCount);
}

void TBitmap::GetScanLines(TList& rows) {
    rows.Clear();
    if (GetEmpty()) return;
    PrepareScanLines();
    const DIBSECTION& r = image_->sectionInfo;
    const int height = std::abs(r.dsBmih.biHeight);
    const int64_t stride = RowBytes(r.dsBmih.biWidth, r.dsBmih.biBitCount);
    rows.SetCapacity(height);
    // The list runs from the top row down whatever the storage order; PrepareBitmap relies on the
    // last entry being the start of a bottom-up block.
    for (int row = 0; row < height; ++row) {
        const int stored = r.dsBmih.biHeight > 0 ? height - row - 1 : row;
        rows.Add(static_cast<uint8_t*>(r.dsBm.bmBits) + stored * stride);
    }
}
