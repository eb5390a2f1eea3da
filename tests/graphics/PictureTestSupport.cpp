// Helpers of the picture tests.
#include "PictureTestSupport.h"

#include <windows.h>

#include <zlib.h>

#include <cstring>
#include <sstream>

#include "foundation/runtime/Errors.h"
#include "foundation/List.h"
#include "foundation/streams/Stream.h"
#include "graphics/Bitmap.h"

// ---------------------------------------------------------------- PNG

std::string Zlib(const std::string& raw, int level) {
    // compressBound gives the worst case, so compress2 cannot run out of room. The variable size
    // goes in as the capacity and comes back as the real length, to which the string is then cut.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), level);
    out.resize(size);
    return out;
}

std::string BigEndian32(uint32_t v) {
    std::string s(4, '\0');
    // Highest byte first: 0x01020304 gives the bytes 01 02 03 04.
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>(v >> (24 - 8 * i));
    return s;
}

std::string PngChunk(const std::string& type, const std::string& data, bool badCrc) {
    // The CRC covers the type and the data but not the length. The type must have four characters,
    // since that many are read.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4);
    // For a chunk without data, data() is still not null, so zlib returns the running CRC
    // unchanged; a null pointer would make it return its starting value and lose the type.
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    // XOR with a value other than zero is sure to change the CRC.
    if (badCrc) crc ^= 0x5A5A5A5A;
    return BigEndian32(static_cast<uint32_t>(data.size())) + type + data + BigEndian32(static_cast<uint32_t>(crc));
}

// Samples per pixel: RGB has 3, grey with alpha 2, RGB with alpha 4; plain grey (0) and palette
// indexes (3) have 1.
int PngChannels(int colorType) {
    switch (colorType) {
        case 2: return 3;
        case 4: return 2;
        case 6: return 4;
        default: return 1;
    }
}

namespace {

// Takes whichever of left (a), above (b) and upper left (c) is nearest to a + b - c, ties going in
// that order. With a = 10, b = 20, c = 10 the estimate is 20, the distances are 10, 0 and 10, and
// b is chosen. The tie order is part of the PNG format, so a decoder must use the same one.
uint8_t PaethOf(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Gives the filter byte followed by the filtered row. The predictions come from unfiltered bytes,
// because a decoder has already restored those when it needs them. The previous row must be at
// least as long as this one.
std::string FilterRow(int type, const std::string& row, const std::string& previous, size_t bpp) {
    std::string out(row.size() + 1, '\0');
    out[0] = static_cast<char>(type);
    for (size_t i = 0; i < row.size(); ++i) {
        const int x = static_cast<uint8_t>(row[i]);
        // The first bpp bytes have no pixel to their left, which the format treats as zero.
        const int a = i >= bpp ? static_cast<uint8_t>(row[i - bpp]) : 0;
        const int b = static_cast<uint8_t>(previous[i]);
        const int c = i >= bpp ? static_cast<uint8_t>(previous[i - bpp]) : 0;
        int v = x;
        switch (type) {
            case 1: v = x - a; break;
            case 2: v = x - b; break;
            // The sum is taken as an int, without wrapping at 256: 200 and 100 predict 150, where
            // a sum of 8 bits would predict 22.
            case 3: v = x - (a + b) / 2; break;
            case 4: v = x - PaethOf(a, b, c); break;
        }
        // Differences are kept modulo 256. With x = 5 and a = 10, -5 is stored as 251, and the
        // decoder gets 251 + 10 = 261, which is 5 again.
        out[i + 1] = static_cast<char>(v);
    }
    return out;
}

// One row of count pixels taken at columns start, start + step, ... of image row y, packed.
std::string PackRow(const TPngLayout& s, uint32_t y, uint32_t start, uint32_t step, uint32_t count) {
    const int channels = PngChannels(s.colorType);
    std::string out;
    uint32_t bits = 0;
    int used = 0;
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t x = start + k * step;
        for (int c = 0; c < channels; ++c) {
            const uint16_t v = s.samples[(static_cast<size_t>(y) * s.width + x) * channels + static_cast<size_t>(c)];
            if (s.depth == 16) {
                // PNG stores 16-bit samples with the high byte first.
                out += static_cast<char>(v >> 8);
                out += static_cast<char>(v);
            } else if (s.depth == 8) {
                out += static_cast<char>(v);
            } else {
                // Earlier pixels move up, so the leftmost ends in the high bits: depth 2 with
                // samples 0, 1, 2, 3 gives 00 01 10 11, or 0x1B. Depths 1, 2 and 4 divide 8, so
                // used reaches exactly 8 and no sample is split between bytes.
                bits = bits << s.depth | (v & ((1u << s.depth) - 1));
                used += s.depth;
                if (used == 8) {
                    out += static_cast<char>(bits);
                    bits = 0;
                    used = 0;
                }
            }
        }
    }
    // A partly filled last byte is moved to the high end. Three 1-bit pixels 1, 0, 1 are shifted
    // by 5 and give 0xA0.
    if (used > 0) out += static_cast<char>(bits << (8 - used));
    return out;
}

}  // namespace

