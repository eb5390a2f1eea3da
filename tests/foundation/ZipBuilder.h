// Hand-made Zip archives for the reader tests: every field can be set to what a broken or foreign
// writer would put there.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/zip/Crc32.h"

// Build() writes these fields as they stand and does not check one against another, so a test can
// change a single field after adding the entry and get an archive that contradicts itself there.
struct TRawZipEntry {
    std::string name;       // in the central directory
    std::string localName;  // in the local header (the reader's source for names)
    std::string data;       // the bytes as stored
    uint16_t method = 0;
    uint16_t flags = 0;
    uint32_t crc = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    bool descriptor = false;  // sizes and CRC zero in the local header, a data descriptor after the data
    // A negative value means the real offset. Zero or more replaces the offset in the central
    // directory record, while the local header stays where it is.
    int64_t localOffsetOverride = -1;
};

// Compresses s to a bare deflate stream, the form Zip entries hold: the negative window bits (-15)
// leave out the zlib header and checksum. One deflate call with Z_FINISH is enough because the
// buffer is sized from deflateBound, and the resize then cuts it to the bytes really written.
inline std::string RawDeflate(const std::string& s) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, static_cast<uLong>(s.size())) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(s.data()));
    z.avail_in = static_cast<uInt>(s.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

class TZipBuilder {
public:
    // The returned reference points into entries_, so it is good for changing fields until the
    // next entry is added, when the vector may move its elements.
    TRawZipEntry& Stored(const std::string& name, const std::string& content) {
        return Add(name, content, content, 0);
    }
    TRawZipEntry& Deflated(const std::string& name, const std::string& content) {
        return Add(name, content, RawDeflate(content), 8);
    }
    std::vector<TRawZipEntry>& Entries() { return entries_; }

    // countOverride < 0: the real count.
    std::string Build(const std::string& comment = {}, int countOverride = -1) const {
        // One pass fills both strings: out takes the local headers and data, dir the central
        // records. The size of out before an entry's header is appended is that entry's offset.
        std::string out, dir;
        for (const TRawZipEntry& e : entries_) {
            const uint32_t offset = static_cast<uint32_t>(out.size());
            // Flag value 8 tells a reader that the sizes and CRC follow the data, so it is set
            // here and in the central record whenever a descriptor is written.
            out += U32(0x04034B50) + U16(20) + U16(e.flags | (e.descriptor ? 8 : 0)) + U16(e.method) + U32(0x5A210000);
            if (e.descriptor)
                out += U32(0) + U32(0) + U32(0);
            else
                out += U32(e.crc) + U32(e.compressedSize) + U32(e.uncompressedSize);
            out += U16(static_cast<uint32_t>(e.localName.size())) + U16(0) + e.localName + e.data;
            if (e.descriptor) out += U32(0x08074B50) + U32(e.crc) + U32(e.compressedSize) + U32(e.uncompressedSize);
            // The central record carries the entry's CRC and sizes even when the local header
            // holds zeros, and uses name where the local header uses localName.
            dir += U32(0x02014B50) + U16(20) + U16(20) + U16(e.flags | (e.descriptor ? 8 : 0)) + U16(e.method) +
                   U32(0x5A210000) + U32(e.crc) + U32(e.compressedSize) + U32(e.uncompressedSize) +
                   U16(static_cast<uint32_t>(e.name.size())) + U16(0) + U16(0) + U16(0) + U16(0) + U32(0x20) +
                   U32(e.localOffsetOverride >= 0 ? static_cast<uint32_t>(e.localOffsetOverride) : offset) + e.name;
        }
        const uint32_t dirOffset = static_cast<uint32_t>(out.size());
        // The count goes into both count fields of the end record through U16, so it is cut to 16
        // bits: 70000 would be written as 4464.
        const uint32_t count = countOverride >= 0 ? static_cast<uint32_t>(countOverride)
                                                  : static_cast<uint32_t>(entries_.size());
        out += dir;
        out += U32(0x06054B50) + U16(0) + U16(0) + U16(count) + U16(count) + U32(static_cast<uint32_t>(dir.size())) +
               U32(dirOffset) + U16(static_cast<uint32_t>(comment.size())) + comment;
        return out;
    }

    // Low byte first, as Zip requires, with bits above 16 dropped: 0x1234 gives the bytes 34 12.
    static std::string U16(uint32_t v) { return {static_cast<char>(v), static_cast<char>(v >> 8)}; }
    // The low half comes first, so 0x04034B50 is written as 50 4B 03 04, which reads "PK" and then
    // 3, 4.
    static std::string U32(uint32_t v) { return U16(v & 0xFFFF) + U16(v >> 16); }

private:
    TRawZipEntry& Add(const std::string& name, const std::string& content, const std::string& stored, uint16_t method) {
        TRawZipEntry e;
        e.name = e.localName = name;
        e.data = stored;
        e.method = method;
        // The CRC and the uncompressed size describe the content before compression, while
        // compressedSize is the length of the stored bytes.
        e.crc = UpdateCrc32(0, content.data(), content.size());
        e.compressedSize = static_cast<uint32_t>(stored.size());
        e.uncompressedSize = static_cast<uint32_t>(content.size());
        entries_.push_back(e);
        return entries_.back();
    }
    std::vector<TRawZipEntry> entries_;
};

// A deflated part sound, then damaged in each way a reader that takes it a piece at a time finds only at its end;
// ok: whether a reader should take it.
struct TEntryDamage {
    const char* what;
    void (*damage)(TRawZipEntry&);
    bool ok;
};

// Each damage changes one entry in place and is meant for an entry made by Deflated() with content
// that is not empty and at least 20 stored bytes, since the last case takes 20 off the end.
inline const std::vector<TEntryDamage>& DamagesFoundAtTheEnd() {
    static const std::vector<TEntryDamage> damages = {
        {"sound", [](TRawZipEntry&) {}, true},
        {"CRC", [](TRawZipEntry& e) { e.crc ^= 1; }, false},
        {"recorded size too small", [](TRawZipEntry& e) { e.uncompressedSize -= 1; }, false},
        {"recorded size too large", [](TRawZipEntry& e) { e.uncompressedSize += 1; }, false},
        {"deflate data cut short",
         [](TRawZipEntry& e) {
             // compressedSize follows the shortened data, so the archive's layout still adds up
             // and just the deflate stream ends early. The CRC and uncompressed size still
             // describe the whole content.
             e.data.resize(e.data.size() - 20);
             e.compressedSize = static_cast<uint32_t>(e.data.size());
         },
         false},
    };
    return damages;
}
