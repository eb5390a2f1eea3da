// Filling bitmaps with decoded pixels: palettes from colour lists, and a fresh bitmap of a given
// format, palette and size with its rows ready to be written.
#pragma once
#include <cstdint>

#include "graphics/GdiHandles.h"

class TBitmap;
class TList;

// One palette colour, in the layout of the system's PALETTEENTRY.
struct TPaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t flags = 0;
};
static_assert(sizeof(TPaletteEntry) == 4, "handed to the system as PALETTEENTRY");

// A logical palette (version 0x300) of count entries (1-256); nil for no entries.
HPALETTE CreatePaletteOf(const TPaletteEntry* entries, int count);
// Up to maxCount entries of the palette; the count (0 for nil).
int PaletteColors(HPALETTE palette, TPaletteEntry* entries, int maxCount);

// Raises EAbort unless a bitmap of that size and bits per pixel is allowed (kMaxBitmapDimension,
// kMaxBitmapBytes): the check to make before sizing anything by untrusted dimensions.
void CheckPictureSize(int64_t width, int64_t height, int bitsPerPixel);

// Makes the bitmap a new DIB section of the pixel format (pf1bit, pf4bit, pf8bit or pf24bit), the
// palette (taken over, may be nil; its colours become the colour table) and the size, and puts its
// row addresses into rows, top row first. The rows hold zeros; the caller writes them, then calls
// Changed. A size beyond the bitmap limits raises EAbort before anything is made.
void PrepareBitmap(TBitmap& bitmap, int pixelFormat, HPALETTE palette, int width, int height, TList& rows);

// The rows of a bitmap as 24-bit pixels (blue, green, red), converting it first when needed.
void Prepare24BitRows(TBitmap& bitmap, TList& rows);
