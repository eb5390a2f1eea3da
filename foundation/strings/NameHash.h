// A hash for the short names that markup repeats (element and attribute names): eight bytes taken at a time, so
// a name of a few letters costs one multiply instead of a step per byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

// The n < 8 bytes at p as the low bytes of a word (as a copy of n bytes would leave them). Copies of a fixed size
// compile to plain loads; a copy of a variable size is a library call, which cost more than the hash itself.
inline uint64_t NameTailWord(const char* p, size_t n) {
    uint64_t word = 0;
    unsigned shift = 0;
    if (n & 4) {
        uint32_t four;
        std::memcpy(&four, p, 4);
        word = four;
        p += 4;
        shift = 32;
    }
    if (n & 2) {
        uint16_t two;
        std::memcpy(&two, p, 2);
        word |= static_cast<uint64_t>(two) << shift;
        p += 2;
        shift += 16;
    }
    if (n & 1) word |= static_cast<uint64_t>(static_cast<uint8_t>(*p)) << shift;
    return word;
}

inline uint32_t HashName(const char* p, size_t n) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    }
    if (n > 0) h = (h ^ NameTailWord(p, n)) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 29;
    h *= 0xC4CEB9FE1A85EC53ull;
    return static_cast<uint32_t>(h >> 32);
}

// Whether n bytes at a and b are the same: names are a few bytes long, where a library compare costs its call.
inline bool SameName(const char* a, const char* b, size_t n) {
    for (; n >= 8; a += 8, b += 8, n -= 8) {
        uint64_t x, y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y) return false;
    }
    return n == 0 || NameTailWord(a, n) == NameTailWord(b, n);
}
