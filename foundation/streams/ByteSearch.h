// Finding a byte in a buffer, sixteen bytes at a time: the scans of content streams and class bytes.
#pragma once
#include <cstddef>
#include <cstdint>

// The first byte equal to value among the n bytes from p; nil when there is none.
const uint8_t* FindByte(const uint8_t* p, size_t n, uint8_t value);