std::string PngImageData(const TPngLayout& s) {
    // The seven Adam7 passes: where each starts and how far it steps. A picture that is not
    // interlaced is handled below as one pass with start 0 and step 1.
    static const uint32_t kStartRow[7] = {0, 0, 4, 0, 2, 0, 1}, kStartCol[7] = {0, 4, 0, 2, 0, 1, 0};
    static const uint32_t kRowStep[7] = {8, 8, 8, 4, 4, 2, 2}, kColStep[7] = {8, 8, 4, 4, 2, 2, 1};
    // The distance to the byte the filters call left. Pixels smaller than a byte use 1: 2-bit grey
    // gives 2 / 8 = 0, raised to 1, while RGB of 16 bits gives 6.
    const size_t bpp = std::max(1, PngChannels(s.colorType) * s.depth / 8);
    std::string raw;
    int nextFilter = 0;
    const int passes = s.interlace ? 7 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const uint32_t startRow = s.interlace ? kStartRow[pass] : 0, rowStep = s.interlace ? kRowStep[pass] : 1;
        const uint32_t startCol = s.interlace ? kStartCol[pass] : 0, colStep = s.interlace ? kColStep[pass] : 1;
        // A pass without columns must add nothing, not even filter bytes. At width 4 the second
        // pass, starting at column 4, is skipped. At width 3 the unsigned subtraction below would
        // wrap round.
        if (s.width <= startCol) continue;
        // Rounded up, so that a last incomplete step still counts: width 13 from column 4 in steps
        // of 8 gives (9 + 7) / 8 = 2, columns 4 and 12.
        const uint32_t count = (s.width - startCol + colStep - 1) / colStep;
        std::string previous;
        for (uint32_t y = startRow; y < s.height; y += rowStep) {
            const std::string row = PackRow(s, y, startCol, colStep, count);
            // Since previous is declared inside the pass loop, the first row of each pass is
            // filtered against zeros, not against the last row of the pass before, which may have
            // another length.
            if (previous.empty()) previous.assign(row.size(), '\0');
            // With filter -1 the counter runs on through the passes, so even passes of one row get
            // different filters.
            const int type = s.filter >= 0 ? s.filter : nextFilter++ % 5;
            raw += FilterRow(type, row, previous, bpp);
            previous = row;
        }
    }
    return raw;
}

// Writes the chunks in the order the format wants: header, palette, transparency, data, end. The
// layout is not checked, so tests can describe invalid pictures.
std::string MakePng(const TPngLayout& s) {
    std::string file("\x89PNG\r\n\x1A\n", 8);
    std::string header = BigEndian32(s.width) + BigEndian32(s.height);
    header += static_cast<char>(s.depth);
    header += static_cast<char>(s.colorType);
    // The compression and filter methods; 0 is the one value PNG defines for either.
    header += std::string(2, '\0');
    header += static_cast<char>(s.interlace);
    // The file is now 33 bytes long: 8 of signature, 12 of chunk framing and 13 of header. PngTest
    // cuts and patches files at this offset.
    file += PngChunk("IHDR", header);
    if (s.gamma && !s.gammaAfterData) file += PngChunk("gAMA", BigEndian32(s.gamma));
    if (!s.plte.empty()) file += PngChunk("PLTE", s.plte);
    if (!s.trns.empty()) file += PngChunk("tRNS", s.trns);
    file += s.extraBeforeData;
    const std::string z = Zlib(PngImageData(s));
    const size_t pieces = static_cast<size_t>(std::max(1, s.dataChunks));
    for (size_t i = 0; i < pieces; ++i) {
        // Both ends come from the same formula, so the pieces join without gaps and the last ends
        // at z.size(). Ten bytes in three pieces are cut as 0-3, 3-6 and 6-10. With more pieces
        // than bytes some chunks are empty.
        const size_t from = z.size() * i / pieces, to = z.size() * (i + 1) / pieces;
        file += PngChunk("IDAT", z.substr(from, to - from));
    }
    if (s.gamma && s.gammaAfterData) file += PngChunk("gAMA", BigEndian32(s.gamma));
    file += PngChunk("IEND", "");
    return file;
}

