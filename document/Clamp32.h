// A 64-bit coordinate or product brought into 32 bits, held at the nearest end of the range.
#pragma once
#include <cstdint>

int32_t Clamp32(int64_t v);
