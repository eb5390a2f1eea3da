// The signatures that open the records of a zip archive, for its reader and its writer.
#pragma once
#include <cstdint>

constexpr uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr uint32_t kCentralSignature = 0x02014B50;
constexpr uint32_t kEndSignature = 0x06054B50;
