// Palettes and fresh bitmaps for the picture codecs and the colour conversions.
#include "graphics/BitmapPixels.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "foundation/runtime/Errors.h"
#include "foundation/List.h"
#include "graphics/Bitmap.h"
#include "graphics/GdiScope.h"

HPALETTE CreatePaletteOf(const TPaletteEntry* entries, int count) {
    count = std::clamp(count, 0, 256);
    if (count == 0) return nullptr;
    TLogPalette block;
    LOGPALETTE* lp = block.get();
    lp->palNumEntries = static_cast<WORD>(count);
    for (int i = 0; i < count; ++i)
        lp->palPalEntry[i] = {entries[i].red, entries[i].green, entries[i].blue, entries[i].flags};
    HPALETTE palette = CreatePalette(lp);
    if (!palette) Abort();
    return palette;
}

int PaletteColors(HPALETTE palette, TPaletteEntry* entries, int maxCount) {
    if (!palette || maxCount <= 0) return 0;
    PALETTEENTRY raw[256];
    const int count = static_cast<int>(GetPaletteEntries(palette, 0, static_cast<UINT>(std::min(maxCount, 256)), raw));
    for (int i = 0; i < count; ++i) entries[i] = {raw[i].peRed, raw[i].peGreen, raw[i].peBlue, raw[i].peFlags};
    return count;
}

void CheckPictureSize(int64_t width, int64_t height, int bitsPerPixel) {
    if (width <= 0 || height <= 0 || width > kMaxBitmapDimension || height > kMaxBitmapDimension) Abort();
    if (static_cast<int64_t>(TBitmap::RowBytes(static_cast<int>(width), bitsPerPixel)) * height > kMaxBitmapBytes)
        Abort();
}

// The section is made here and handed over: the bitmap's own sizing would first paint every pixel
// white through GDI, which for a large picture costs more than decoding it.
void PrepareBitmap(TBitmap& bitmap, int pixelFormat, HPALETTE palette, int width, int height, TList& rows) {
    TGdiObject<HPALETTE> ownedPalette(palette);
    static const int kBits[] = {24, 1, 4, 8, 16, 16, 24, 32};
    const int bits = kBits[std::clamp(pixelFormat, 0, 7)];
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) Abort();
    CheckPictureSize(width, height, bits);
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } info = {};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = width;
    info.header.biHeight = height;  // bottom-up, as the bitmap takes every section to be
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bits);
    info.header.biCompression = BI_RGB;
    if (bits <= 8) {
        TPaletteEntry entries[256];
        const int count = PaletteColors(palette, entries, 1 << bits);
        for (int i = 0; i < count; ++i) info.colors[i] = {entries[i].blue, entries[i].green, entries[i].red, 0};
    }
    void* pixels = nullptr;
    TGdiObject<HBITMAP> section(
        CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &pixels, nullptr, 0));
    if (!section || !pixels) Abort();
    bitmap.Assign(nullptr);
    if (ownedPalette) bitmap.SetPalette(ownedPalette.release());  // an empty image keeps it for the section
    bitmap.SetHandle(section.get());
    section.release();
    if (bitmap.GetPixelFormat() != pixelFormat && !(pixelFormat == pfDevice && bits == 24)) Abort();
    if (bitmap.GetWidth() != width || bitmap.GetHeight() != height) Abort();
    bitmap.GetScanLines(rows);
    if (rows.Count() != height) Abort();
    // The rows are one block, bottom row first.
    std::memset(rows[height - 1], 0, static_cast<size_t>(TBitmap::RowBytes(width, bits)) * static_cast<size_t>(height));
}

void Prepare24BitRows(TBitmap& bitmap, TList& rows) {
    rows.Clear();
    if (bitmap.GetEmpty()) return;
    if (bitmap.GetPixelFormat() != pf24bit) bitmap.SetPixelFormat(pf24bit);
    bitmap.GetScanLines(rows);
}
