// TBitmap: reading and writing BMP files and packed DIBs.
//
// Every size, offset and count in the data is untrusted. The reader checks the header before it
// allocates anything: a header of the core size or of 40 bytes and more that fits the data, one
// plane, a known depth and compression, a size within kMaxBitmapDimension and kMaxBitmapBytes, and
// no more pixel memory than a fixed multiple of the bytes actually present. A header of a size not
// known by name (the OS/2 2.x one of 64 bytes, say) is read by its size: the fields of the 40-byte
// header from its front. Up to 8 bits per pixel, colour tables larger than 256 entries, or running
// past the data, are refused; above 8 bits the table only suggests a palette, and one of any size is
// skipped, bounded by the pixel offset and the data. The pixel offset of the file header is honoured
// when it lies between the colour table and the end. RLE data is decoded here, clipped to the bitmap, rather than by GDI. Uncompressed data
// that ends early leaves the missing pixels black. Any refusal is the silent abort, and the bitmap
// keeps the image it had.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/streams/ByteReader.h"
#include "foundation/runtime/Errors.h"
#include "foundation/streams/Stream.h"
#include "graphics/Bitmap.h"
#include "graphics/BitmapCanvas.h"
#include "graphics/BitmapImage.h"
#include "graphics/GdiScope.h"
#include "graphics/GraphicsUnit.h"

namespace {

constexpr uint16_t kBmpSignature = 0x4D42;  // "BM"
constexpr int kFileHeaderBytes = 14;
constexpr int kCoreHeaderBytes = 12;
// A file may make us allocate this much whatever its size, and beyond it at most kExpansion times
// the bytes it holds (RLE compresses at most about 127 times).
constexpr int64_t kFreeAllocation = 4 << 20;
constexpr int64_t kExpansion = 256;

constexpr uint32_t kInfoHeaderBytes = 40;
constexpr uint32_t kOs2HeaderBytes = 64;   // its bytes 40 to 63 hold no bit masks
constexpr uint32_t kLargestKnownHeader = 124;
constexpr uint32_t kOs2Huffman = 3;         // BI_BITFIELDS elsewhere

// RLE8 and RLE4 into a bottom-up section: runs, end of line, end of bitmap, delta and absolute
// runs; every pixel outside the bitmap is dropped and the input is never read past its end.
void DecodeRle(const uint8_t* data, size_t size, uint8_t* bits, int width, int height, bool rle8) {
    const int64_t stride = TBitmap::RowBytes(width, rle8 ? 8 : 4);
    int x = 0;
    int y = 0;
    auto put = [&](int value) {
        if (x < width && y < height) {
            uint8_t* row = bits + y * stride;
            if (rle8) {
                row[x] = static_cast<uint8_t>(value);
            } else {
                uint8_t& b = row[x / 2];
                b = (x & 1) ? static_cast<uint8_t>((b & 0xF0) | (value & 0x0F))
                            : static_cast<uint8_t>((b & 0x0F) | (value << 4));
            }
        }
        if (x <= width) ++x;
    };
    size_t i = 0;
    while (size - i >= 2 && y < height) {
        const int count = data[i];
        const int value = data[i + 1];
        i += 2;
        if (count > 0) {
            for (int k = 0; k < count && x <= width; ++k) put(rle8 ? value : ((k & 1) ? value & 0x0F : value >> 4));
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            if (size - i < 2) return;
            x = std::min(x + data[i], width + 1);
            y = std::min(y + data[i + 1], height);
            i += 2;
        } else {
            const size_t bytes = rle8 ? static_cast<size_t>(value) : static_cast<size_t>(value + 1) / 2;
            const size_t present = std::min(bytes, size - i);
            for (int k = 0; k < value; ++k) {
                const size_t at = rle8 ? static_cast<size_t>(k) : static_cast<size_t>(k / 2);
                if (at >= present) break;
                const int b = data[i + at];
                put(rle8 ? b : ((k & 1) ? b & 0x0F : b >> 4));
            }
            i += std::min((bytes + 1) & ~size_t(1), size - i);
        }
    }
}

}  // namespace

void TBitmap::LoadFromStream(TStream& stream) {
    ReleaseContext();
    const int64_t size = stream.TotalSize() - stream.CurrentPosition();
    if (size <= 0) {
        NewEmptyImage();
        paletteModified_ = false;
        Changed();
        return;
    }
    if (size < kFileHeaderBytes) Abort();
    uint8_t header[kFileHeaderBytes];
    stream.ReadBuffer(header, kFileHeaderBytes);
    TByteReader head(header, sizeof header);
    const uint16_t signature = head.U16At(0);
    const uint32_t pixelOffset = head.U32At(10);
    if (signature != kBmpSignature) Abort();
    ReadPackedDib(stream, size - kFileHeaderBytes, static_cast<int64_t>(pixelOffset) - kFileHeaderBytes);
}

