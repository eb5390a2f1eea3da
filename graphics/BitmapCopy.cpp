// The making and copying of bitmap images, their palettes and colour tables, and the size bounds.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/runtime/Errors.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapCanvas.h"
#include "graphics/BitmapImage.h"
#include "graphics/Canvas.h"
#include "graphics/GdiScope.h"
#include "graphics/GraphicsUnit.h"

namespace {

// Creates GDI bitmaps, palettes and masks from existing ones, with CopyBitmapImage at the centre.
// It takes a DIBSECTION record as the request, picks a DIB section or a device-dependent bitmap
// from it, fills in the pixels by GetDIBits or by drawing, and writes back what was really made.
// BuildMonoMask uses it to get a device-dependent copy of a section. Source bitmaps are first
// freed from any canvas context, since they have to be selected or read here. Results are handed
// to the caller as raw handles, while scope objects hold the intermediate ones.
void BlackAndWhite(RGBQUAD* table) {
    table[0] = {0, 0, 0, 0};
    table[1] = {255, 255, 255, 0};
}

// The bits per pixel a DIB gets when the record names none: the screen's, as a DIB depth.
int DefaultDibBits() {
    const int bits = ScreenBitsPerPixel();
    // Any other depth falls back to 24, so a screen reporting 15 bits gives a 24-bit section.
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32 ? bits : 24;
}

// The colour table of a new section of `bits` bits per pixel (at most 8).
void FillColorTable(HBITMAP source, const DIBSECTION& sourceInfo, HPALETTE newPalette, int bits, RGBQUAD* table) {
    const int count = 1 << bits;
    // A palette may have fewer entries than the table: with 20 colours and 8 bits, the other 236
    // entries stay black instead of undefined.
    std::memset(table, 0, sizeof(RGBQUAD) * count);
    // The order sets the priority: the palette asked for, then the source section's own table,
    // then a standard set for the depth.
    if (newPalette && ColorTableOfPalette(newPalette, table, count) > 0) return;
    // bmBits is set only for a DIB section; a device-dependent bitmap has no colour table to read.
    const bool sourceHasTable = source && sourceInfo.dsBm.bmBits && sourceInfo.dsBmih.biBitCount <= 8;
    if (sourceHasTable && SectionColorTable(source, table) > 0) return;
    if (bits == 1) {
        BlackAndWhite(table);
    } else if (bits == 4) {
        ColorTableOfPalette(DefaultPalette16(), table, 16);
    } else {
        TGdiObject<HPALETTE> halftone(CreateHalftonePalette(ScreenDC()));
        ColorTableOfPalette(halftone, table, 256);
    }
}

}  // namespace

void CheckBitmapSize(int64_t width, int64_t height, int bitsPerPixel) {
    if (width <= 0 || height <= 0 || width > kMaxBitmapDimension || height > kMaxBitmapDimension) Abort();
    // Rows are rounded up to 32 bits: 10 pixels of 24 bits are 240 bits, which become 8 words or
    // 32 bytes. The 64-bit arithmetic keeps the product below from overflowing.
    const int64_t rowBytes = ((width * bitsPerPixel + 31) / 32) * 4;
    // The limit itself is allowed: 8192 by 8192 at 32 bits is exactly 0x10000000 bytes and passes.
    if (rowBytes * height > kMaxBitmapBytes) Abort();
}

void ApplyDefaultMasks(int bitsPerPixel, DWORD masks[3]) {
    // One non-zero mask is enough to keep the whole set as given. Otherwise 16 bits gets 5-6-5 and
    // 32 bits gets 8-8-8, while other depths keep their zeros.
    if (masks[0] || masks[1] || masks[2]) return;
    if (bitsPerPixel == 16) {
        masks[0] = 0xF800;
        masks[1] = 0x07E0;
        masks[2] = 0x001F;
    } else if (bitsPerPixel == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0xFF00;
        masks[2] = 0xFF;
    }
}

