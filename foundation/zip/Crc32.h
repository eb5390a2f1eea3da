// The CRC-32 of ISO 3309 (reflected polynomial 0xEDB88320) that PNG chunks and Zip entries carry.
#pragma once
#include <cstddef>
#include <cstdint>

// The 256-entry lookup table, built on first use and kept for the life of the process.
const uint32_t* EnsureCrc32Table();
// Continues crc over length bytes of data; starting from 0 gives the standard CRC-32 of the block.
uint32_t UpdateCrc32(uint32_t crc, const void* data, size_t length);
