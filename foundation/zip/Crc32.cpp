// The CRC-32 table and its running update.
#include "foundation/zip/Crc32.h"

#include <array>

namespace {

// Table 0, entry i: i shifted right eight times, each shift followed by an exclusive-or with the
// polynomial when the bit shifted out was 1. Table t advances table 0's entry by t more zero bytes,
// so that eight bytes are folded in with eight independent lookups.
using TCrcTables = std::array<std::array<uint32_t, 256>, 8>;

TCrcTables BuildTables() {
    TCrcTables tables{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        tables[0][i] = c;
    }
    for (uint32_t i = 0; i < 256; ++i)
        for (int t = 1; t < 8; ++t) tables[t][i] = tables[0][tables[t - 1][i] & 0xFF] ^ (tables[t - 1][i] >> 8);
    return tables;
}

// A function-local static: built once even when two threads ask first at the same time.
const TCrcTables& Tables() {
    static const TCrcTables tables = BuildTables();
    return tables;
}

}  // namespace

const uint32_t* EnsureCrc32Table() {
    return Tables()[0].data();
}

uint32_t UpdateCrc32(uint32_t crc, const void* data, size_t length) {
    const TCrcTables& t = Tables();
    const uint8_t* p = static_cast<const uint8_t*>(data);
    crc = ~crc;
    for (; length >= 8; p += 8, length -= 8) {
        const uint32_t lo = crc ^ (uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
        crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][p[4]] ^
              t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    for (; length > 0; ++p, --length) crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
