// The 120 named Unicode blocks that the character map offers as subsets, and the private use area.
#pragma once
#include <cstdint>

struct TUnicodeRange {
    uint16_t first;  // both ends included
    uint16_t last;
    const char* name;
};

// Sorted by first code, without overlaps; an entry's index is its identity (callers keep indexes, not names).
constexpr int kUnicodeRangeCount = 120;
extern const TUnicodeRange kUnicodeRanges[kUnicodeRangeCount];

// The index (0 to 119) of the block holding the code; kUndefined (0x80000000) for a code in no block,
// negative codes and codes above 0xFFFF included.
int32_t FindUnicodeRange(int32_t code);

// 0xE000 to 0xF8FF: a bullet at a paragraph start, a SYMBOL field when inserted through the symbol path.
bool IsPrivateUseChar(int32_t code);
