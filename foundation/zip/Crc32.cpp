// The CRC-32 table and its running update.
#include "foundation/zip/Crc32.h"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace {

// Entry i: i shifted right eight times, each shift followed by an exclusive-or with the polynomial when the bit
// shifted out was 1.
std::array<uint32_t, 256> BuildTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        table[i] = c;
    }
    return table;
}

}  // namespace

// A function-local static: built once even when two threads ask first at the same time.
const uint32_t* EnsureCrc32Table() {
    static const std::array<uint32_t, 256> table = BuildTable();
    return table.data();
}

// zlib's own update folds several words at once, more than twice as fast as eight table lookups per eight bytes:
// the CRC of a long DOCX main part was a third of its unzipping. It takes a 32-bit length, so longer blocks go
// in pieces.
uint32_t UpdateCrc32(uint32_t crc, const void* data, size_t length) {
    constexpr size_t kPiece = size_t{1} << 30;
    const auto* p = static_cast<const Bytef*>(data);
    do {
        const size_t n = std::min(length, kPiece);
        crc = static_cast<uint32_t>(crc32(crc, p, static_cast<uInt>(n)));
        p += n;
        length -= n;
    } while (length > 0);
    return crc;
}
