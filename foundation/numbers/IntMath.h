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

// value × percent / 100, rounded to nearest with halves away from zero, as MulDiv rounds.
inline int32_t PercentOf(int32_t value, int32_t percent) {
    const int64_t product = static_cast<int64_t>(value) * percent;
    return SaturateToInt32(product >= 0 ? (product + 50) / 100 : (product - 50) / 100);
}
