// Helpers of the graphics tests, and the graphics unit's start-up around them.
#include "GraphicsTestSupport.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/GraphicsUnit.h"

namespace {

// GoogleTest runs SetUp before the first test and TearDown after the last, so the graphics unit
// stays up throughout the run.
class TGraphicsEnvironment : public testing::Environment {
public:
    void SetUp() override { InitGraphics(); }
    void TearDown() override { DoneGraphics(); }
};

// Initialising this variable registers the environment before main starts. GoogleTest owns the
// object, so it must not be deleted here.
const testing::Environment* const gGraphicsEnvironment = testing::AddGlobalTestEnvironment(new TGraphicsEnvironment);

}  // namespace

// Returns the writer itself, so that calls can be chained in file order.
TByteWriter& TByteWriter::U8(uint8_t v) {
    bytes.push_back(v);
    return *this;
}

// Low byte first, as BMP files need: 0x1234 becomes 34 12.
TByteWriter& TByteWriter::U16(uint16_t v) {
    return U8(static_cast<uint8_t>(v)).U8(static_cast<uint8_t>(v >> 8));
}

TByteWriter& TByteWriter::U32(uint32_t v) {
    return U16(static_cast<uint16_t>(v)).U16(static_cast<uint16_t>(v >> 16));
}

TByteWriter& TByteWriter::Bytes(const TBytes& b) {
    bytes.insert(bytes.end(), b.begin(), b.end());
    return *this;
}

TByteWriter& TByteWriter::Zeros(size_t n) {
    bytes.insert(bytes.end(), n, 0);
    return *this;
}

// Rewinds after writing, so a reader starts at the first byte. An empty vector is skipped, as its
// data pointer may be null.
TBytesStream::TBytesStream(const TBytes& b) {
    if (!b.empty()) WriteBuffer(b.data(), static_cast<int32_t>(b.size()));
    MoveTo(0);
}

// Copies the whole content whatever the current position, and the copy outlives the stream.
TBytes StreamBytes(TMemoryStream& stream) {
    auto* p = static_cast<const uint8_t*>(stream.Memory());
    return TBytes(p, p + stream.Size());
}

// The headers, masks, colours and gap are built first, because the file header in front of them
// needs their total length. Sizes, counts and offsets can be set apart from the real data, which
// lets a test describe an inconsistent file.
TBytes MakeBmp(const TBmpSpec& s) {
    TByteWriter info;
    // The 12-byte header has 16-bit dimensions, 3-byte colours and no colour count.
    const bool core = s.headerSize == 12;
    if (core) {
        info.U32(12).U16(static_cast<uint16_t>(s.width)).U16(static_cast<uint16_t>(s.height)).U16(1).U16(s.bits);
        for (uint32_t c : s.colors) info.U8(c & 0xFF).U8((c >> 8) & 0xFF).U8((c >> 16) & 0xFF);
    } else {
        // A count of 0 stands for the full 2^bits entries: 16 colours at 4 bits are written as 0,
        // 10 colours as 10. A non-negative clrUsed overrides this.
        const bool fullTable = s.bits <= 8 && s.colors.size() == (1u << s.bits);
        const uint32_t clrUsed = s.clrUsed >= 0 ? static_cast<uint32_t>(s.clrUsed)
                                 : fullTable    ? 0
                                                : static_cast<uint32_t>(s.colors.size());
        info.U32(s.headerSize).I32(s.width).I32(s.height).U16(1).U16(s.bits).U32(s.compression)
            .U32(static_cast<uint32_t>(s.pixels.size())).I32(2835).I32(2835).U32(clrUsed).U32(0);
        // Headers from 52 bytes up hold three masks right after the first 40 bytes; a missing mask
        // is written as 0.
        if (s.headerSize >= 52 && s.headerSize != 64) {  // the OS/2 header of 64 bytes holds no masks
            for (size_t i = 0; i < 3; ++i) info.U32(i < s.masks.size() ? s.masks[i] : 0);
            info.Zeros(s.headerSize - 52);
        } else {
            // Here the masks follow the header instead, so they come after its padding. The header
            // size must be at least 40.
            info.Zeros(s.headerSize - 40);
            for (uint32_t m : s.masks) info.U32(m);
        }
        for (uint32_t c : s.colors) info.U8(c & 0xFF).U8((c >> 8) & 0xFF).U8((c >> 16) & 0xFF).U8(0);
    }
    info.Bytes(s.gap);
    TByteWriter file;
    // A given offset changes only the number in the header; the pixels still follow the gap
    // directly.
    const uint32_t offset = s.pixelOffset >= 0 ? static_cast<uint32_t>(s.pixelOffset)
                                               : static_cast<uint32_t>(14 + info.bytes.size());
    file.U8('B').U8('M').U32(static_cast<uint32_t>(14 + info.bytes.size() + s.pixels.size())).U32(0).U32(offset);
    file.Bytes(info.bytes).Bytes(s.pixels);
    return file.bytes;
}

