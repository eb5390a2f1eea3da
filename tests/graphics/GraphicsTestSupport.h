// Helpers of the graphics tests: byte builders for BMP and metafile data, memory streams, pixels.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/streams/Stream.h"
#include "graphics/GdiHandles.h"

class TBitmap;

using TBytes = std::vector<uint8_t>;

// Little-endian writer for building files in memory.
class TByteWriter {
public:
    TByteWriter& U8(uint8_t v);
    TByteWriter& U16(uint16_t v);
    TByteWriter& U32(uint32_t v);
    TByteWriter& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    TByteWriter& Bytes(const TBytes& b);
    TByteWriter& Zeros(size_t n);
    TBytes bytes;
};

// A read-only memory stream over a copy of the bytes.
class TBytesStream : public TMemoryStream {
public:
    explicit TBytesStream(const TBytes& b);
};

TBytes StreamBytes(TMemoryStream& stream);

// A BMP with a 40-byte header: width × height, the given depth, colour table and rows (bottom row
// first, each padded to 4 bytes by the caller or not: rows are copied as given).
struct TBmpSpec {
    int32_t width = 1;
    int32_t height = 1;
    uint16_t bits = 24;
    uint32_t compression = 0;
    uint32_t headerSize = 40;
    std::vector<uint32_t> colors;  // 0x00RRGGBB
    std::vector<uint32_t> masks;   // inside a header of 52 bytes or more but 64, else after it
    TBytes pixels;
    int32_t clrUsed = -1;          // -1: colors.size() when not a full table
    int32_t pixelOffset = -1;      // -1: right after the table
    TBytes gap;                    // bytes between the table and the pixels
};
TBytes MakeBmp(const TBmpSpec& spec);
// Rows of a bitmap from per-pixel values, padded to 32 bits; rows given top first.
TBytes PackRows(int width, int bits, const std::vector<std::vector<uint32_t>>& topFirst);

// The colour of a pixel of a bitmap (through its canvas), as COLORREF.
uint32_t PixelOf(TBitmap& bitmap, int x, int y);
// A 24-bit bitmap of w × h filled with one COLORREF colour.
void MakeFilled(TBitmap& bitmap, int w, int h, uint32_t color);

// A 32-bit top-down DIB section selected into a memory context, filled with one colour at first.
// Colours are COLORREF.
class TDibSurface {
public:
    TDibSurface(int width, int height, uint32_t fill = 0xFFFFFF);
    ~TDibSurface();
    TDibSurface(const TDibSurface&) = delete;
    TDibSurface& operator=(const TDibSurface&) = delete;
    void Fill(uint32_t color);
    uint32_t At(int x, int y) const;
    // The pixels of the colour.
    int Count(uint32_t color) const;
    bool AllWhite() const { return Count(0xFFFFFF) == width_ * height_; }
    bool SameAs(const TDibSurface& other) const;
    HDC dc() const { return dc_; }

private:
    int width_;
    int height_;
    HBITMAP bitmap_ = nullptr;
    uint32_t* bits_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};
