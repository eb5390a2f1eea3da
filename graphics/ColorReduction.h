// Colour reduction of bitmaps: counting colours, re-encoding bitmaps of few colours as palette
// bitmaps, palette bitmaps of 2 to 256 colours, and whole-bitmap turns, lightening and swaps.
//
// Colour values here are 24-bit integers made from a 24-bit pixel's bytes: blue + 256 × green +
// 65,536 × red (white is 0xFFFFFF). Progress: the long conversions take an optional callback that
// is called once per row and pass with the steps done so far and the total; the status bar is
// wired to it by its caller.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "graphics/GraphicsTypes.h"

class TBitmap;
class TList;

using TProgressCallback = std::function<void(int done, int total)>;

// Set by the e-book export around its calls: 3 to 16 colours are padded to 17, which makes such
// bitmaps 8-bit rather than 4-bit.
extern bool gReducePadToSeventeen;
// LightenColor's factor in tenths (7 unless a caller changes it).
extern int gLightenFactor;

// Adds the distinct colour values of the bitmap (converted to 24 bits per pixel first) to the list,
// rows from the bottom up and right to left, stopping after the first row that leaves more than 256
// colours in the list. A transparent bitmap adds white when it is missing.
void CollectBitmapColors(TBitmap& bitmap, TList& colors);
// Converts the bitmap to 24 bits per pixel and, with at most 256 colours, re-encodes it as a 1-, 4-
// or 8-bit bitmap whose palette is its colours in ascending order.
void ReduceBitmapColors(TBitmap& bitmap);
// A new 8-bit bitmap with a palette of 2^(n + 1) entries (n 0 to 7) approximating the bitmap, which
// is converted to 24 bits per pixel first: exact colour counts up to 16 colours, else the octree.
std::unique_ptr<TBitmap> CreatePaletteBitmap(TBitmap& bitmap, int n, const TProgressCallback& progress = {});
// Turns an 8- or 24-bit bitmap (any other is made 24-bit first) by 90 degrees counter-clockwise in
// place: pixel (x, y) goes to column y, row width - 1 - x.
void RotateBitmap90(TBitmap& bitmap);
// Every channel c becomes c + gLightenFactor × (255 - c) div 10 (a system colour is resolved first).
TColorValue LightenColor(TColorValue color);
// The same over every pixel with the given factor (gLightenFactor is left alone); the bitmap becomes 24-bit.
void LightenBitmap(TBitmap& bitmap, int factor);
// Exchanges the lowest and the third byte.
TColorValue SwapRedBlue(TColorValue color);
