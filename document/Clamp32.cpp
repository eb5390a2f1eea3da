/*
 * Saturates 64-bit values to the int32_t range instead of wrapping.
 */
#include "document/Clamp32.h"

#include <algorithm>
#include <climits>

int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