TBytes PackRows(int width, int bits, const std::vector<std::vector<uint32_t>>& topFirst) {
    const int stride = TBitmap::RowBytes(width, bits);
    TBytes out;
    // Walks the rows backwards, because BMP stores the bottom row first.
    for (auto it = topFirst.rbegin(); it != topFirst.rend(); ++it) {
        TBytes row(static_cast<size_t>(stride), 0);
        for (int x = 0; x < width; ++x) {
            const uint32_t v = (*it)[static_cast<size_t>(x)];
            switch (bits) {
                // The leftmost pixel takes the highest bit: x = 10 goes to byte 1, shifted by 5.
                case 1: row[x / 8] |= static_cast<uint8_t>((v & 1) << (7 - x % 8)); break;
                case 4: row[x / 2] |= static_cast<uint8_t>((v & 15) << (x % 2 ? 0 : 4)); break;
                case 8: row[x] = static_cast<uint8_t>(v); break;
                case 16: std::memcpy(&row[2 * x], &v, 2); break;
                // Copies the low three bytes, which on little-endian Windows stores 0xRRGGBB as
                // blue, green, red.
                case 24: std::memcpy(&row[3 * x], &v, 3); break;
                case 32: std::memcpy(&row[4 * x], &v, 4); break;
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

uint32_t PixelOf(TBitmap& bitmap, int x, int y) {
    return bitmap.GetCanvas()->PickPixel(x, y);
}

void MakeFilled(TBitmap& bitmap, int w, int h, uint32_t color) {
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(w, h);
    bitmap.GetCanvas()->Brush().SetColor(static_cast<TColorValue>(color));
    bitmap.GetCanvas()->FillRect(TRect{0, 0, w, h});
}

namespace {

// The section's pixels are 0x00RRGGBB; COLORREF is 0x00BBGGRR.
uint32_t SwapRedBlue(uint32_t c) {
    // Works in both directions, since swapping twice restores the colour: 0xFF8040 becomes
    // 0x4080FF. The top byte is dropped.
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

}  // namespace

TDibSurface::TDibSurface(int width, int height, uint32_t fill) : width_(width), height_(height) {
    BITMAPINFO info = {};
    // The negative height puts the top row first, and 32-bit rows need no padding, so pixel (x, y)
    // is at y * width + x.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<uint32_t*>(bits);
    dc_ = CreateCompatibleDC(nullptr);
    old_ = SelectObject(dc_, bitmap_);
    Fill(fill);
}

TDibSurface::~TDibSurface() {
    // A bitmap cannot be deleted while selected into a context, so the old one goes back first.
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
}

void TDibSurface::Fill(uint32_t color) {
    // GDI may queue drawing calls; flushing keeps an earlier one from landing on top of these
    // direct writes.
    GdiFlush();
    for (int i = 0; i < width_ * height_; ++i) bits_[i] = SwapRedBlue(color);
}

uint32_t TDibSurface::At(int x, int y) const {
    GdiFlush();
    // The top byte is masked off because GDI drawing does not keep it at a fixed value.
    return SwapRedBlue(bits_[y * width_ + x] & 0xFFFFFF);
}

int TDibSurface::Count(uint32_t color) const {
    int n = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) n += At(x, y) == color;
    return n;
}

// Both surfaces must have the same size, as only this one's dimensions are used. One flush serves
// both, since it covers the calling thread's queued drawing.
bool TDibSurface::SameAs(const TDibSurface& other) const {
    GdiFlush();
    for (int i = 0; i < width_ * height_; ++i)
        if ((bits_[i] & 0xFFFFFF) != (other.bits_[i] & 0xFFFFFF)) return false;
    return true;
}