void TBitmap::LoadBitmapResource(const char* name) {
    TResourceStream resource(name, MAKEINTRESOURCEA(2));  // RT_BITMAP: a packed DIB
    if (resource.Size() <= 0) Abort();
    LoadFromPackedDib(resource, resource.Size());
}

void TBitmap::LoadFromPackedDib(TStream& stream, int64_t size) {
    ReleaseContext();
    ReadPackedDib(stream, size, -1);
}

// pixelOffset: where the file header says the pixels begin, relative to the packed DIB; -1 for none.
void TBitmap::ReadPackedDib(TStream& stream, int64_t size, int64_t pixelOffset) {
    const int64_t start = stream.CurrentPosition();
    if (size < kCoreHeaderBytes) Abort();
    size = std::min(size, stream.TotalSize() - start);

    // Header.
    uint32_t headerSize;
    stream.ReadBuffer(&headerSize, 4);
    BITMAPINFOHEADER h = {};
    DWORD masks[3] = {};
    bool core = false;
    if (headerSize == kCoreHeaderBytes) {
        uint16_t fields[4];
        stream.ReadBuffer(fields, sizeof fields);
        h.biWidth = fields[0];
        h.biHeight = fields[1];
        h.biPlanes = fields[2];
        h.biBitCount = fields[3];
        h.biCompression = BI_RGB;
        core = true;
    } else if (headerSize >= kInfoHeaderBytes && headerSize <= size) {
        uint8_t raw[kLargestKnownHeader] = {};
        const uint32_t known = std::min(headerSize, kLargestKnownHeader);
        std::memcpy(raw, &headerSize, 4);
        stream.ReadBuffer(raw + 4, static_cast<int32_t>(known - 4));
        if (headerSize > known) stream.Seek(headerSize - known, TStream::soCurrent);
        std::memcpy(&h, raw, sizeof h);
        if (headerSize == kOs2HeaderBytes && h.biCompression == kOs2Huffman) Abort();
        if (headerSize >= 52 && headerSize != kOs2HeaderBytes) std::memcpy(masks, raw + 40, sizeof masks);
    } else {
        Abort();
    }
    int64_t consumed = headerSize;
    h.biSize = sizeof(BITMAPINFOHEADER);
    if (h.biPlanes != 1) Abort();
    const int bits = h.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) Abort();
    const bool rle8 = h.biCompression == BI_RLE8;
    const bool rle4 = h.biCompression == BI_RLE4;
    const bool bitfields = h.biCompression == BI_BITFIELDS;
    const bool plain = h.biCompression == BI_RGB;
    if (!(plain || (rle8 && bits == 8) || (rle4 && bits == 4) || (bitfields && (bits == 16 || bits == 32)))) Abort();
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) Abort();
    const bool topDown = h.biHeight < 0;
    if (topDown && (rle8 || rle4)) Abort();
    const int width = h.biWidth;
    const int height = std::abs(h.biHeight);
    CheckBitmapSize(width, height, bits);

    // Bit masks after a header that has no room for them.
    if (bitfields && (headerSize < 52 || headerSize == kOs2HeaderBytes)) {
        if (size - consumed < 12) Abort();
        stream.ReadBuffer(masks, sizeof masks);
        consumed += 12;
    }

    // Colour table: 3-byte entries after the core header, else 4-byte ones. Above 8 bits the pixels
    // need none: the table ends where the pixel offset says the pixels begin, and only its first 256
    // entries are kept.
    const uint32_t declared = core ? 0 : h.biClrUsed;
    const int entryBytes = core ? 3 : 4;
    int64_t tableBytes = static_cast<int64_t>(declared ? declared : (bits <= 8 ? 1u << bits : 0u)) * entryBytes;
    if (bits <= 8) {
        if (tableBytes > 256 * entryBytes) Abort();
    } else if (pixelOffset >= consumed && pixelOffset < size) {
        tableBytes = std::min(tableBytes, pixelOffset - consumed);
    }
    if (tableBytes > size - consumed) Abort();
    const uint32_t count = static_cast<uint32_t>(std::min<int64_t>(tableBytes / entryBytes, 256));
    RGBQUAD table[256] = {};
    if (count) {
        uint8_t raw[256 * 4];
        stream.ReadBuffer(raw, static_cast<int32_t>(count * entryBytes));
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* e = raw + i * entryBytes;
            table[i] = {e[0], e[1], e[2], 0};
        }
    }
    if (tableBytes > static_cast<int64_t>(count) * entryBytes)
        stream.Seek(tableBytes - static_cast<int64_t>(count) * entryBytes, TStream::soCurrent);
    consumed += tableBytes;
    if (pixelOffset > consumed && pixelOffset < size) {
        stream.Seek(pixelOffset - consumed, TStream::soCurrent);
        consumed = pixelOffset;
    }

    // Pixels.
    const int64_t available = size - consumed;
    const int64_t stride = RowBytes(width, bits);
    const int64_t needed = stride * height;
    if (needed > kFreeAllocation && needed / kExpansion > available) Abort();
    TBitmapInfo info = {};
    info.header = h;
    info.header.biHeight = height;
    info.header.biCompression = bitfields ? BI_BITFIELDS : BI_RGB;
    info.header.biSizeImage = 0;
    info.header.biClrUsed = 0;
    info.header.biClrImportant = 0;
    if (bits <= 8) {
        std::memcpy(info.colors, table, sizeof(RGBQUAD) * (1u << bits));
    } else if (bitfields) {
        std::memcpy(info.masks(), masks, sizeof masks);
        ApplyDefaultMasks(bits, info.masks());
    }
    void* pixels = nullptr;
    TGdiObject<HBITMAP> section(CreateDIBSection(ScreenDC(), info.get(), DIB_RGB_COLORS, &pixels, nullptr, 0));
    if (!section || !pixels) Abort();
    auto* out = static_cast<uint8_t*>(pixels);
    if (rle8 || rle4) {
        const int64_t dataSize = h.biSizeImage ? std::min<int64_t>(h.biSizeImage, available) : available;
        std::vector<uint8_t> data(static_cast<size_t>(std::max<int64_t>(dataSize, 0)));
        if (!data.empty()) stream.ReadBuffer(data.data(), static_cast<int32_t>(data.size()));
        DecodeRle(data.data(), data.size(), out, width, height, rle8);
    } else {
        // As far as the data goes; the section stores rows bottom-up.
        const int64_t present = std::min(needed, available);
        if (!topDown) {
            if (present > 0) stream.ReadBuffer(out, static_cast<int32_t>(present));
        } else {
            for (int64_t r = 0, left = present; left > 0; ++r, left -= stride)
                stream.ReadBuffer(out + (height - 1 - r) * stride, static_cast<int32_t>(std::min(stride, left)));
        }
    }

    HPALETTE palette = bits > 8 && count > 0 ? MakePaletteOfColorTable(table, static_cast<int>(count)) : nullptr;
    DIBSECTION record = {};
    GetObjectA(section, sizeof record, &record);
    record.dsBmih.biCompression = info.header.biCompression;
    if (bitfields)
        std::memcpy(record.dsBitfields, info.masks(), sizeof record.dsBitfields);
    else
        std::memset(record.dsBitfields, 0, sizeof record.dsBitfields);
    InstallImage(section.release(), palette, record);
    image_->fromCoreHeader = core;
    paletteModified_ = bits <= 8 || palette != nullptr;
    Changed();
}

