// The off-screen service bitmap: a 32-bit top-down DIB section with its own memory device context, into which
// the document window and the program's own controls paint before copying to the screen. Its device context
// is also the measuring context of the whole program. Fills, frames, pixels and dotted lines write the
// pixels directly (after GdiFlush, so that GDI's own pending drawing lands first).
#pragma once
#include <cstdint>

#include "foundation/runtime/Invariants.h"
#include "graphics/GdiHandles.h"
#include "graphics/GraphicsTypes.h"

// The thickness in pixels of dotted lines: 1 at load, set once at start-up from the screen's resolution.
int PatternLineThickness();
void SetPatternLineThickness(int pixels);  // values below 1 count as 1
// pixelsPerInch / 96 rounded to the nearest integer, halves to even; at least 1.
int PatternLineThicknessForDpi(int pixelsPerInch);

// Dotted-line patterns by number: 0 every 2nd pixel, 1 every 3rd, 2 every 5th, 3 two of 8 (0 and 3),
// 4 four of 8 (0, 1, 3, 4). Other numbers draw nothing.
constexpr int kPatternCount = 5;

class TServiceBitmap {
public:
    // The device context (background mode transparent, halftone stretching); the size is the screen's
    // width and height plus 32 each. No DIB yet.
    TServiceBitmap();
    // The same with a size of its own (a second pane's bitmap, tests).
    TServiceBitmap(int32_t width, int32_t height);
    ~TServiceBitmap();
    TServiceBitmap(const TServiceBitmap&) = delete;
    TServiceBitmap& operator=(const TServiceBitmap&) = delete;

    // Makes the DIB section and selects it into the device context; the clip rectangle becomes the whole
    // bitmap. Without a DIB (before, or when the system refuses one) every drawing operation does nothing.
    void CreateDib();

    HDC DC() const { return dc_; }
    HBITMAP Bitmap() const { return dib_; }
    // Row 0 at the top; a pixel is 0x00RRGGBB (the reverse byte order of a COLORREF).
    uint32_t* Bits() const { return bits_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // The pixel at x, y; 0 outside the bitmap or without a DIB (tests, direct readers).
    uint32_t PixelAt(int32_t x, int32_t y) const;

    // The drawing limit of fills and dotted lines, always inside the bitmap.
    const TRect& ClipRect() const { return clip_; }
    void SetClipRect(const TRect& rect);  // intersected with the bitmap
    void ResetClip();
    // Intersects rect with the clip rectangle; true when something is left.
    bool ClipToBitmap(TRect& rect) const;

    // The phase of dotted lines (the painter sets the scroll position, so that dots do not crawl).
    void SetPatternOrigin(int32_t x, int32_t y);
    int32_t PatternOriginX() const { return originX_; }
    int32_t PatternOriginY() const { return originY_; }

    // Colours are COLORREF values (a system colour is resolved first); rectangles exclude right and bottom.
    // Fills are clipped; an empty area draws nothing.
    void FillArea(int32_t left, int32_t top, int32_t right, int32_t bottom, TColorValue color);
    void FillBox(int32_t left, int32_t top, int32_t width, int32_t height, TColorValue color);
    void FillRect(const TRect& rect, TColorValue color);
    // One-pixel frames: the top row, the left and right columns and the bottom row of the area.
    void FrameArea(int32_t left, int32_t top, int32_t right, int32_t bottom, TColorValue color);
    void FrameBox(int32_t left, int32_t top, int32_t width, int32_t height, TColorValue color);
    void FrameRect(const TRect& rect, TColorValue color);
    // Ignored outside the bitmap; the clip rectangle is not consulted.
    void PutPixel(int32_t x, int32_t y, TColorValue color);
    // Dotted lines from x1 to x2 (y1 to y2) inclusive, PatternLineThickness() pixels thick (rows y onwards,
    // columns x onwards), clipped, in phase with the pattern origin.
    void DrawPatternLineH(int32_t x1, int32_t x2, int32_t y, TColorValue color, int pattern);
    void DrawPatternLineV(int32_t x, int32_t y1, int32_t y2, TColorValue color, int pattern);

    const char* BrokenInvariant() const;  // Invariants.h

private:
    friend struct TInvariantProbe<TServiceBitmap>;

    HDC dc_ = nullptr;
    HBITMAP initialBitmap_ = nullptr;  // what the device context held when made; selected back before the end
    HBITMAP dib_ = nullptr;
    uint32_t* bits_ = nullptr;  // invariant: null <=> dib_ null; width_ * height_ pixels otherwise
    int32_t width_ = 0;         // invariant: >= 1, and so is height_
    int32_t height_ = 0;
    TRect clip_;  // invariant: inside (0, 0, width_, height_)
    int32_t originX_ = 0;
    int32_t originY_ = 0;
};

// The process-wide service bitmap (made with its DIB on first use) and its device context, the measuring
// context of the program.
TServiceBitmap& ServiceBitmap();
HDC MeasuringDC();
// Frees the process-wide bitmap (shut-down, tests); the next use makes a new one.
void DestroyServiceBitmap();