// Steps from chunk to chunk by the stored length. CRCs are skipped over, not verified.
std::vector<std::pair<std::string, std::string>> PngChunks(const std::string& file) {
    std::vector<std::pair<std::string, std::string>> chunks;
    if (file.compare(0, 8, std::string("\x89PNG\r\n\x1A\n", 8)) != 0) return chunks;
    // Twelve bytes are the smallest chunk: length, type and CRC around no data.
    for (size_t at = 8; at + 12 <= file.size();) {
        const auto* p = reinterpret_cast<const uint8_t*>(file.data() + at);
        const size_t length = static_cast<size_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
        // A chunk reaching past the end stops the walk; those found before it are still returned.
        if (at + 12 + length > file.size()) break;
        chunks.emplace_back(file.substr(at + 4, 4), file.substr(at + 8, length));
        at += 12 + length;
    }
    return chunks;
}

// ---------------------------------------------------------------- GIF

std::string SubBlocks(const std::string& bytes) {
    // The length of a block is one byte, hence at most 255 bytes in each. 300 bytes become blocks
    // of 255 and 45 and the closing zero; empty input gives the closing zero alone.
    std::string out;
    for (size_t at = 0; at < bytes.size(); at += 255) {
        const size_t n = std::min<size_t>(255, bytes.size() - at);
        out += static_cast<char>(n);
        out += bytes.substr(at, n);
    }
    out += '\0';
    return out;
}

std::string PlainLzw(const std::vector<uint8_t>& pixels, int minimumCodeSize) {
    // With a minimum code size of 2, the codes 0-3 are pixels, 4 is clear, 5 is end, and each code
    // takes 3 bits. The minimum must be at least 2 for the reset below to work, and pixels must be
    // less than clear.
    const int clear = 1 << minimumCodeSize;
    const int size = minimumCodeSize + 1;
    std::string out;
    uint32_t buffer = 0;
    int count = 0;
    auto put = [&](int code) {
        // GIF fills bytes from the low bit up, the opposite of the rows in PackRow.
        buffer |= static_cast<uint32_t>(code) << count;
        count += size;
        while (count >= 8) {
            out += static_cast<char>(buffer);
            buffer >>= 8;
            count -= 8;
        }
    };
    put(clear);
    int sinceClear = 0;
    for (uint8_t p : pixels) {
        // A decoder adds a table entry for each code after the first since a clear, and widens its
        // codes once the table outgrows the current size. Clearing after clear - 2 pixels comes
        // before that: at minimum size 2 it happens every 2 pixels, when just code 6 has been
        // added, so 3 bits stay right.
        if (sinceClear == clear - 2) {
            put(clear);
            sinceClear = 0;
        }
        put(p);
        ++sinceClear;
    }
    put(clear + 1);
    // The rest of the last byte is padded with zeros in its high bits.
    if (count > 0) out += static_cast<char>(buffer);
    return out;
}

std::vector<uint8_t> InterlaceRows(const std::vector<uint8_t>& pixels, int width, int height) {
    std::vector<uint8_t> out;
    // The four passes of GIF: a picture of 5 rows is stored as rows 0, 4, 2, 1, 3. The pixels must
    // hold width × height values.
    static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < height; y += kStep[pass])
            out.insert(out.end(), pixels.begin() + static_cast<ptrdiff_t>(y) * width,
                       pixels.begin() + static_cast<ptrdiff_t>(y + 1) * width);
    return out;
}

