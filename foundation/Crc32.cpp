// The CRC-32 table and its running update.
#include "foundation/Crc32.h"

#include <array>

namespace {

// Entry i is i shifted right eight times, each shift followed by an exclusive-or with the
// polynomial when the bit shifted out was 1.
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

uint32_t UpdateCrc32(uint32_t crc, const void* data, size_t length) {
    const uint32_t* table = EnsureCrc32Table();
    const uint8_t* p = static_cast<const uint8_t*>(data);
    crc = ~crc;
    for (size_t i = 0; i < length; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