// Sections are always made bottom-up: GetObject does not report a top-down section as such, so a
// record could not tell the row order of one.
HBITMAP CopyBitmapImage(HBITMAP source, HPALETTE sourcePalette, HPALETTE newPalette, TCanvas* colors,
                        DIBSECTION& record) {
    // The header size in the record selects the kind of result: 40 or more asks for a DIB section,
    // 0 for a device-dependent bitmap. Width and height are then read from the matching half of
    // the record, and a negative height counts by its size alone.
    const bool wantDib = record.dsBmih.biSize >= 40;
    const int width = wantDib ? record.dsBmih.biWidth : record.dsBm.bmWidth;
    const int height = std::abs(wantDib ? record.dsBmih.biHeight : record.dsBm.bmHeight);
    // An empty size gives null and leaves the record as it was.
    if (width <= 0 || height <= 0) return nullptr;
    DIBSECTION sourceInfo = {};
    if (source) {
        TBitmapCanvas::ReleaseContextsOf(source);
        // For a device-dependent bitmap GetObject fills only the BITMAP part, so the zeroed DIB
        // fields and null bmBits tell the two kinds apart later.
        if (GetObjectA(source, sizeof sourceInfo, &sourceInfo) < static_cast<int>(sizeof(BITMAP))) Abort();
    }
    TMemoryDC dc(ScreenDC());
    if (!dc.get()) Abort();
    TGdiObject<HBITMAP> result;
    TBitmapInfo info = {};
    bool copied = false;
    if (wantDib) {
        info.header = record.dsBmih;
        info.header.biSize = sizeof(BITMAPINFOHEADER);
        info.header.biWidth = width;
        info.header.biHeight = height;
        info.header.biPlanes = 1;
        info.header.biSizeImage = 0;
        info.header.biClrImportant = 0;
        if (info.header.biBitCount == 0) info.header.biBitCount = static_cast<WORD>(DefaultDibBits());
        const int bits = info.header.biBitCount;
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) Abort();
        // Bit fields survive only at 16 and 32 bits; anything else, run-length compression
        // included, becomes plain BI_RGB, because the new section holds uncompressed pixels.
        if (info.header.biCompression != BI_BITFIELDS || (bits != 16 && bits != 32)) info.header.biCompression = BI_RGB;
        CheckBitmapSize(width, height, bits);
        if (bits <= 8) {
            // Zero means a full table, 2 to the power of the depth, which is the number of entries
            // FillColorTable prepares.
            info.header.biClrUsed = 0;
            FillColorTable(source, sourceInfo, newPalette, bits, info.colors);
        } else if (info.header.biCompression == BI_BITFIELDS) {
            std::memcpy(info.masks(), record.dsBitfields, sizeof record.dsBitfields);
            ApplyDefaultMasks(bits, info.masks());
        }
        void* pixels = nullptr;
        result.reset(CreateDIBSection(ScreenDC(), info.get(), DIB_RGB_COLORS, &pixels, nullptr, 0));
        if (!result) Abort();
        // The direct route also needs equal dimensions and a source deeper than 8 bits. A 100 by
        // 50 source going into a 120 by 50 section is drawn instead, so that the extra columns get
        // the background.
        if (source && bits > 8 && info.header.biCompression == BI_RGB && sourceInfo.dsBm.bmWidth == width &&
            sourceInfo.dsBm.bmHeight == height && sourceInfo.dsBm.bmPlanes * sourceInfo.dsBm.bmBitsPixel > 8) {
            // GDI converts the pixels straight into the section. Not into a palette format, where
            // GetDIBits would index a colour table of its own, nor into bit fields, which Wine's
            // GetDIBits does not honour: those are drawn in below.
            TBitmapInfo query = info;
            TPaletteSelection palette(dc, sourcePalette);
            if (GetDIBits(dc, source, 0, height, pixels, query.get(), DIB_RGB_COLORS) == 0) Abort();
            copied = true;
        }
    } else {
        CheckBitmapSize(width, height, 32);
        const bool mono = record.dsBm.bmPlanes == 1 && record.dsBm.bmBitsPixel == 1;
        // The screen context is used on purpose: a fresh memory context holds a monochrome bitmap,
        // and a bitmap compatible with that would be monochrome too.
        result.reset(mono ? CreateBitmap(width, height, 1, 1, nullptr)
                          : CreateCompatibleBitmap(ScreenDC(), width, height));
        if (!result) Abort();
    }
    if (!copied) {
        TSelection selection(dc, result);
        TPaletteSelection palette(dc, newPalette);
        // A monochrome DDB becomes a 1-bit DIB in the canvas's colours, as it would draw.
        const bool monoSource = source && !sourceInfo.dsBm.bmBits && sourceInfo.dsBm.bmPlanes == 1 &&
                                sourceInfo.dsBm.bmBitsPixel == 1;
        // The new bitmap is painted completely before the source is drawn, so area the source does
        // not cover shows the brush, or white when no canvas is given.
        if (colors) {
            const RECT all = {0, 0, width, height};
            FillRect(dc, &all, colors->Brush().RequireHandle());
            const COLORREF text = ResolveColor(colors->Font().GetColor());
            const COLORREF back = ResolveColor(colors->Brush().GetColor());
            SetTextColor(dc, text);
            SetBkColor(dc, back);
            // Drawing a monochrome bitmap turns 0 bits into the text colour and 1 bits into the
            // background colour. With those two as entries 0 and 1, each bit keeps its value even
            // for, say, red on yellow.
            if (wantDib && info.header.biBitCount == 1 && !newPalette && monoSource) {
                const RGBQUAD table[2] = {{GetBValue(text), GetGValue(text), GetRValue(text), 0},
                                          {GetBValue(back), GetGValue(back), GetRValue(back), 0}};
                SetDIBColorTable(dc, 0, 2, table);
            }
        } else {
            PatBlt(dc, 0, 0, width, height, WHITENESS);
        }
        if (source) {
            TMemoryDC sourceDC(ScreenDC());
            TSelection sourceSelection(sourceDC, source);
            TPaletteSelection sourcePaletteSelection(sourceDC, sourcePalette);
            if (colors) {
                SetTextColor(sourceDC, ResolveColor(colors->Font().GetColor()));
                SetBkColor(sourceDC, ResolveColor(colors->Brush().GetColor()));
            }
            // Both origins are the top left corner, so a larger source is cropped at the right and
            // bottom.
            BitBlt(dc, 0, 0, width, height, sourceDC, 0, 0, SRCCOPY);
        }
    }
    // For a device-dependent result only the BITMAP part is filled, so biSize stays 0 and the
    // record, passed in again, asks for the same kind.
    DIBSECTION refilled = {};
    GetObjectA(result, sizeof refilled, &refilled);
    if (wantDib) {
        // GetObject reports a 16-bit BI_RGB section as bit fields; keep the format that was asked for.
        refilled.dsBmih.biCompression = info.header.biCompression;
        if (info.header.biCompression == BI_BITFIELDS)
            std::memcpy(refilled.dsBitfields, info.masks(), sizeof refilled.dsBitfields);
        else
            std::memset(refilled.dsBitfields, 0, sizeof refilled.dsBitfields);
    }
    // The record changes only once the bitmap exists, so an abort above leaves the caller's
    // request intact. The caller owns the returned handle.
    record = refilled;
    return result.release();
}