// The colour table is written in full (2^bits entries) and counted so in the header and the pixel
// offset; above 8 bits none is written.
void TBitmap::SaveToStream(TStream& stream) {
    EnsureDIBSection();
    HBITMAP section = image_->sectionHandle;
    if (!section) return;
    const DIBSECTION& r = image_->sectionInfo;
    const int bits = r.dsBmih.biBitCount;
    const int width = r.dsBm.bmWidth;
    const int height = r.dsBm.bmHeight;
    const int tableEntries = bits <= 8 ? 1 << bits : 0;
    RGBQUAD table[256] = {};
    if (tableEntries) {
        int count = SectionColorTable(section, table);
        if (count == 0 && image_->palette && !image_->fromCoreHeader)
            ColorTableOfPalette(image_->palette, table, tableEntries);
    }
    const bool bitfields = bits > 8 && r.dsBmih.biCompression == BI_BITFIELDS;
    DWORD masks[3];
    std::memcpy(masks, r.dsBitfields, sizeof masks);
    ApplyDefaultMasks(bits, masks);
    const uint32_t imageSize = static_cast<uint32_t>(RowBytes(width, bits)) * static_cast<uint32_t>(height);
    const uint32_t infoSize = sizeof(BITMAPINFOHEADER) + (bitfields ? 12 : 0) + 4 * tableEntries;

    uint8_t fileHeader[kFileHeaderBytes] = {};
    const uint32_t fileSize = kFileHeaderBytes + infoSize + imageSize;
    const uint32_t pixelOffset = kFileHeaderBytes + infoSize;
    std::memcpy(fileHeader, &kBmpSignature, 2);
    std::memcpy(fileHeader + 2, &fileSize, 4);
    std::memcpy(fileHeader + 10, &pixelOffset, 4);
    BITMAPINFOHEADER h = {};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bits);
    h.biCompression = bitfields ? BI_BITFIELDS : BI_RGB;
    h.biSizeImage = imageSize;
    h.biXPelsPerMeter = r.dsBmih.biXPelsPerMeter;
    h.biYPelsPerMeter = r.dsBmih.biYPelsPerMeter;
    h.biClrUsed = static_cast<DWORD>(tableEntries);
    GdiFlush();
    stream.WriteBuffer(fileHeader, kFileHeaderBytes);
    stream.WriteBuffer(&h, sizeof h);
    if (bitfields) stream.WriteBuffer(masks, sizeof masks);
    if (tableEntries) stream.WriteBuffer(table, 4 * tableEntries);
    stream.WriteBuffer(r.dsBm.bmBits, static_cast<int32_t>(imageSize));
}
