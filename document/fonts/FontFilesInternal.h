// Big-endian reads for the font readers: every value in a font file is stored most significant byte first.
#pragma once
#include <cstdint>

#include "foundation/ByteReader.h"

namespace fontdata {

inline uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}
inline uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}
// Through the bounded cursor: a value past the end reads as 0 and marks the cursor failed.
inline uint16_t U16(TByteReader& r) {
    const uint8_t* p = r.Bytes(2);
    return p ? U16(p) : 0;
}
inline uint32_t U32(TByteReader& r) {
    const uint8_t* p = r.Bytes(4);
    return p ? U32(p) : 0;
}
constexpr uint32_t Tag(char a, char b, char c, char d) {
    return static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24 | static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8 | static_cast<uint8_t>(d);
}

}  // namespace fontdata