HPALETTE MakePaletteOfColorTable(const RGBQUAD* table, int count) {
    count = std::clamp(count, 0, 256);
    if (count == 0) return nullptr;
    TLogPalette block;
    LOGPALETTE* lp = block.get();
    lp->palNumEntries = static_cast<WORD>(count);
    // With exactly 16 colours and a screen palette of at least 16 entries, the default palette's
    // colours are used and the table's are ignored.
    if (count == 16 && DefaultPalette16() && GetDeviceCaps(ScreenDC(), SIZEPALETTE) >= 16) {
        GetPaletteEntries(DefaultPalette16(), 0, 16, lp->palPalEntry);
    } else {
        for (int i = 0; i < count; ++i) {
            // The two structures order their channels differently: RGBQUAD starts with blue,
            // PALETTEENTRY with red.
            lp->palPalEntry[i] = {table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
        }
    }
    return CreatePalette(lp);
}

int ColorTableOfPalette(HPALETTE palette, RGBQUAD* table, int maxCount) {
    if (!palette) return 0;
    PALETTEENTRY entries[256];
    const UINT wanted = static_cast<UINT>(std::clamp(maxCount, 0, 256));
    // GetPaletteEntries may return fewer than wanted; entries of the table past the returned count
    // are left untouched.
    const int count = static_cast<int>(GetPaletteEntries(palette, 0, wanted, entries));
    for (int i = 0; i < count; ++i) table[i] = {entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
    return count;
}

HPALETTE CopyPaletteHandle(HPALETTE palette) {
    // The default 16-colour palette comes back as the same handle, not a copy, so a caller must
    // not delete a result without checking for it.
    if (!palette || palette == DefaultPalette16()) return palette;
    TLogPalette block;
    LOGPALETTE* lp = block.get();
    lp->palNumEntries = static_cast<WORD>(GetPaletteEntries(palette, 0, 256, lp->palPalEntry));
    if (lp->palNumEntries == 0) return nullptr;
    return CreatePalette(lp);
}

int SectionColorTable(HBITMAP section, RGBQUAD* table) {
    // GetDIBColorTable reads from the section selected into a context, and the selection below
    // works only once no canvas holds it. The table needs room for as many entries as the section
    // has, up to 256.
    TBitmapCanvas::ReleaseContextsOf(section);
    TMemoryDC dc(ScreenDC());
    TSelection selection(dc, section);
    return static_cast<int>(GetDIBColorTable(dc, 0, 256, table));
}

// Colour to monochrome: pixels equal to the source context's background colour become 1. A DIB
// section is first copied to a device-dependent bitmap, for which GDI applies that rule.
HBITMAP BuildMonoMask(HBITMAP handle, HPALETTE palette, uint32_t color) {
    DIBSECTION info = {};
    if (GetObjectA(handle, sizeof info, &info) < static_cast<int>(sizeof(BITMAP))) Abort();
    const int width = info.dsBm.bmWidth;
    const int height = info.dsBm.bmHeight;
    TGdiObject<HBITMAP> mask(CreateBitmap(width, height, 1, 1, nullptr));
    if (!mask) Abort();
    TMemoryDC maskDC(ScreenDC());
    TSelection maskSelection(maskDC, mask);
    if (color == static_cast<uint32_t>(kNoTransparentColor)) {
        // A new bitmap's bits are undefined, so the mask is cleared explicitly; all zeros means
        // that no pixel is transparent.
        PatBlt(maskDC, 0, 0, width, height, BLACKNESS);
        return mask.release();
    }
    TGdiObject<HBITMAP> deviceCopy;
    HBITMAP source = handle;
    if (info.dsBm.bmBits) {
        DIBSECTION record = {};
        // The header size stays 0, which asks CopyBitmapImage for a device-dependent copy. The
        // copied plane and bit counts make it monochrome for a 1-bit section and screen format
        // otherwise.
        record.dsBm = info.dsBm;
        deviceCopy.reset(CopyBitmapImage(handle, palette, palette, nullptr, record));
        source = deviceCopy;
    }
    TBitmapCanvas::ReleaseContextsOf(source);
    TMemoryDC sourceDC(ScreenDC());
    TSelection sourceSelection(sourceDC, source);
    // The colour may be palette-relative, so the palette has to be in the context before
    // SetBkColor resolves it.
    TPaletteSelection sourcePalette(sourceDC, palette);
    TPaletteSelection maskPalette(maskDC, palette);
    const bool mono = info.dsBm.bmPlanes == 1 && info.dsBm.bmBitsPixel == 1;
    if (mono) {
        // Monochrome to monochrome copies bits: white pixels are 1.
        BitBlt(maskDC, 0, 0, width, height, sourceDC, 0, 0, (color & 0xFFFFFF) == 0 ? NOTSRCCOPY : SRCCOPY);
    } else {
        SetBkColor(sourceDC, color);
        BitBlt(maskDC, 0, 0, width, height, sourceDC, 0, 0, SRCCOPY);
    }
    return mask.release();
}
