// A 32-bit value of a record's bytes, unaligned.
#pragma once
#include <cstdint>

int32_t ReadInt(const uint8_t* p);
