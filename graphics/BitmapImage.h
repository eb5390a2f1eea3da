// TBitmapImage: the bitmap record that copies of a TBitmap share, and the copying, palette and size
// routines of the bitmap files. Internal to the graphics .cpp files (it includes <windows.h>).
#pragma once
#include <windows.h>

#include <cstdint>

#include "graphics/SharedImage.h"

class TCanvas;

class TBitmapImage : public TSharedImage {
public:
    // Also deletes the DIB section.
    ~TBitmapImage() override;
    // Deletes the handle (unless it is the section), the mask and the palette (unless it is the
    // shared 16-colour one), each after the bitmap canvases holding them let go.
    void DropHandles() override;

    // True when the current handle is the DIB section (or, empty, when a DIB is the wanted kind).
    bool IsDib() const { return handle ? handle == sectionHandle : sectionInfo.dsBmih.biSize != 0; }

    HBITMAP handle = nullptr;         // the current bitmap: a DDB or the section
    HBITMAP maskBitmap = nullptr;     // monochrome, 1 = transparent
    uint32_t maskColor = 0;           // the colour maskBitmap was made for
    HPALETTE palette = nullptr;
    HBITMAP sectionHandle = nullptr;  // the DIB section, when there is one
    // The section's record; for a DDB-only image the DDB's BITMAP with a zero header. For an empty
    // image the wanted kind (header size 0 DDB, 40 DIB), size and format.
    DIBSECTION sectionInfo = {};
    bool fromCoreHeader = false;   // read from a BMP with the 12-byte header
    bool halftonePalette = false;  // the palette is a halftone one made for a screen of fewer colours
};

// A BITMAPINFO with room for a full colour table (or the three bit masks).
struct TBitmapInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
    BITMAPINFO* get() { return reinterpret_cast<BITMAPINFO*>(this); }
    DWORD* masks() { return reinterpret_cast<DWORD*>(colors); }
};

// Makes every new bitmap: an image of the record's size and kind (header size 40: a DIB section of
// its bits per pixel and compression; 0: a DDB, monochrome when planes and bits are both 1),
// filled with the canvas brush (white without a canvas), with the source drawn in at the top left.
// The colour table of a section: the new palette's entries, else the source section's own table,
// else black and white, the 16 colours or the halftone palette. Returns nil for an empty size;
// refills the record from the new bitmap. Raises EAbort when GDI fails or the size is absurd.
HBITMAP CopyBitmapImage(HBITMAP source, HPALETTE sourcePalette, HPALETTE newPalette, TCanvas* colors,
                        DIBSECTION& record);
// A logical palette of a colour table (a table of 16 is the shared palette's on a palette screen).
HPALETTE MakePaletteOfColorTable(const RGBQUAD* table, int count);
// Up to maxCount entries of the palette as a colour table; the count.
int ColorTableOfPalette(HPALETTE palette, RGBQUAD* table, int maxCount);
// A copy of a palette; the shared 16-colour palette and nil are returned as they are.
HPALETTE CopyPaletteHandle(HPALETTE palette);
// The colour table of a DIB section (its canvases let go first); the count.
int SectionColorTable(HBITMAP section, RGBQUAD* table);
// Raises EAbort for a size a bitmap must not have.
void CheckBitmapSize(int64_t width, int64_t height, int bitsPerPixel);
// The default 5-6-5 (16 bits) or 8-8-8 (32 bits) masks when the record has none.
void ApplyDefaultMasks(int bitsPerPixel, DWORD masks[3]);
// A monochrome bitmap of the handle's size: 1 where the pixel has the colour (nothing for kNoTransparentColor).
HBITMAP BuildMonoMask(HBITMAP handle, HPALETTE palette, uint32_t color);
