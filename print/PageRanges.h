// The pages a print job sends: the ranges typed in the print dialog and the page list they expand to.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

struct TPageRange {
    int32_t first = 0;  // 0-based page indexes, first <= last
    int32_t last = 0;
    bool operator==(const TPageRange&) const = default;
};

enum class TPageFilter : uint8_t { all = 0, odd = 1, even = 2 };  // odd and even count pages from 1

// The typed pages ("1, 3 ;5-7"): spaces ignored, "," and ";" separate items, "a-b" or "a". Empty text gives
// no ranges (every page prints). False at the first item outside 1 <= a <= b <= pageCount; ranges keep
// the typed order, overlaps included.
bool ParsePageRanges(std::string_view text, int32_t pageCount, std::vector<TPageRange>& ranges);

// The page indexes in print order: each range in turn, kept by the filter, reversed when asked.
std::vector<int32_t> ExpandPageList(const std::vector<TPageRange>& ranges, TPageFilter filter, bool reverse);