namespace {

// GIF stores numbers low byte first, unlike PNG.
std::string U16(uint32_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

// The smallest width, at least 1, whose power of two holds the entries: 0 to 2 entries give 1, 3
// give 2 and 256 give 8.
int TableBits(size_t entries) {
    int bits = 1;
    while ((size_t{1} << bits) < entries) ++bits;
    return bits;
}

// A GIF file states the table size just as a power of two, so a shorter table is filled up with
// black: 3 colours are written as 4, in 12 bytes.
std::string Table(const std::vector<TRgb>& table) {
    std::string out;
    const size_t entries = size_t{1} << TableBits(table.size());
    for (size_t i = 0; i < entries; ++i) {
        const TRgb c = i < table.size() ? table[i] : TRgb{0, 0, 0};
        out.append(reinterpret_cast<const char*>(c.data()), 3);
    }
    return out;
}

}  // namespace

std::string MakeGif(const TGifLayout& s) {
    std::string out = s.signature;
    // A size of 0 takes that of the first frame, and stays 0 when there are no frames.
    const uint16_t width = s.width ? s.width : (s.frames.empty() ? 0 : s.frames[0].width);
    const uint16_t height = s.height ? s.height : (s.frames.empty() ? 0 : s.frames[0].height);
    out += U16(width) + U16(height);
    const int globalBits = TableBits(s.globalTable.size());
    // 0x80 says that a global table follows; bits - 1 goes in as colour resolution and as table
    // size. Four entries need 2 bits and give 0x91. The size must agree with what Table writes, or
    // a reader loses its place.
    out += static_cast<char>(s.globalTable.empty() ? 0 : 0x80 | (globalBits - 1) << 4 | (globalBits - 1));
    out += std::string(2, '\0');
    if (!s.globalTable.empty()) out += Table(s.globalTable);
    out += s.beforeFrames;
    for (const TGifFrameLayout& f : s.frames) {
        if (f.transparentIndex >= 0) {
            // The explicit length is needed because the literal contains zero bytes. The 0x01 flag
            // switches on the transparent index, which follows, and then the zero that ends the
            // block.
            out += std::string("!\xF9\x04\x01\x00\x00", 6);
            out += static_cast<char>(f.transparentIndex);
            out += '\0';
        }
        out += ',';
        out += U16(f.left) + U16(f.top) + U16(f.width) + U16(f.height);
        const int localBits = TableBits(f.localTable.size());
        // 0x80 marks a local table, with bits - 1 in the low three bits; 0x40 marks interlaced
        // rows.
        out += static_cast<char>((f.localTable.empty() ? 0 : 0x80 | (localBits - 1)) | (f.interlaced ? 0x40 : 0));
        if (!f.localTable.empty()) out += Table(f.localTable);
        if (!f.lzw.empty()) {
            // Copied as it stands, so it must bring its own code size byte and closing block;
            // pixels and minimumCodeSize are then not used.
            out += f.lzw;
        } else {
            const size_t entries = f.localTable.empty() ? s.globalTable.size() : f.localTable.size();
            // GIF wants at least 2 here even for a table of two colours, where TableBits gives 1.
            const int minimum = f.minimumCodeSize ? f.minimumCodeSize : std::max(2, TableBits(entries));
            out += static_cast<char>(minimum);
            const auto pixels = f.interlaced ? InterlaceRows(f.pixels, f.width, f.height) : f.pixels;
            out += SubBlocks(PlainLzw(pixels, minimum));
        }
    }
    if (s.trailer) out += ';';
    return out;
}

// ---------------------------------------------------------------- bitmaps and streams

void Fill24(TBitmap& bitmap, int width, int height, const std::function<uint32_t(int, int)>& color) {
    // Starting from an emptied bitmap keeps the old format, size and pixels out of the result.
    bitmap.Assign(nullptr);
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(width, height);
    TList rows;
    bitmap.GetScanLines(rows);
    for (int y = 0; y < height; ++y) {
        auto* p = static_cast<uint8_t*>(rows[y]);
        for (int x = 0; x < width; ++x) {
            const uint32_t c = color(x, y);
            // Rows hold blue, green, red: 0x123456 is stored as 56 34 12.
            p[3 * x] = static_cast<uint8_t>(c);
            p[3 * x + 1] = static_cast<uint8_t>(c >> 8);
            p[3 * x + 2] = static_cast<uint8_t>(c >> 16);
        }
    }
    // The pixels were written through raw pointers, which the bitmap cannot notice, so it has to
    // be told.
    bitmap.Changed();
}

void FillIndexed(TBitmap& bitmap, int format, const std::vector<uint32_t>& colors, int width, int height,
                 const std::function<int(int, int)>& index) {
    std::vector<TPaletteEntry> entries;
    for (uint32_t c : colors)
        entries.push_back({static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c), 0});
    bitmap.Assign(nullptr);
    bitmap.SetPixelFormat(format);
    bitmap.SetSize(width, height);
    bitmap.SetPalette(CreatePaletteOf(entries.data(), static_cast<int>(entries.size())));
    TList rows;
    // Row pointers are fetched after format and size are set, since these decide the memory they
    // point into.
    bitmap.GetScanLines(rows);
    for (int y = 0; y < height; ++y) {
        auto* p = static_cast<uint8_t*>(rows[y]);
        for (int x = 0; x < width; ++x) {
            const int v = index(x, y);
            if (format == pf8bit) {
                p[x] = static_cast<uint8_t>(v);
            } else if (format == pf4bit) {
                // An even x is the high half of the byte and an odd x the low half; the mask keeps
                // the other pixel. For x = 3 and v = 5, the low half of byte 1 becomes 5.
                p[x / 2] = static_cast<uint8_t>((p[x / 2] & ((x & 1) ? 0xF0 : 0x0F)) | (v & 15) << ((x & 1) ? 0 : 4));
            } else {
                // The leftmost pixel is the top bit: x = 10 is bit 0x20 of byte 1. The bit is set
                // or cleared explicitly, so the old content of the row does not matter.
                const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
                p[x / 8] = static_cast<uint8_t>((v & 1) ? p[x / 8] | bit : p[x / 8] & ~bit);
            }
        }
    }
    bitmap.Changed();
}

