// Integer arithmetic the engine shares: rounding percentages and 32-bit saturation.
#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

// A 64-bit intermediate held to the 32-bit range.
inline int32_t SaturateToInt32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// a × b / c through 64 bits, rounded to nearest with halves away from zero as MulDiv rounds; 0 when c is 0
// (where MulDiv gives -1, which no caller wants as a size).
inline int32_t RoundedMulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return 0;
    const int64_t p = static_cast<int64_t>(a) * b;
    int64_t q = p / c;
    const int64_t r = p % c;
    if (2 * (r < 0 ? -r : r) >= (c < 0 ? -static_cast<int64_t>(c) : c)) q += ((p < 0) == (c < 0)) ? 1 : -1;
    return SaturateToInt32(q);
}

// value × percent / 100, rounded as MulDiv rounds.
inline int32_t PercentOf(int32_t value, int32_t percent) {
    return RoundedMulDiv(value, percent, 100);
}
