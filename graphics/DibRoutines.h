// Device-independent copies of bitmap handles, for the GIF codec and the printing of pages, and plain 32-bit
// sections for pixel work.
#pragma once
#include <cstdint>

#include "graphics/GdiHandles.h"

struct tagBITMAPINFOHEADER;
struct tagBITMAPINFO;

// The 40-byte header describing a handle: a DIB section's own, or the width and height of a DDB.
// colorMode: 0 keeps the bitmap's bits per pixel (planes × bits of a DDB); 2, 16 and 256 ask for
// 1, 4 and 8 bits. The image size is computed when 0. A handle GetObject cannot read raises EAbort.
void ReadDIBHeader(HBITMAP bitmap, tagBITMAPINFOHEADER& header, int colorMode = 0);
// The bytes of the information block (header, colour table or bit masks) and of the pixels.
void MeasureDIB(HBITMAP bitmap, int& infoSize, int& imageSize);
// The header (with its colour table or masks) into info (infoSize bytes, see MeasureDIB) and every
// row into bits (imageSize bytes), through a memory context with the palette realised.
bool ExtractDIB(HBITMAP bitmap, HPALETTE palette, tagBITMAPINFO* info, void* bits);
// A 32-bit top-down DIB section of the size, its pixels (0x00RRGGBB, top row first) in *bits; nil when the
// system refuses it.
HBITMAP NewPixelSection(int width, int height, uint32_t** bits);