uint32_t RgbAt(TBitmap& bitmap, int x, int y) {
    // The conversion to 24 bits is done on a copy, so that reading a pixel leaves the format and
    // palette of the caller's bitmap alone.
    TBitmap copy;
    copy.Assign(&bitmap);
    copy.SetPixelFormat(pf24bit);
    const auto* p = static_cast<const uint8_t*>(copy.GetScanLine(y)) + 3 * x;
    return static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
}

std::vector<uint32_t> AllRgb(TBitmap& bitmap) {
    std::vector<uint32_t> out;
    // Without pixels there are no rows to ask for, so an empty bitmap gives an empty list.
    if (bitmap.GetEmpty()) return out;
    TBitmap copy;
    copy.Assign(&bitmap);
    copy.SetPixelFormat(pf24bit);
    for (int y = 0; y < copy.GetHeight(); ++y) {
        // The pointer is fetched anew for each row, because bitmap rows are padded and do not
        // follow each other directly.
        const auto* p = static_cast<const uint8_t*>(copy.GetScanLine(y));
        for (int x = 0; x < copy.GetWidth(); ++x, p += 3)
            out.push_back(static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0]);
    }
    return out;
}

// Reads the stored bits without converting, the reverse of the packing in FillIndexed. For x = 10
// in a 1-bit row it shifts byte 1 right by 5.
int IndexAt(TBitmap& bitmap, int x, int y) {
    const auto* p = static_cast<const uint8_t*>(bitmap.GetScanLine(y));
    switch (bitmap.GetPixelFormat()) {
        case pf1bit: return (p[x / 8] >> (7 - x % 8)) & 1;
        case pf4bit: return (p[x / 2] >> ((x & 1) ? 0 : 4)) & 15;
        default: return p[x];
    }
}

std::vector<uint32_t> PaletteOf(TBitmap& bitmap) {
    TPaletteEntry entries[256];
    const int count = PaletteColors(bitmap.GetPalette(), entries, 256);
    std::vector<uint32_t> out;
    for (int i = 0; i < count; ++i)
        out.push_back(static_cast<uint32_t>(entries[i].red) << 16 | entries[i].green << 8 | entries[i].blue);
    return out;
}

std::string SaveBytes(TGraphic& graphic) {
    TMemoryStream stream;
    graphic.SaveToStream(stream);
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
}

bool LoadBytes(TGraphic& graphic, const std::string& bytes) {
    TMemoryStream stream;
    if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    // Writing leaves the position at the end, so without going back the graphic would find nothing
    // to read.
    stream.MoveTo(0);
    try {
        graphic.LoadFromStream(stream);
    } catch (const EAbort&) {
        return false;
    }
    return true;
}

std::string ResourceBytes(const char* name) {
    // The bytes are copied into the string before the resource stream goes out of scope.
    TResourceStream resource(name, MAKEINTRESOURCEA(10));
    return std::string(static_cast<const char*>(resource.Memory()), static_cast<size_t>(resource.Size()));
}

std::vector<uint32_t> PpmPixels(const std::string& ppm, int& width, int& height) {
    std::istringstream in(ppm);
    std::string magic;
    int maximum = 0;
    in >> magic >> width >> height >> maximum;
    // One whitespace byte separates the header from the pixels, and it must be removed with get():
    // >> would also skip pixel bytes that look like spaces, such as 0x20. The maximum is read just
    // to get past it; the loop expects one byte per sample.
    in.get();
    std::vector<uint32_t> out;
    for (int i = 0; i < width * height; ++i) {
        uint8_t rgb[3];
        in.read(reinterpret_cast<char*>(rgb), 3);
        out.push_back(static_cast<uint32_t>(rgb[0]) << 16 | rgb[1] << 8 | rgb[2]);
    }
    return out;
}
