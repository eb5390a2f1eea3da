// The characters a font covers, read from its 'cmap' table.
//
// Only the first Windows encoding record (platform 3, encoding 0 symbol or 1 Unicode BMP) counts, and only
// when it points to a format-4 subtable (segments of start and end codes). The header, the encoding records
// up to that one and the two code arrays are read, nothing else. Without a usable map the font is taken to
// cover the printable ANSI range. The table's size is known before any read, so every offset taken from the
// table is checked against it; a corrupt table can at worst list every code once (each code is listed only
// the first time a segment covers it), never read past the table or grow the list without bound.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "document/fonts/FontFiles.h"
#include "foundation/streams/ByteReader.h"
#include "foundation/List.h"

namespace {

// GetFontData wants the tag with its first letter in the low byte.
constexpr DWORD kCmapTag = 'c' | 'm' << 8 | 'a' << 16 | 'p' << 24;

constexpr uint16_t kWindowsPlatform = 3;
constexpr uint16_t kSymbolEncoding = 0;
constexpr uint16_t kUnicodeBmpEncoding = 1;
constexpr uint16_t kSegmentMapFormat = 4;

struct TCodeArrays {
    std::vector<uint8_t> ends;    // big-endian 16-bit end codes
    std::vector<uint8_t> starts;  // big-endian 16-bit start codes, as many bytes as ends
};

// Reads the end and start codes of the format-4 subtable at offset; leaves both empty when it cannot.
bool ReadSegmentArrays(const auto& readAt, uint64_t offset, TCodeArrays& arrays) {
    uint8_t word[2];
    if (!readAt(offset, 2, word) || TByteReader(word, sizeof word).U16BEAt(0) != kSegmentMapFormat) return false;
    if (!readAt(offset + 6, 2, word)) return false;
    const uint16_t segCountX2 = TByteReader(word, sizeof word).U16BEAt(0);
    arrays.ends.resize(segCountX2);
    arrays.starts.resize(segCountX2);
    if (!readAt(offset + 14, segCountX2, arrays.ends.data()) ||
        !readAt(offset + 16 + segCountX2, segCountX2, arrays.starts.data())) {
        arrays.ends.clear();
        arrays.starts.clear();
        return false;
    }
    return true;
}

bool SkippedCode(uint32_t c) {
    return (c >= 128 && c <= 160) || c == 173;
}

}  // namespace

void ReadCharRangesFromCmap(TFontTableRead read, uint32_t tableSize, TList& list, uint8_t& found) {
    list.Clear();
    found = 0;
    // Reads that do not lie wholly inside the table fail without asking the source.
    auto readAt = [&](uint64_t offset, uint32_t count, uint8_t* out) {
        if (offset > tableSize || count > tableSize - offset) return false;
        return count == 0 || read(static_cast<uint32_t>(offset), count, out);
    };

    TCodeArrays arrays;
    uint8_t header[4];
    if (readAt(0, 4, header)) {
        const uint32_t recordCount = TByteReader(header, sizeof header).U16BEAt(2);
        // Records past the table's end cannot be read; there is no need to try each of them.
        const uint32_t readable = std::min<uint32_t>(recordCount, tableSize >= 4 ? (tableSize - 4) / 8 : 0);
        for (uint32_t i = 0; i < readable; ++i) {
            uint8_t record[8];
            if (!readAt(4 + 8 * static_cast<uint64_t>(i), 8, record)) continue;
            TByteReader r(record, sizeof record);
            const uint16_t platform = r.U16BEAt(0);
            const uint16_t encoding = r.U16BEAt(2);
            if (platform != kWindowsPlatform || (encoding != kSymbolEncoding && encoding != kUnicodeBmpEncoding))
                continue;
            if (ReadSegmentArrays(readAt, r.U32BEAt(4), arrays)) found = 1;
            break;
        }
    }

    if (arrays.starts.empty()) {
        // Two segments: 0 to 255, and the closing 0xFFFF that is never listed.
        arrays.ends = {0x00, 0xFF, 0xFF, 0xFF};
        arrays.starts = {0x00, 0x00, 0xFF, 0xFF};
    }

    // The last segment of the arrays and any segment ending at 0xFFFF add nothing; control codes never count.
    TCharCoverage listed;
    const size_t segments = arrays.starts.size() / 2;
    TByteReader starts(arrays.starts.data(), arrays.starts.size()), ends(arrays.ends.data(), arrays.ends.size());
    for (size_t i = 0; i + 1 < segments; ++i) {
        const uint32_t start = starts.U16BEAt(2 * i);
        const uint32_t end = ends.U16BEAt(2 * i);
        if ((start < 32 && end < 32) || end == 0xFFFF) continue;
        for (uint32_t c = std::max<uint32_t>(32, start); c <= end; ++c) {
            if (SkippedCode(c) || listed.Covers(static_cast<int32_t>(c))) continue;
            listed.Add(static_cast<int32_t>(c));
            list.AddInt(static_cast<int32_t>(c));
        }
    }
}

void ReadFontCharRanges(HDC dc, TList& list, uint8_t& found) {
    DWORD size = GetFontData(dc, kCmapTag, 0, nullptr, 0);
    if (size == GDI_ERROR) size = 0;
    ReadCharRangesFromCmap([dc](uint32_t offset, uint32_t count,
                                uint8_t* out) { return GetFontData(dc, kCmapTag, offset, out, count) == count; },
                           size, list, found);
}

TCharCoverage::TCharCoverage(const TList& codes) : TCharCoverage() {
    for (int i = 0; i < codes.Count(); ++i) Add(codes.IntAt(i));
}

const char* TCharCoverage::BrokenInvariant() const {
    if (bits_.size() != kWords) return "TCharCoverage: bits_ holds kWords words";
    int set = 0;
    for (uint64_t word : bits_) set += __builtin_popcountll(word);
    if (set != count_) return "TCharCoverage: count_ is the number of bits set";
    return nullptr;
}

void TCharCoverage::Add(int32_t code) {
    if (code < 0 || code > 0xFFFF || Covers(code)) return;
    bits_[static_cast<uint32_t>(code) >> 6] |= uint64_t{1} << (code & 63);
    ++count_;
}
